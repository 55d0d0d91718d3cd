// Measures, through the browser, the time from a key event to the frame that shows the redrawn
// entry box and from a press on a special button to the frame that shows its pop-up, on the real
// `taviform serve`, with keys coming as people type them; and, in the same run and the same
// Chromium, the floor: a bare page that sends each key over a WebSocket to an echo server and
// draws the echo. Not a test:
//   node bench/web_latency.mjs [path/to/taviform] [count] [page folder]
// (the page folder: another build's own page, so that an older program is measured with its page).
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, rmSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch } from '../tests/web/browser/harness.mjs';

const program = process.argv[2] || 'build/host/taviform';
const count = Number(process.argv[3] || 300);
const pageFolder = process.argv[4];
const FRAME = 1000 / 60;
// A person's keys come about 100 ms apart, at no fixed place in the frame.
const typingGap = () => 100 + Math.random() * FRAME;

function start(folder) {
  const page = pageFolder ? ['--page', pageFolder] : [];
  const child = spawn(program, ['serve', '--port', '0', '--folder', folder, '--registry', path.join(folder, 'registry.json'), ...page],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve) => {
    child.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+/.exec(String(chunk));
      if (found) resolve({ child, url: found[0] });
    });
  });
}

const BARE_PAGE = `<!doctype html><title>Echo</title><div id="box" tabindex="0">-</div><script>
const socket = new WebSocket('ws://' + location.host + '/echo');
let typed = 0;
box.addEventListener('keydown', (event) => socket.send(event.key));
socket.onmessage = (event) => { box.textContent = event.data + ' ' + (++typed); };
</script>`;

