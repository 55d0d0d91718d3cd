// A queue of numbered texts in shared memory, from one writing thread to one reading thread: the
// socket's worker puts each message of the server in, and the page takes them out, also inside a
// frame, while the browser holds the page's other tasks. A record is its number, its length in
// bytes and its UTF-8 bytes, and may wrap round the end of the buffer.
const WRITE = 0;
const READ = 1;
const META_BYTES = 8;
const RECORD_HEAD = 8;

export class AnswerRing {
  static create(bytes) {
    return new SharedArrayBuffer(META_BYTES + bytes);
  }

  constructor(shared) {
    this.meta = new Int32Array(shared, 0, 2);
    this.data = new Uint8Array(shared, META_BYTES);
    this.encoder = new TextEncoder();
    this.decoder = new TextDecoder();
  }

  // Puts the text in, unless the room left cannot hold it: false then, and nothing is written.
  put(number, text) {
    const bytes = this.encoder.encode(text);
    const size = this.data.length;
    const write = Atomics.load(this.meta, WRITE);
    const read = Atomics.load(this.meta, READ);
    // One byte stays free, so that a full ring cannot be taken for an empty one.
    const room = (read - write - 1 + size) % size;
    if (RECORD_HEAD + bytes.length > room) return false;
    const head = new Uint8Array(RECORD_HEAD);
    new DataView(head.buffer).setUint32(0, number, true);
    new DataView(head.buffer).setUint32(4, bytes.length, true);
    let at = this.copyIn(head, write);
    at = this.copyIn(bytes, at);
    // The record's bytes are all there before the reader sees the new end.
    Atomics.store(this.meta, WRITE, at);
    return true;
  }

  // The records written since the last take, in order, as [number, text].
  takeAll() {
    const records = [];
    const write = Atomics.load(this.meta, WRITE);
    let read = Atomics.load(this.meta, READ);
    while (read !== write) {
      const head = this.copyOut(read, RECORD_HEAD);
      const view = new DataView(head.buffer);
      const body = this.copyOut((read + RECORD_HEAD) % this.data.length, view.getUint32(4, true));
      records.push([view.getUint32(0, true), this.decoder.decode(body)]);
      read = (read + RECORD_HEAD + body.length) % this.data.length;
    }
    Atomics.store(this.meta, READ, read);
    return records;
  }

  copyIn(bytes, at) {
    const first = Math.min(bytes.length, this.data.length - at);
    this.data.set(bytes.subarray(0, first), at);
    this.data.set(bytes.subarray(first), 0);
    return (at + bytes.length) % this.data.length;
  }

  // A copy in memory of its own: the text decoder reads no shared memory.
  copyOut(at, length) {
    const out = new Uint8Array(length);
    const first = Math.min(length, this.data.length - at);
    out.set(this.data.subarray(at, at + first));
    out.set(this.data.subarray(0, length - first), first);
    return out;
  }
}
