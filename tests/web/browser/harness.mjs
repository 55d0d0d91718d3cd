// The browser tests' harness: Chromium through playwright-core, the page served from host/web,
// and a recorded host behind a mock of the JSON API.
import { execFileSync, spawn } from 'node:child_process';
import http from 'node:http';
import { readFileSync } from 'node:fs';
import { mkdtempSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const PAGE_FOLDER = path.resolve(here, '../../../host/web');
// The scenes as the toolkit writes them (the build's), else as recorded here.
export const FIXTURES = process.env.TAVIFORM_FIXTURES || path.resolve(here, '../fixtures');
export const OUT = path.resolve(here, '../out');
export const ORIGIN = 'http://taviform.test';
export const TOKEN = 'test-token-0123456789';

export function scene(name) {
  return JSON.parse(readFileSync(path.join(FIXTURES, `${name}.json`), 'utf8'));
}

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// One Chromium per test file, with a fresh profile that is removed at the end.
export async function launch(extraArgs = []) {
  const profile = mkdtempSync(path.join(tmpdir(), 'taviform-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    viewport: { width: 1500, height: 900 },
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', ...extraArgs],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

// The host as the tests script it: the current scene, what each command does, and every command
// the page sent (snapshot requests left out).
export class MockHost {
  constructor(first = 'form') {
    this.snapshot = scene(first);
    this.commands = [];
    this.reactions = [];
    this.session = { form: 'Form1', run: true, files: ['old.form'] };
    this.typeinfo = { classes: [] };
    this.refused = 0;
    // Page files answered 404, as a server missing them would.
    this.missing = new Set();
  }

  // When a command matches, its lines come before its answer and the scene may change.
  on(match, reaction) {
    this.reactions.push({ match, reaction });
  }

  answer(command) {
    if (command.cmd === 'snapshot') return [{ ok: this.snapshot }];
    this.commands.push(command);
    for (const { match, reaction } of this.reactions) {
      if (!Object.entries(match).every(([key, value]) => JSON.stringify(command[key]) === JSON.stringify(value))) continue;
      const { lines = [], answer = { ok: null }, scene: next } = reaction(command) || {};
      if (next) this.snapshot = typeof next === 'string' ? scene(next) : next;
      return [...lines, answer];
    }
    return [{ ok: null }];
  }

  // The commands sent so far, without the ones the page sends for its panes.
  input() {
    return this.commands.filter((command) => command.cmd !== 'get');
  }

  async route(route) {
    const request = route.request();
    const url = new URL(request.url());
    if (!url.pathname.startsWith('/api/')) return this.serveFile(route, url.pathname);
    if (request.headers()['x-taviform-token'] !== TOKEN) {
      this.refused += 1;
      return route.fulfill({ status: 403, body: 'no token' });
    }
    if (url.pathname === '/api/session') return route.fulfill({ json: this.session });
    if (url.pathname === '/api/typeinfo') return route.fulfill({ json: this.typeinfo });
    // No socket can open here: the page sends each batch as a request and takes its answer from the
    // response.
    if (url.pathname !== '/api/command') return route.fulfill({ status: 404 });
    const { commands } = JSON.parse(request.postData());
    // The server's limit of commands in one request.
    if (commands.length > 200) {
      this.refused += 1;
      return route.fulfill({ status: 413, body: 'too many commands in one request' });
    }
    return route.fulfill({ json: { pending: [], results: commands.map((command) => this.answer(command)) } });
  }

  serveFile(route, pathname) {
    if (this.missing.has(pathname)) return route.fulfill({ status: 404, body: 'not found' });
    const file = path.join(PAGE_FOLDER, pathname === '/' ? 'index.html' : pathname);
    let body = readFileSync(file, 'utf8');
    if (file.endsWith('index.html')) body = body.replace('{{TOKEN}}', TOKEN);
    return route.fulfill({ body, contentType: TYPES[path.extname(file)] || 'text/plain' });
  }
}

// A page showing the mock host's screen, with the first snapshot drawn.
export async function openPage(browser, host) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.errors = errors;
  await page.route(`${ORIGIN}/**`, (route) => host.route(route));
  await page.goto(`${ORIGIN}/`);
  await page.waitForFunction(() => window.taviform?.snapshot !== null && window.taviform?.snapshot !== undefined);
  return page;
}

// Waits until the page has sent a command matching the fields, and the answer is drawn.
export async function waitForCommand(page, host, match) {
  const matches = () => host.commands.some((command) =>
    Object.entries(match).every(([key, value]) => JSON.stringify(command[key]) === JSON.stringify(value)));
  for (let i = 0; i < 200 && !matches(); ++i) await page.waitForTimeout(10);
  if (!matches()) throw new Error(`no command ${JSON.stringify(match)} in ${JSON.stringify(host.commands)}`);
  await page.waitForFunction(() => !window.taviform.queue.isBusy);
}

// The event log's lines, once the page has written those it was given (it writes them when idle).
export async function loggedLines(page) {
  await page.waitForFunction(() => window.taviform.log.waiting.length === 0);
  return page.$$eval('#log li', (items) => items.map((item) => item.textContent));
}

const AXE_SOURCE = path.resolve(here, '../node_modules/axe-core/axe.min.js');

// The accessibility audit of the page as it is now: each violation as "rule: element". The text
// of the drawn boxes shows in the colours the form's designer and the controls chose (the error
// display's red on white among them), so their contrast is the form's and not audited; the rest
// of the drawing, the title bars and the page's own parts are.
export async function auditPage(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(readFileSync(AXE_SOURCE, 'utf8'));
  return page.evaluate(async () => {
    const names = (results) => results.violations.flatMap((violation) => violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')}`));
    const all = await window.axe.run(document, { rules: { 'color-contrast': { enabled: false } } });
    const contrast = await window.axe.run({ exclude: [['#screen .tf-line']] }, { runOnly: ['color-contrast'] });
    return [...names(all), ...names(contrast)];
  });
}

export function screenshotPath(name) {
  mkdirSync(OUT, { recursive: true });
  return path.join(OUT, `${name}.png`);
}

// The taviform program the server tests start.
export const PROGRAM = process.env.TAVIFORM_BIN || path.resolve(here, '../../../build/host/taviform');

// Starts the server on a free loopback port; resolves once it prints its address, which carries
// the run's secret.
export function startServer(folder) {
  const child = spawn(PROGRAM, ['serve', '--port', '0', '--folder', folder, '--registry', path.join(folder, 'registry.json')],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let output = '';
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]{32})/.exec(output);
      if (found) resolve({ child, port: Number(found[1]), token: found[2], url: found[0] });
    });
    child.on('exit', (code) => reject(new Error(`the server ended (${code}) before listening: ${output}`)));
  });
}

// A raw request, so that the tests choose every header (Host included) and the path as sent. Each
// has a connection of its own: one kept from an earlier request may be closing on the server's
// idle timeout just as it is used again.
export function request(port, options) {
  return requestWithHeaders(port, options).then(({ status, text }) => ({ status, text }));
}

// A raw request whose answer keeps its headers too.
export function requestWithHeaders(port, { method = 'GET', target = '/', headers = {}, body = null }) {
  return new Promise((resolve, reject) => {
    const sent = http.request({ host: '127.0.0.1', port, method, path: target, headers, agent: false }, (response) => {
      let text = '';
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, text }));
    });
    sent.on('error', reject);
    if (body !== null) sent.write(body);
    sent.end();
  });
}