// The floor's server: the bare page, and a WebSocket that sends every text message back. The
// messages are a key's name, so each fits in one frame with a 7-bit length.
function startEcho() {
  const server = http.createServer((request, response) => response.end(BARE_PAGE));
  server.on('upgrade', (request, socket) => {
    const accept = createHash('sha1').update(`${request.headers['sec-websocket-key']}258EAFA5-E914-47DA-95CA-C5AB0DC85B11`).digest('base64');
    socket.setNoDelay(true);
    socket.write(`HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: ${accept}\r\n\r\n`);
    let pending = Buffer.alloc(0);
    socket.on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      while (pending.length >= 6 && pending.length >= 6 + (pending[1] & 0x7f)) {
        const length = pending[1] & 0x7f;
        const payload = pending.subarray(6, 6 + length).map((byte, i) => byte ^ pending[2 + (i % 4)]);
        if ((pending[0] & 0x0f) === 0x1) socket.write(Buffer.concat([Buffer.from([0x81, length]), payload]));
        pending = pending.subarray(6 + length);
      }
    });
    socket.on('error', () => {});
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// In the page: for each key, the time from the key event's timestamp to the end of the frame
// that first shows the box changed (a frame callback after the change, then a task after that
// frame's drawing).
async function watchKeys(page, selector) {
  await page.evaluate((wanted) => {
    window.samples = [];
    // Resolves once the page holds more than n samples: waiting so asks the page nothing meanwhile.
    let onSample = () => {};
    window.sampled = (n) => new Promise((resolve) => {
      onSample = () => { if (window.samples.length > n) resolve(); };
      onSample();
    });
    let keyAt = null;
    const box = document.querySelector(wanted);
    document.addEventListener('keydown', (event) => { keyAt = event.timeStamp; }, true);
    const afterFrame = new MessageChannel();
    let waiting = [];
    afterFrame.port1.onmessage = () => {
      const now = performance.now();
      for (const at of waiting) window.samples.push(now - at);
      waiting = [];
      onSample();
    };
    new MutationObserver(() => {
      if (keyAt === null) return;
      waiting.push(keyAt);
      keyAt = null;
      requestAnimationFrame(() => afterFrame.port2.postMessage(null));
    }).observe(box, { childList: true, subtree: true, characterData: true });
  }, selector);
}

// Types the keys with people's gaps between them; resolves with the samples.
async function typeKeys(page, keys) {
  for (let i = 0; i < count; ++i) {
    const pressedAt = performance.now();
    await page.keyboard.press(keys[i % keys.length]);
    await page.evaluate((n) => window.sampled(n), i);
    const left = pressedAt + typingGap() - performance.now();
    if (left > 0) await new Promise((resolve) => setTimeout(resolve, left));
  }
  return page.evaluate(() => window.samples);
}

// In the page: the time from the mouse press to the end of the frame that first shows a second form.
async function popUpLatency(page, buttonPath) {
  await page.evaluate(() => {
    const app = window.taviform;
    const draw = app.draw.bind(app);
    const afterFrame = new MessageChannel();
    afterFrame.port1.onmessage = () => { window.shownAt = performance.now(); };
    app.draw = (snapshot) => {
      draw(snapshot);
      if (window.clickedAt !== undefined && !window.isShown && snapshot.forms.length > 1) {
        window.isShown = true;
        requestAnimationFrame(() => afterFrame.port2.postMessage(null));
      }
    };
    document.getElementById('screen').addEventListener('mousedown', (event) => { window.clickedAt = event.timeStamp; }, true);
  });
  const samples = [];
  for (let i = 0; i < Math.min(count, 100); ++i) {
    const box = await (await page.$(`[data-path="${buttonPath}"]`)).boundingBox();
    await page.evaluate(() => { window.clickedAt = undefined; window.shownAt = undefined; window.isShown = false; });
    await page.mouse.click(box.x + 4, box.y + 4);
    const shown = await page.waitForFunction(() => window.shownAt !== undefined, null, { polling: 1, timeout: 2000 }).catch(() => null);
    if (!shown) return samples;
    samples.push(await page.evaluate(() => window.shownAt - window.clickedAt));
    await page.evaluate(() => { window.clickedAt = undefined; });
    await page.mouse.click(900, 700);
    await page.waitForFunction(() => window.taviform.snapshot.forms.length === 1, null, { polling: 5, timeout: 2000 });
    await new Promise((resolve) => setTimeout(resolve, typingGap()));
  }
  return samples;
}

function quantile(samples, q) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

function summary(name, samples) {
  const at = (q) => quantile(samples, q).toFixed(1);
  return `${name}: ${samples.length} samples, median ${at(0.5)} ms, 90th percentile ${at(0.9)} ms, 99th percentile ${at(0.99)} ms`;
}

function aim(name, figure, bound) {
  return `  ${figure <= bound ? 'met' : 'MISSED'}: ${name} ${figure.toFixed(1)} ms, aim at most ${bound.toFixed(1)} ms`;
}

const folder = mkdtempSync(path.join(tmpdir(), 'taviform-bench-'));
const server = await start(folder);
const echo = await startEcho();
const browser = await launch(process.env.BROWSER_ARGS ? process.env.BROWSER_ARGS.split(' ') : []);
try {
  const bare = await browser.context.newPage();
  await bare.goto(`http://127.0.0.1:${echo.address().port}/`);
  await bare.focus('#box');
  await watchKeys(bare, '#box');
  const floor = await typeKeys(bare, ['7']);
  await bare.close();

  const page = await browser.context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('#w-Form1_Number_TaviText');
  await page.click('#w-Form1_Number_TaviText');
  await page.waitForFunction(() => !window.taviform.queue.isBusy);
  await watchKeys(page, '#w-Form1_Number_TaviText');
  const keys = await typeKeys(page, ['7', 'Backspace']);
  const popUps = await popUpLatency(page, 'Form1.OrderDate.Special');

  console.log(summary('floor: key to the frame showing the echo, bare page over a WebSocket', floor));
  console.log(summary('key to the frame showing the redrawn box', keys));
  console.log(popUps.length ? summary('special button to the frame showing the pop-up', popUps) : 'special button: no pop-up showed');
  console.log(aim('key median', quantile(keys, 0.5), 2 * quantile(floor, 0.5)));
  console.log(aim('key 99th percentile', quantile(keys, 0.99), quantile(floor, 0.99) + FRAME));
  if (popUps.length) console.log(aim('pop-up median', quantile(popUps, 0.5), 30));
} finally {
  // The servers go with the script, also when a measurement fails.
  await browser.close();
  echo.close();
  server.child.kill('SIGTERM');
  rmSync(folder, { recursive: true, force: true });
}
