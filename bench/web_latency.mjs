// Measures, through the browser, the time from a key press to the redrawn entry box and from a
// click on a special button to the shown pop-up, on the real `taviform serve`, and where a key's
// time goes in the page. Not a test:
//   node bench/web_latency.mjs [path/to/taviform] [count] [page folder]
// (the page folder: another build's own page, so that an older program is measured with its page).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch } from '../tests/web/browser/harness.mjs';

const program = process.argv[2] || 'build/host/taviform';
const count = Number(process.argv[3] || 300);
const pageFolder = process.argv[4];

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

function summary(name, samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `${name}: ${samples.length} samples, median ${at(0.5).toFixed(1)} ms, 99th percentile ${at(0.99).toFixed(1)} ms`;
}

// In the page: the time from the key event to the change of the box's drawn text, and the marks
// of a key's way between them: the request sent, its answer handed to the queue, the drawing.
async function keyLatency(page, path) {
  await page.evaluate((wanted) => {
    window.samples = [];
    window.phases = [];
    window.holds = [];
    let marks = {};
    const app = window.taviform;
    const box = app.renderer.element(wanted);
    const sendOf = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function postMessage(...args) {
      if (marks.key !== undefined && marks.sent === undefined) marks.sent = performance.now();
      return sendOf.apply(this, args);
    };
    const deliver = app.queue.deliver.bind(app.queue);
    app.queue.deliver = (...args) => {
      if (marks.sent !== undefined && marks.answered === undefined) marks.answered = performance.now();
      return deliver(...args);
    };
    const draw = app.draw.bind(app);
    app.draw = (snapshot) => {
      const drawing = performance.now();
      draw(snapshot);
      if (marks.answered !== undefined && marks.drawn === undefined) {
        marks.drawing = drawing;
        marks.drawn = performance.now();
      }
    };
    new MutationObserver(() => {
      if (marks.key === undefined) return;
      const changed = performance.now();
      window.samples.push(changed - marks.key);
      const { key, sent = changed, answered = changed, drawing = changed, drawn = changed } = marks;
      window.phases.push({ 'key to request': sent - key, 'request to answer': answered - sent, 'answer to drawing': drawing - answered, drawing: drawn - drawing });
      requestAnimationFrame(() => setTimeout(() => { window.phases.at(-1)['to the next frame'] = performance.now() - changed; }));
      marks = {};
    }).observe(box, { childList: true, subtree: true, characterData: true });
    document.getElementById('screen').addEventListener('keydown', () => {
      const key = performance.now();
      marks = { key };
      setTimeout(() => window.holds.push(performance.now() - key));
    }, true);
  }, path);
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press(i % 2 === 0 ? '7' : 'Backspace');
    await page.waitForFunction((n) => window.samples.length > n, i, { polling: 1 });
  }
  return page.evaluate(() => ({ samples: window.samples, phases: window.phases, holds: window.holds }));
}

// The median of each phase of a key's way, in ms.
function phaseMedians(phases) {
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  return Object.keys(phases[0]).map((name) => `${name} ${median(phases.map((phase) => phase[name] ?? 0)).toFixed(1)}`).join(', ');
}

// In the page: the time from the mouse press to the first drawing that shows a second form.
async function popUpLatency(page, buttonPath) {
  await page.evaluate(() => {
    const app = window.taviform;
    const draw = app.draw.bind(app);
    app.draw = (snapshot) => {
      draw(snapshot);
      if (window.clickedAt !== undefined && window.shownAt === undefined && snapshot.forms.length > 1) window.shownAt = performance.now();
    };
    document.getElementById('screen').addEventListener('mousedown', () => { window.clickedAt = performance.now(); }, true);
  });
  const samples = [];
  for (let i = 0; i < Math.min(count, 100); ++i) {
    const box = await (await page.$(`[data-path="${buttonPath}"]`)).boundingBox();
    await page.evaluate(() => { window.clickedAt = undefined; window.shownAt = undefined; });
    await page.mouse.click(box.x + 4, box.y + 4);
    const shown = await page.waitForFunction(() => window.shownAt !== undefined, null, { polling: 1, timeout: 2000 }).catch(() => null);
    if (!shown) return samples;
    samples.push(await page.evaluate(() => window.shownAt - window.clickedAt));
    await page.evaluate(() => { window.clickedAt = undefined; });
    await page.mouse.click(900, 700);
    await page.waitForFunction(() => window.taviform.snapshot.forms.length === 1, null, { polling: 5, timeout: 2000 });
  }
  return samples;
}

const folder = mkdtempSync(path.join(tmpdir(), 'taviform-bench-'));
const server = await start(folder);
const browser = await launch(process.env.BROWSER_ARGS ? process.env.BROWSER_ARGS.split(' ') : []);
try {
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('#w-Form1_Number_TaviText');
  await page.click('#w-Form1_Number_TaviText');
  await page.waitForFunction(() => !window.taviform.queue.isBusy);
  const keys = await keyLatency(page, 'Form1.Number.TaviText');
  console.log(summary('key press to redrawn box', keys.samples));
  console.log(`  medians (ms): ${phaseMedians(keys.phases)}`);
  console.log(`  ${summary('the browser\'s hold: a task queued at the key event ran after', keys.holds)}`);
  const popUps = await popUpLatency(page, 'Form1.OrderDate.Special');
  console.log(popUps.length ? summary('special button to shown pop-up', popUps) : 'special button: no pop-up showed');
} finally {
  // The server goes with the script, also when a measurement fails.
  await browser.close();
  server.child.kill('SIGTERM');
  rmSync(folder, { recursive: true, force: true });
}
