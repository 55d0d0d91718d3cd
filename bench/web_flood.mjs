// Measures what a flood of other token holders costs the page's socket on the real `taviform
// serve`: while FLOODERS HTTP clients post batches of 20 snapshots as fast as they are answered,
// the page's socket sends a small batch every 20 ms and the time to its answer is taken. Also the
// memory the server holds while as many clients post such batches and never read. Not a test:
//   node bench/web_flood.mjs [path/to/taviform] [flooders] [seconds]
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

const program = process.argv[2] || 'build/host/taviform';
const flooders = Number(process.argv[3] || 8);
const seconds = Number(process.argv[4] || 5);

function start(folder) {
  const child = spawn(program, ['serve', '--port', '0', '--folder', folder, '--registry', path.join(folder, 'registry.json')],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve) => {
    child.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]+)/.exec(String(chunk));
      if (found) resolve({ child, port: Number(found[1]), token: found[2] });
    });
  });
}

// A masked text frame, as a browser sends it.
function textFrame(text) {
  const payload = Buffer.from(text);
  const mask = randomBytes(4);
  const length = payload.length < 126 ? Buffer.from([payload.length | 0x80])
    : payload.length < 65536 ? Buffer.from([126 | 0x80, payload.length >> 8, payload.length & 0xff])
      : (() => { const b = Buffer.alloc(9); b[0] = 127 | 0x80; b.writeBigUInt64BE(BigInt(payload.length), 1); return b; })();
  const masked = Buffer.from(payload.map((byte, i) => byte ^ mask[i % 4]));
  return Buffer.concat([Buffer.from([0x81]), length, mask, masked]);
}

// The page's socket: send(text) resolves with the next text message the server sends.
function openSocket(server) {
  return new Promise((resolve, reject) => {
    const sent = http.get({
      host: '127.0.0.1', port: server.port, path: '/api/socket',
      headers: {
        Host: `127.0.0.1:${server.port}`, Origin: `http://127.0.0.1:${server.port}`, Connection: 'Upgrade', Upgrade: 'websocket',
        'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': randomBytes(16).toString('base64'),
        'Sec-WebSocket-Protocol': `taviform, ${server.token}`,
      },
    });
    sent.on('upgrade', (response, socket, head) => {
      let bytes = head;
      const waiting = [];
      socket.on('data', (chunk) => {
        bytes = Buffer.concat([bytes, chunk]);
        for (;;) {
          if (bytes.length < 2) return;
          let length = bytes[1] & 0x7f;
          let at = 2;
          if (length === 126) { length = bytes.readUInt16BE(2); at = 4; } else if (length === 127) { length = Number(bytes.readBigUInt64BE(2)); at = 10; }
          if (bytes.length < at + length) return;
          const text = bytes.subarray(at, at + length).toString();
          bytes = bytes.subarray(at + length);
          if (text.startsWith('{"id":')) waiting.shift()?.(text);
        }
      });
      resolve({
        send: (text) => new Promise((answered) => { waiting.push(answered); socket.write(textFrame(text)); }),
        close: () => socket.destroy(),
      });
    });
    sent.on('response', (response) => reject(new Error(`the upgrade was answered ${response.statusCode}`)));
    sent.on('error', reject);
  });
}

const snapshots = JSON.stringify({ commands: Array.from({ length: 20 }, () => ({ cmd: 'snapshot' })) });

function post(server, body) {
  return new Promise((resolve) => {
    const sent = http.request({
      host: '127.0.0.1', port: server.port, path: '/api/command', method: 'POST', agent: false,
      headers: { Host: `127.0.0.1:${server.port}`, 'X-Taviform-Token': server.token, 'Content-Type': 'application/json' },
    }, (response) => {
      let size = 0;
      response.on('data', (chunk) => { size += chunk.length; });
      response.on('end', () => resolve(size));
    });
    sent.on('error', () => resolve(0));
    sent.end(body);
  });
}

function summary(name, samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `${name}: ${samples.length} samples, median ${at(0.5).toFixed(1)} ms, 90th percentile ${at(0.9).toFixed(1)} ms, largest ${sorted.at(-1).toFixed(1)} ms`;
}

async function pageTimes(socket, until) {
  const samples = [];
  for (let id = 1; Date.now() < until; ++id) {
    const sent = performance.now();
    await socket.send(JSON.stringify({ id, commands: [{ cmd: 'get', target: 'Form1', member: 'Caption' }] }));
    samples.push(performance.now() - sent);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return samples;
}

// The server's resident memory, in MiB.
function residentMiB(child) {
  const status = readFileSync(`/proc/${child.pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024;
}

const folder = mkdtempSync(path.join(tmpdir(), 'taviform-flood-'));
const server = await start(folder);
try {
  const socket = await openSocket(server);
  console.log(summary('the page socket alone', await pageTimes(socket, Date.now() + 2000)));
  let running = true;
  let batches = 0;
  const flood = Array.from({ length: flooders }, async () => {
    while (running) {
      await post(server, snapshots);
      ++batches;
    }
  });
  const samples = await pageTimes(socket, Date.now() + seconds * 1000);
  running = false;
  await Promise.all(flood);
  console.log(summary(`the page socket beside ${flooders} clients posting 20 snapshots a batch`, samples));
  console.log(`  the flood's batches answered: ${batches} in ${seconds} s`);
  socket.close();

  // Clients that post such batches and never read their answers.
  const before = residentMiB(server.child);
  const greedy = Array.from({ length: flooders }, () => {
    const connection = net.connect(server.port, '127.0.0.1');
    connection.pause();
    const big = JSON.stringify({ commands: Array.from({ length: 200 }, () => ({ cmd: 'snapshot' })) });
    connection.write(`POST /api/command HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\nX-Taviform-Token: ${server.token}\r\n` +
      `Content-Type: application/json\r\nContent-Length: ${Buffer.byteLength(big)}\r\n\r\n${big}`);
    return connection;
  });
  let most = before;
  for (const until = Date.now() + seconds * 1000; Date.now() < until;) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    most = Math.max(most, residentMiB(server.child));
  }
  greedy.forEach((connection) => connection.destroy());
  console.log(`${flooders} clients posting 200 snapshots a batch that never read: resident ${before.toFixed(0)} MiB before, at most ${most.toFixed(0)} MiB`);
} finally {
  server.child.kill('SIGTERM');
  rmSync(folder, { recursive: true, force: true });
}
