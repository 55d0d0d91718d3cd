// The page on the real `taviform serve`: it loads and draws the host's screen, sends its commands
// and takes their answers on its socket, saves and opens form files in the folder, and the server turns away requests
// that are not its own page's.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { PROGRAM as program, auditPage, launch, request, requestWithHeaders, screenshotPath, startServer } from './harness.mjs';

describe('taviform serve', { skip: !existsSync(program) && `no ${program}` }, () => {
  let browser;
  let server;
  let folder;
  let token;

  before(async () => {
    folder = mkdtempSync(path.join(tmpdir(), 'taviform-serve-'));
    server = await startServer(folder);
    ({ token } = server);
    browser = await launch();
  });

  after(async () => {
    await browser?.close();
    if (server) {
      const ended = new Promise((resolve) => server.child.on('exit', (code, signal) => resolve({ code, signal })));
      server.child.kill('SIGTERM');
      assert.deepEqual(await ended, { code: 0, signal: null });
    }
    rmSync(folder, { recursive: true, force: true });
  });

  // A socket of the page's, opened from here as its browser would: resolves once it is open.
  const openSocket = () => new Promise((resolve, reject) => {
    const sent = http.get({
      host: '127.0.0.1',
      port: server.port,
      path: '/api/socket',
      headers: {
        Host: `127.0.0.1:${server.port}`,
        Origin: `http://127.0.0.1:${server.port}`,
        Connection: 'Upgrade',
        Upgrade: 'websocket',
        'Sec-WebSocket-Version': '13',
        'Sec-WebSocket-Key': randomBytes(16).toString('base64'),
        'Sec-WebSocket-Protocol': `taviform, ${token}`,
      },
    });
    sent.on('upgrade', (response, socket) => resolve({ close: () => socket.destroy() }));
    sent.on('response', (response) => reject(new Error(`the upgrade was answered ${response.statusCode}`)));
    sent.on('error', reject);
  });
  // A page of the server on its socket, the focus in the Number box and every answer drawn; the
  // batches it sends on its socket are handed to `onBatch` from the start.
  const pageInNumberBox = async (onBatch = () => {}) => {
    const page = await browser.context.newPage();
    page.on('websocket', (socket) => socket.on('framesent', (sent) => {
      if (typeof sent.payload === 'string') onBatch(JSON.parse(sent.payload));
    }));
    await page.goto(server.url);
    await page.waitForSelector('#w-Form1_Number_TaviText');
    await page.click('#w-Form1_Number_TaviText');
    await page.waitForFunction(() => !window.taviform.queue.isBusy && window.taviform.api.socket);
    return page;
  };
  const wholeScreen = async () => JSON.parse((await commands([{ cmd: 'snapshot' }])).text).results[0].at(-1).ok;

  const own = () => ({ Host: `127.0.0.1:${server.port}`, 'X-Taviform-Token': token, 'Content-Type': 'application/json' });
  const commands = (list, headers = own()) =>
    request(server.port, { method: 'POST', target: '/api/command', headers, body: JSON.stringify({ commands: list }) });

  test('the page loads, draws the host form and sends its commands', async () => {
    const page = await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(server.url);
    await page.waitForSelector('#w-Form1');
    assert.equal(await page.getAttribute('#w-Form1', 'aria-label'), 'Form1');
    await page.fill('#form-file', 'roundtrip.form');
    await page.click('#save');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Saved roundtrip.form');
    assert.ok(existsSync(path.join(folder, 'roundtrip.form')));
    await page.click('#open');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Opened roundtrip.form');
    await page.waitForSelector('#w-Form1');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a key is answered over the socket with only the widgets it changed, and the page keeps the host\'s screen', async () => {
    const batches = [];
    const page = await pageInNumberBox((batch) => batches.push(batch));
    const requests = [];
    page.on('request', (request) => { if (request.url().includes('/api/')) requests.push(request.url()); });
    await page.evaluate(() => {
      const api = window.taviform.api;
      const commands = api.commands.bind(api);
      window.answers = [];
      api.commands = async (list) => {
        const answer = await commands(list);
        window.answers.push({ list, answer });
        return answer;
      };
    });
    await page.keyboard.press('7');
    const typed = await (await page.waitForFunction(() => window.answers.find(({ list }) => list.some((command) => command.cmd === 'type'))?.answer)).jsonValue();
    const changes = typed.results.at(-1).at(-1).ok;
    assert.equal(changes.tree, undefined);
    assert.deepEqual(changes.changed.map((widget) => widget.path), ['Form1.Number.TaviText']);
    assert.equal(changes.changed[0].text, '7');
    // The panes' reads after the click may still be waiting, and then go first in the key's batch.
    assert.ok(batches.some((batch) => batch.commands.some((command) => command.cmd === 'type' && command.text === '7')));
    assert.deepEqual(requests, [], 'the key went on the socket, not in a request');

    // A pop-up shown and closed comes and goes through the tree of paths; what the page put
    // together from the changes is then the host's whole screen.
    const special = await (await page.$('[data-path="Form1.OrderDate.Special"]')).boundingBox();
    await page.mouse.click(special.x + 4, special.y + 4);
    await page.waitForFunction(() => window.taviform.snapshot.forms.length > 1);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.taviform.snapshot.forms.length === 1 && !window.taviform.queue.isBusy);
    assert.deepEqual(await page.evaluate(() => window.taviform.snapshot.forms), (await wholeScreen()).forms);
    // The boxes' notifications carry their values: after the key the page read no box's state again.
    const asked = batches.slice(batches.findIndex((batch) => batch.commands.some((command) => command.cmd === 'type')));
    const reread = asked.flatMap((batch) => batch.commands).filter((command) => command.cmd === 'get' && ['Required', 'Text'].includes(command.member));
    assert.deepEqual(reread, []);
    await page.close();
  });

  test('a page whose socket drops opens another after a wait and draws the whole screen again', async () => {
    const sinces = [];
    const page = await pageInNumberBox((batch) => sinces.push(batch.commands.at(-1)?.since));
    const opened = [];
    page.on('websocket', () => opened.push(performance.now()));
    await commands([{ cmd: 'type', text: '42' }]);
    // A binary message breaks the protocol: the server ends the socket.
    const droppedAt = performance.now();
    await page.evaluate(() => {
      window.dropped = window.taviform.api.socket;
      window.dropped.send(new Uint8Array([1]));
    });
    await page.waitForFunction(() => window.taviform.api.socket && window.taviform.api.socket !== window.dropped);
    assert.equal(opened.length, 1);
    // The first wait is 250 ms, give or take half of it.
    assert.ok(opened[0] - droppedAt >= 120, `a new socket ${opened[0] - droppedAt} ms after the drop`);
    // The new socket's first read may still be on its way: give it a few seconds to be asked.
    for (const deadline = Date.now() + 5000; !sinces.includes(0) && Date.now() < deadline;) await page.waitForTimeout(20);
    assert.ok(sinces.includes(0), `the snapshots asked for since ${sinces}`);
    await page.waitForFunction(() => !window.taviform.queue.isBusy);
    const whole = await wholeScreen();
    assert.deepEqual(await page.evaluate(() => window.taviform.snapshot.forms), whole.forms);
    assert.match(whole.forms[0].widgets.find((widget) => widget.name === 'Number').widgets.find((widget) => widget.kind === 'TextBox').text, /42/);
    await page.close();
  });

  test('a page ended for a newer one says so, sends nothing and reconnects only by its button', async () => {
    const sinces = [];
    const page = await pageInNumberBox((batch) => sinces.push(batch.commands.at(-1)?.since));
    const traffic = [];
    page.on('websocket', () => traffic.push('socket'));
    page.on('request', (sent) => { if (sent.url().includes('/api/')) traffic.push(sent.url()); });
    // The server keeps four sockets open: the page's, the oldest, is ended for four newer ones.
    const others = [];
    try {
      for (let i = 0; i < 4; ++i) others.push(await openSocket());
      await page.waitForSelector('#reconnect:not([hidden])');
      assert.match(await page.textContent('[role=status]'), /closed because the form was opened in a newer page/);
      await page.keyboard.press('7');
      await page.waitForTimeout(2000);
      assert.deepEqual(traffic, [], 'nothing goes to the server by itself');
      assert.match(await page.textContent('[role=status]'), /Not sent: “7”/);
      assert.deepEqual(await auditPage(page), []);

      sinces.length = 0;
      await page.click('#reconnect');
      await page.waitForFunction(() => document.getElementById('status').textContent === 'Reconnected');
      assert.deepEqual(traffic, ['socket']);
      assert.equal(await page.isHidden('#reconnect'), true);
      await page.waitForFunction(() => !window.taviform.queue.isBusy);
      assert.ok(sinces.includes(0), `the snapshots asked for since ${sinces}`);
      assert.deepEqual(await page.evaluate(() => window.taviform.snapshot.forms), (await wholeScreen()).forms);
    } finally {
      others.forEach((socket) => socket.close());
    }
    await page.close();
  });

  test('six pages on one server settle: two say they were replaced, and idle pages cost nothing', async () => {
    const pages = [];
    const traffic = { sockets: 0, batches: 0 };
    for (let i = 0; i < 6; ++i) {
      const page = await browser.context.newPage();
      page.on('websocket', (socket) => {
        traffic.sockets += 1;
        socket.on('framesent', () => { traffic.batches += 1; });
      });
      await page.goto(server.url);
      await page.waitForFunction(() => window.taviform?.snapshot && !window.taviform.queue.isBusy);
      pages.push(page);
    }
    await Promise.all(pages.map((page) => page.waitForFunction(() => window.taviform.api.socket || window.taviform.api.isReplaced)));
    const cpuSeconds = () => {
      const fields = readFileSync(`/proc/${server.child.pid}/stat`, 'utf8').split(') ')[1].split(' ');
      // utime and stime, in clock ticks of 1/100 s.
      return (Number(fields[11]) + Number(fields[12])) / 100;
    };
    traffic.sockets = 0;
    traffic.batches = 0;
    const cpuBefore = cpuSeconds();
    await new Promise((resolve) => setTimeout(resolve, 10000));
    const cpu = cpuSeconds() - cpuBefore;
    const states = await Promise.all(pages.map((page) => page.evaluate(() => (window.taviform.api.isReplaced ? 'replaced' : window.taviform.api.socket ? 'open' : 'none'))));
    assert.deepEqual(states, ['replaced', 'replaced', 'open', 'open', 'open', 'open']);
    for (const page of pages.slice(0, 2)) assert.equal(await page.isVisible('#reconnect'), true);
    assert.deepEqual(traffic, { sockets: 0, batches: 0 });
    assert.ok(cpu < 1, `the server spent ${cpu} s of CPU in 10 s`);
    await Promise.all(pages.map((page) => page.close()));
  });

  test('screenshots of the start-up form in run and in design mode', async () => {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('#w-Form1');
    await page.waitForFunction(() => !window.taviform.queue.isBusy);
    const quantity = await page.$('#w-Form1_Quantity_TaviText');
    if (quantity) {
      await quantity.click();
      await page.keyboard.type('12.5');
      await page.waitForTimeout(200);
      await page.waitForFunction(() => !window.taviform.queue.isBusy);
    }
    await page.screenshot({ path: screenshotPath('server-run-mode') });
    if (await page.$('dialog.tf-box')) await page.click('dialog .tf-box-button');
    await page.click('#mode');
    await page.waitForSelector('body.design');
    const calendar = await page.$('#w-Form1_Calendar1');
    if (calendar) {
      const box = await calendar.boundingBox();
      await page.mouse.click(box.x + 40, box.y + 60);
      await page.waitForSelector('#properties tr');
    }
    await page.screenshot({ path: screenshotPath('server-design-mode') });
    await page.click('#mode');
    await page.waitForSelector('body:not(.design)');
    await page.close();
  });

  test('a request from another origin, host or without the token is refused', async () => {
    const cases = [
      { name: 'foreign Origin', headers: { ...own(), Origin: 'http://evil.example' } },
      { name: 'foreign Host', headers: { ...own(), Host: `evil.example:${server.port}` } },
      { name: 'no token', headers: { Host: `127.0.0.1:${server.port}` } },
      { name: 'wrong token', headers: { ...own(), 'X-Taviform-Token': '0'.repeat(32) } },
    ];
    for (const item of cases) {
      const answer = await commands([{ cmd: 'form', name: 'Evil' }], item.headers);
      assert.equal(answer.status, 403, item.name);
    }
    const page = await request(server.port, { headers: { Host: `evil.example:${server.port}` } });
    assert.equal(page.status, 403);
    const allowed = await commands([{ cmd: 'snapshot' }], { ...own(), Origin: `http://127.0.0.1:${server.port}` });
    assert.equal(allowed.status, 200);
    assert.deepEqual(JSON.parse(allowed.text).results[0].at(-1).ok.forms.map((form) => form.name), ['Form1']);
  });

  test('the page goes only to the browser given the printed address, which a file keeps for the user alone', async () => {
    const host = { Host: `127.0.0.1:${server.port}` };
    const cookie = `taviform-${server.port}=${token}`;
    const refused = [
      { name: 'no secret', target: '/', headers: host },
      { name: 'the page by its file name', target: '/index.html', headers: host },
      { name: 'a wrong secret', target: `/?token=${'0'.repeat(32)}`, headers: host },
      { name: 'a wrong cookie', target: '/', headers: { ...host, Cookie: `taviform-${server.port}=${'0'.repeat(32)}` } },
      { name: 'another port\'s cookie', target: '/', headers: { ...host, Cookie: `taviform-${server.port + 1}=${token}` } },
    ];
    for (const item of refused) {
      const answer = await request(server.port, item);
      assert.equal(answer.status, 403, item.name);
      assert.doesNotMatch(answer.text, new RegExp(token), item.name);
    }
    const bare = await request(server.port, { headers: host });
    const file = /it is also in (\S+), which only/.exec(bare.text)?.[1];
    assert.ok(file, bare.text);
    assert.equal(readFileSync(file, 'utf8'), `${server.url}\n`);
    assert.equal(statSync(file).mode & 0o777, 0o600);
    assert.equal(statSync(path.dirname(file)).mode & 0o077, 0);

    const entered = await requestWithHeaders(server.port, { target: `/?token=${token}`, headers: host });
    assert.equal(entered.status, 303);
    assert.equal(entered.headers.location, '/');
    assert.deepEqual(entered.headers['set-cookie'], [`${cookie}; Path=/; HttpOnly; SameSite=Strict`]);
    const page = await request(server.port, { headers: { ...host, Cookie: `other=1; ${cookie}` } });
    assert.equal(page.status, 200);
    assert.match(page.text, /name="taviform-token"/);
    // The page's scripts hold no secret and load without the cookie.
    assert.equal((await request(server.port, { target: '/js/app.js', headers: host })).status, 200);
  });

  test('malformed requests and commands are answered, never fatal', async () => {
    assert.equal((await request(server.port, { method: 'POST', target: '/api/command', headers: own(), body: '{"commands":' })).status, 400);
    assert.equal((await request(server.port, { method: 'POST', target: '/api/command', headers: own(), body: '[1,2]' })).status, 400);
    const answer = await commands([42, { cmd: 'mode', run: 'yes' }, { cmd: 'no-such-command' }, { cmd: 'snapshot' }]);
    const results = JSON.parse(answer.text).results;
    assert.equal(results.length, 4);
    assert.ok(results.slice(0, 3).every((lines) => lines.at(-1).error), JSON.stringify(results.slice(0, 3)));
    assert.ok(results[3].at(-1).ok.forms);
    const session = await request(server.port, { target: '/api/session', headers: own() });
    assert.equal(JSON.parse(session.text).run, true);
  });

  test('only the page folder is served, form files stay in the form folder, sizes are bounded', async () => {
    for (const target of ['/../../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/js/../../CMakeLists.txt', '/serve_http.cpp', '/.git/config']) {
      const answer = await request(server.port, { target, headers: own() });
      assert.equal(answer.status, 404, target);
    }
    const answer = await commands([{ cmd: 'save', path: '../outside.form' }, { cmd: 'open', path: '/etc/passwd' }]);
    const results = JSON.parse(answer.text).results;
    assert.deepEqual(results.map((lines) => lines.at(-1).error?.number), [75, 75]);
    assert.equal(existsSync(path.join(folder, '..', 'outside.form')), false);
    const body = 'x'.repeat(300 * 1024);
    const big = await request(server.port, { method: 'POST', target: '/api/command', headers: { ...own(), 'Content-Length': body.length }, body });
    assert.equal(big.status, 413);
    // Sent in chunks, with no length announced, the body is cut off all the same.
    const chunked = await request(server.port, { method: 'POST', target: '/api/command', headers: own(), body });
    assert.ok(chunked.status >= 400 && chunked.status < 500, `chunked: ${chunked.status}`);
  });
});
