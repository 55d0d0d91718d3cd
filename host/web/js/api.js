// The JSON API of the server: host commands go up as batches on the page's socket, and their
// answers come back on it, with the lines the host writes unasked (a pop-up's timer).
import { ScreenModel } from './screen_model.js';

// The most commands the server takes in one request, less the snapshot that ends an action's.
const BATCH_LIMIT = 199;
// After a socket ended or could not be opened, the page waits before it tries again, and sends
// its batches as requests meanwhile: 250 ms, doubling to 10 s, each wait drawn within half of it
// either way, so that pages dropped together do not come back together.
const FIRST_WAIT = 250;
const LONGEST_WAIT = 10000;
// A socket that stayed open this long was taken by the server: after its end the waits start again.
const STEADY = 10000;
// The close code of a socket the server ended for a newer page's: the server keeps a few sockets
// only, so a page that came back at once would end another in turn.
export const REPLACED = 4000;

// The page was ended for a newer one: its commands are not sent until the person reconnects.
export class ReplacedError extends Error {}

// Talks to /api with the run's token, so that a page of another site (which cannot read the
// token) cannot drive the controls. Every request carries it in a header; the socket, whose
// request a script cannot give a header, offers it as a protocol beside the server's own, so that
// it never travels in an address.
export class Api {
  constructor(token) {
    this.token = token;
    this.socket = null;
    this.opening = null;
    this.retryAt = -Infinity;
    this.wait = FIRST_WAIT;
    this.retryTimer = null;
    this.isReplaced = false;
    this.lastId = 0;
    this.answers = new Map();
    this.onUnasked = () => {};
    // The page may have missed changes: when a socket ended, and when one opened again.
    this.onDrop = () => {};
    this.onReplaced = () => {};
  }

  headers() {
    return { 'Content-Type': 'application/json', 'X-Taviform-Token': this.token };
  }

  // The open socket, opened first when there is none; null when none can be had now.
  openSocket() {
    if (this.socket || this.isReplaced || performance.now() < this.retryAt) return Promise.resolve(this.socket);
    this.opening ??= this.connect().finally(() => { this.opening = null; });
    return this.opening;
  }

  connect() {
    return new Promise((resolve) => {
      const socket = new WebSocket(`ws://${location.host}/api/socket`, ['taviform', this.token]);
      let openedAt = null;
      socket.onopen = () => {
        openedAt = performance.now();
        this.socket = socket;
        resolve(socket);
      };
      socket.onmessage = (event) => this.take(JSON.parse(event.data));
      socket.onclose = (event) => {
        if (this.socket !== socket) {
          this.backOff();
          resolve(null);
        } else if (event.code === REPLACED) {
          this.end(socket, new ReplacedError('this page was replaced by a newer one'));
          this.isReplaced = true;
          this.onReplaced();
        } else {
          if (performance.now() - openedAt >= STEADY) this.wait = FIRST_WAIT;
          this.end(socket, new TypeError('the connection to the server was lost before the answer came'));
          this.backOff();
          this.onDrop();
        }
      };
    });
  }

  // The next try at a socket, after a wait that grows with each failure; a page that found it
  // again reads the whole screen, since what it missed meanwhile is not known.
  backOff() {
    const wait = this.wait * (0.5 + Math.random());
    this.wait = Math.min(2 * this.wait, LONGEST_WAIT);
    this.retryAt = performance.now() + wait;
    clearTimeout(this.retryTimer);
    this.retryTimer = setTimeout(() => this.openSocket().then((socket) => socket && this.onDrop()), wait);
  }

  // The person asks for this page's socket again, after it was replaced by a newer page's.
  async reconnect() {
    this.isReplaced = false;
    this.wait = FIRST_WAIT;
    this.retryAt = -Infinity;
    clearTimeout(this.retryTimer);
    const socket = await this.openSocket();
    if (socket) this.onDrop();
    return socket !== null;
  }

  // Hands an answer to the batch waiting for it; lines written unasked go to the page.
  take(message) {
    if ('id' in message) {
      const waiting = this.answers.get(message.id);
      this.answers.delete(message.id);
      if (message.refused) waiting?.reject(new Error(`the server refused the request: ${message.refused}`));
      else waiting?.resolve(message);
    } else if (message.lines) {
      this.onUnasked(message.lines);
    } else if (message.refused) {
      console.error(`the server refused a message: ${message.refused}`);
    }
  }

  // The socket ended: the batches still waiting get no answer.
  end(socket, error) {
    if (this.socket === socket) this.socket = null;
    for (const waiting of this.answers.values()) waiting.reject(error);
    this.answers.clear();
  }

  // Sends the commands; answers {pending: [lines], results: [[lines, ..., answer], ...]}. Without
  // a socket the batch goes as a request, answered in its response.
  async commands(commands) {
    if (this.isReplaced) throw new ReplacedError('this page was replaced by a newer one');
    const socket = await this.openSocket();
    if (!socket) {
      const response = await fetch('/api/command', { method: 'POST', headers: this.headers(), body: JSON.stringify({ commands }) });
      if (!response.ok) throw new Error(`the server refused the request (${response.status})`);
      return response.json();
    }
    const id = ++this.lastId;
    const answered = new Promise((resolve, reject) => this.answers.set(id, { resolve, reject }));
    socket.send(JSON.stringify({ id, commands }));
    return answered;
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
    // A read that reports more than its answers saw the host act on its own (a pop-up closing on
    // its timer): what that changed is drawn.
    if (!isDrawn && (answer.pending?.length || results.some((lines) => lines.length > 1))) this.redraw();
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
