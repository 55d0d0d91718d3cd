// The JSON API of the server: host commands in batches, each batch answered with its lines.
import { ScreenModel } from './screen_model.js';

// Talks to /api with the run's token; every request carries it in a header, so a page of another
// site (which cannot read the token) cannot drive the controls.
export class Api {
  constructor(token) {
    this.token = token;
  }

  headers() {
    return { 'Content-Type': 'application/json', 'X-Taviform-Token': this.token };
  }

  // Sends the commands; answers {pending: [lines], results: [[lines, ..., answer], ...]}.
  async commands(commands) {
    const response = await fetch('/api/command', {
      method: 'POST',
      headers: this.headers(),
      body: JSON.stringify({ commands }),
    });
    if (!response.ok) throw new Error(`the server refused the request (${response.status})`);
    return response.json();
  }

  async get(name) {
    const response = await fetch(`/api/${name}`, { headers: this.headers() });
    if (!response.ok) throw new Error(`the server refused /api/${name} (${response.status})`);
    return response.json();
  }
}

// The command queue: the person's actions go in the order they came, one request at a time;
// input that arrives meanwhile waits and goes in the next request, typed characters merged into
// one command. Each such request ends with a snapshot command, so each answer redraws the screen;
// it asks only for the widgets changed since the screen drawn last. Reads (requests of `get`s
// only, which change nothing) take a lane of their own without a snapshot: a read waits for the
// actions sent before it, so it sees what they did, but no action waits for a read, so the reads
// following a key never hold up the next key. Commands sent in one task go as one request.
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
  }

  // Queues the commands; resolves with their answers' lines, one array per command.
  send(commands) {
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

  async pump(lane) {
    const count = this.readyCount(lane);
    if (lane.inFlight || count === 0) return;
    const batch = lane.waiting.splice(0, count);
    lane.inFlight = batch;
    const commands = batch.flatMap((entry) => entry.commands);
    try {
      const answer = await this.api.commands(lane.isDrawn ? [...commands, this.screen.command()] : commands);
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
