// The JSON API of the server: host commands go up in small requests, and their answers come back
// on one open stream of events, with the lines the host writes unasked (a pop-up's timer).
import { ScreenModel } from './screen_model.js';

// The most commands the server takes in one request, less the snapshot that ends an action's.
const BATCH_LIMIT = 199;

// The events of an event stream, each the JSON text of its data. The bytes are decoded here, not
// through a decoding stream, which would cost each answer another task before the page sees it.
async function* streamEvents(body) {
  const reader = body.getReader();
  const decoder = new TextDecoder();
  let text = '';
  for (;;) {
    const { value, done } = await reader.read();
    if (done) return;
    text += decoder.decode(value, { stream: true });
    for (let end = text.indexOf('\n\n'); end >= 0; end = text.indexOf('\n\n')) {
      const data = text.slice(0, end).split('\n').filter((line) => line.startsWith('data: ')).map((line) => line.slice(6)).join('\n');
      text = text.slice(end + 2);
      if (data) yield JSON.parse(data);
    }
  }
}

// Talks to /api with the run's token; every request carries it in a header, so a page of another
// site (which cannot read the token) cannot drive the controls. The stream is read with fetch,
// not EventSource, so that the token goes in a header there too and never in an address.
export class Api {
  constructor(token) {
    this.token = token;
    this.stream = null;
    this.opening = null;
    // False once the server said it has no streams: answers then come in the responses.
    this.hasStreams = true;
    this.lastId = 0;
    this.onUnasked = () => {};
    this.onDrop = () => {};
  }

  headers() {
    return { 'Content-Type': 'application/json', 'X-Taviform-Token': this.token };
  }

  // The open stream, opened first when there is none; null when none can be had now.
  openStream() {
    if (this.stream || !this.hasStreams) return Promise.resolve(this.stream);
    this.opening ??= this.connect().finally(() => { this.opening = null; });
    return this.opening;
  }

  async connect() {
    const response = await fetch('/api/stream', { headers: this.headers() }).catch(() => null);
    if (response?.status === 404) this.hasStreams = false;
    if (!response?.ok) return null;
    const events = streamEvents(response.body);
    const hello = await events.next().catch(() => ({ done: true }));
    if (hello.done || !hello.value.stream) return null;
    const stream = { number: hello.value.stream, answers: new Map(), events };
    this.stream = stream;
    this.follow(stream);
    return stream;
  }

  // Hands each answer to the command waiting for it, until the stream ends; the commands still
  // waiting then get no answer, and the page is told, so that it reads the whole screen again.
  async follow(stream) {
    try {
      for await (const event of stream.events) {
        if ('id' in event) {
          stream.answers.get(event.id)?.resolve(event);
          stream.answers.delete(event.id);
        } else if (event.lines) {
          this.onUnasked(event.lines);
        }
      }
    } catch {
      // A broken stream ends like a closed one.
    }
    if (this.stream === stream) this.stream = null;
    for (const waiting of stream.answers.values()) waiting.reject(new TypeError('the connection to the server was lost before the answer came'));
    this.onDrop();
  }

  // Sends the commands; answers {pending: [lines], results: [[lines, ..., answer], ...]}. A batch
  // whose stream ended before the server took it ran nothing: it goes again on a new stream.
  async commands(commands) {
    for (let attempt = 0; ; ++attempt) {
      const stream = await this.openStream();
      const id = ++this.lastId;
      const answered = stream && new Promise((resolve, reject) => stream.answers.set(id, { resolve, reject }));
      answered?.catch(() => {});
      const response = await fetch('/api/command', {
        method: 'POST',
        headers: this.headers(),
        body: JSON.stringify(stream ? { stream: stream.number, id, commands } : { commands }),
      }).catch((error) => {
        stream?.answers.delete(id);
        throw error;
      });
      if (response.ok) return stream ? answered : response.json();
      stream?.answers.delete(id);
      if (response.status !== 409 || attempt > 0) throw new Error(`the server refused the request (${response.status})`);
      if (this.stream === stream) this.stream = null;
    }
  }

  async get(name) {
    const response = await fetch(`/api/${name}`, { headers: this.headers() });
    if (!response.ok) throw new Error(`the server refused /api/${name} (${response.status})`);
    return response.json();
  }
}

// How long the reads that follow a key wait for the next key to go with it: while a person types,
// each key then costs one request, not a second one for the panes' reads after it.
const READ_WAIT = 30;
const TYPING = new Set(['type', 'key']);

// The command queue: the person's actions go in the order they came, one batch at a time;
// input that arrives meanwhile waits and goes in the next request, typed characters merged into
// one command. Each such request ends with a snapshot command, so each answer redraws the screen;
// it asks only for the widgets changed since the screen drawn last. Reads (requests of `get`s
// only, which change nothing) take a lane of their own without a snapshot: a read waits for the
// actions sent before it, so it sees what they did, but no action waits for a read, so the reads
// following a key never hold up the next key; they wait a moment for the next key and go in its
// request, before it. Commands sent in one task go as one request.
export class CommandQueue {
  // onFailure(error, commands): a request failed; its commands were not run.
  constructor(api, { onLines, onSnapshot, onFailure }) {
    this.api = api;
    this.onLines = onLines;
    this.onSnapshot = onSnapshot;
    this.onFailure = onFailure;
    this.acts = { waiting: [], inFlight: null, isPumpQueued: false, isDrawn: true };
    this.reads = { waiting: [], inFlight: null, isPumpQueued: false, isDrawn: false };
    this.screen = new ScreenModel();
    this.sequence = 0;
    this.typedAt = -Infinity;
    this.readTimer = null;
    api.onUnasked = (lines) => {
      this.onLines(lines);
      this.redraw();
    };
    // What a lost answer changed is not known: the next drawing is of the whole screen.
    api.onDrop = () => {
      this.screen.forget();
      this.redraw();
    };
  }

