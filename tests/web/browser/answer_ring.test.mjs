// The shared ring between the socket's worker and the page, and the page putting the socket's
// messages back in order: run in Node, whose threads share memory as the page's do.
import assert from 'node:assert/strict';
import { Worker } from 'node:worker_threads';
import { describe, test } from 'node:test';
import { AnswerRing } from '../../../host/web/js/answer_ring.js';
import { Api } from '../../../host/web/js/api.js';

// A small deterministic source of numbers, so that a failure can be run again.
function random(seed) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

const PIECES = ['a', 'é', '€', '😀', '{"id":1}', ' '];

describe('the ring of the socket\'s messages', () => {
  test('gives back every text put in, with its number and in order, however often it wraps round', () => {
    const next = random(7);
    // 61 bytes hold 60 of records: a record is 8 bytes and its text's.
    const ring = new AnswerRing(AnswerRing.create(61));
    const recordBytes = (text) => 8 + Buffer.byteLength(text);
    const waiting = [];
    let number = 0;
    for (let step = 0; step < 5000; ++step) {
      if (next() < 0.6) {
        const text = Array.from({ length: Math.floor(next() * 12) }, () => PIECES[Math.floor(next() * PIECES.length)]).join('');
        const room = 60 - waiting.reduce((total, [, waitingText]) => total + recordBytes(waitingText), 0);
        assert.equal(ring.put(number + 1, text), recordBytes(text) <= room, `${JSON.stringify(text)} with ${room} bytes of room`);
        if (recordBytes(text) <= room) waiting.push([++number, text]);
      } else {
        assert.deepEqual(ring.takeAll(), waiting.splice(0));
      }
    }
    assert.ok(number > 1000);
  });

  test('refuses a text it has no room for and writes nothing of it', () => {
    const ring = new AnswerRing(AnswerRing.create(32));
    assert.equal(ring.put(1, 'x'.repeat(24)), false, 'a record of 32 bytes cannot fit: one byte stays free');
    assert.equal(ring.put(1, 'x'.repeat(23)), true);
    assert.equal(ring.put(2, ''), false);
    assert.deepEqual(ring.takeAll(), [[1, 'x'.repeat(23)]]);
    assert.equal(ring.put(2, 'after'), true);
    assert.deepEqual(ring.takeAll(), [[2, 'after']]);
  });

  // A ring that loses room would keep the writer waiting for ever: the test then fails in time.
  test('carries texts from another thread whole while both run', { timeout: 20000 }, async () => {
    const shared = AnswerRing.create(1000);
    const count = 20000;
    const writer = new Worker(`
      const { workerData } = require('node:worker_threads');
      import(workerData.module).then(({ AnswerRing }) => {
        const ring = new AnswerRing(workerData.shared);
        for (let n = 1; n <= workerData.count;) if (ring.put(n, 'text ' + n + ' ' + '€'.repeat(n % 50))) ++n;
      });`, { eval: true, workerData: { shared, count, module: new URL('../../../host/web/js/answer_ring.js', import.meta.url).href } });
    const ring = new AnswerRing(shared);
    const ended = new Promise((resolve, reject) => { writer.on('exit', resolve); writer.on('error', reject); });
    let expected = 1;
    try {
      for (let isDone = false; expected <= count;) {
        for (const [number, text] of ring.takeAll()) {
          assert.equal(number, expected);
          assert.equal(text, `text ${number} ${'€'.repeat(number % 50)}`);
          ++expected;
        }
        if (isDone) break;
        isDone = await Promise.race([ended.then(() => true), new Promise((resolve) => setImmediate(() => resolve(false)))]);
      }
    } finally {
      await writer.terminate();
    }
    assert.equal(expected, count + 1);
  });
});

describe('the page\'s socket', () => {
  test('takes the messages that came on their own and through the ring in the order of their numbers', () => {
    const api = new Api('token');
    const unasked = [];
    api.onUnasked = (lines) => unasked.push(...lines);
    const ring = new AnswerRing(AnswerRing.create(4096));
    const socket = { ring, answers: new Map(), next: 1, early: new Map() };
    const line = (n) => JSON.stringify({ lines: [n] });
    ring.put(1, line(1));
    // The third came on its own before the ring's second was read: it waits for the second.
    api.accept(socket, 3, line(3));
    assert.deepEqual(unasked, []);
    ring.put(2, line(2));
    api.drain(socket);
    assert.deepEqual(unasked, [1, 2, 3]);
    ring.put(4, line(4));
    api.accept(socket, 5, line(5));
    api.drain(socket);
    assert.deepEqual(unasked, [1, 2, 3, 4, 5]);
  });
});