  // Asks for the screen's changes, unless a request waiting already does.
  redraw() {
    if (!this.acts.waiting.length) this.send([]);
  }

  // Queues the commands; resolves with their answers' lines, one array per command.
  send(commands) {
    if (commands.length > BATCH_LIMIT) {
      const parts = [];
      for (let at = 0; at < commands.length; at += BATCH_LIMIT) parts.push(this.send(commands.slice(at, at + BATCH_LIMIT)));
      return Promise.all(parts).then((answers) => answers.flat());
    }
    const isRead = commands.length > 0 && commands.every((command) => command.cmd === 'get');
    const lane = isRead ? this.reads : this.acts;
    const last = lane.waiting.at(-1);
    if (last && commands.length === 1 && this.merge(last, commands[0])) return last.promise;
    const entry = { commands: [...commands], sequence: ++this.sequence };
    entry.promise = new Promise((resolve) => { entry.resolve = resolve; });
    lane.waiting.push(entry);
    this.queuePump(lane);
    return entry.promise;
  }

  queuePump(lane) {
    if (lane.isPumpQueued) return;
    lane.isPumpQueued = true;
    queueMicrotask(() => {
      lane.isPumpQueued = false;
      this.pump(lane);
    });
  }

  // Typing runs on into the waiting command; a mouse move replaces the waiting one to the same
  // target (only the latest place matters).
  merge(entry, command) {
    const previous = entry.commands.at(-1);
    if (entry.commands.length !== 1) return false;
    if (command.cmd === 'type' && previous.cmd === 'type') {
      previous.text += command.text;
      return true;
    }
    if (command.cmd === 'mousemove' && previous.cmd === 'mousemove' && previous.target === command.target) {
      entry.commands[0] = command;
      return true;
    }
    return false;
  }

  // The reads that may go now: those sent before every action still under way or waiting.
  readyCount(lane) {
    if (lane === this.acts) return lane.waiting.length;
    const actions = [...(this.acts.inFlight || []), ...this.acts.waiting];
    const before = Math.min(...actions.map((entry) => entry.sequence));
    const at = lane.waiting.findIndex((entry) => entry.sequence > before);
    return at < 0 ? lane.waiting.length : at;
  }

  // How many of the first `count` entries go in one request that holds `used` commands already
  // without passing the server's limit; always one in an empty request.
  fittingCount(entries, count, used = 0) {
    let total = used;
    for (let i = 0; i < count; ++i) {
      total += entries[i].commands.length;
      if (total > BATCH_LIMIT) return used === 0 ? Math.max(i, 1) : i;
    }
    return count;
  }

  // Reads sent just after a key was answered wait for the next key a moment, then go alone.
  holdReads() {
    const wait = this.typedAt + READ_WAIT - performance.now();
    if (wait <= 0) return false;
    this.readTimer ??= setTimeout(() => {
      this.readTimer = null;
      this.pump(this.reads);
    }, wait);
    return true;
  }

  async pump(lane) {
    const count = this.readyCount(lane);
    if (lane.inFlight || count === 0 || (lane === this.reads && this.holdReads())) return;
    // The reads sent before these actions go with them, first, as far as the request holds them.
    const readyReads = lane === this.acts ? this.readyCount(this.reads) : 0;
    const own = lane.waiting.splice(0, this.fittingCount(lane.waiting, count));
    const used = own.reduce((total, entry) => total + entry.commands.length, 0);
    const riders = this.reads.waiting.splice(0, this.fittingCount(this.reads.waiting, readyReads, used));
    const batch = [...riders, ...own];
    lane.inFlight = batch;
    const commands = batch.flatMap((entry) => entry.commands);
    try {
      const answer = await this.api.commands(lane.isDrawn ? [...commands, this.screen.command()] : commands);
      if (commands.some((command) => TYPING.has(command.cmd))) this.typedAt = performance.now();
      this.deliver(batch, answer, lane.isDrawn);
    } catch (error) {
      this.onFailure(error, commands);
      for (const entry of batch) entry.resolve(entry.commands.map(() => [{ error: { number: 0, description: String(error.message) } }]));
    }
    lane.inFlight = null;
    this.pump(lane);
    if (lane === this.acts) this.pump(this.reads);
  }

  deliver(batch, answer, isDrawn) {
    if (answer.pending?.length) this.onLines(answer.pending);
    const results = answer.results || [];
    let at = 0;
    for (const entry of batch) {
      const mine = results.slice(at, at + entry.commands.length);
      at += entry.commands.length;
      for (const lines of mine) this.onLines(lines);
      entry.resolve(mine);
    }
    if (!isDrawn) return;
    const snapshotLines = results[at] || [];
    if (snapshotLines.length > 1) this.onLines(snapshotLines.slice(0, -1));
    const final = snapshotLines.at(-1);
    if (final && 'ok' in final && final.ok) this.onSnapshot(this.screen.take(final.ok));
  }

  get isBusy() {
    return [this.acts, this.reads].some((lane) => lane.inFlight !== null || lane.waiting.length > 0 || lane.isPumpQueued);
  }
}

// The answer line of one command's lines (the last one).
export function answerOf(lines) {
  return lines?.at(-1) ?? null;
}
