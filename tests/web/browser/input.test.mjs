// The person's input reaches the host as host commands, and the answers redraw only what changed.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, loggedLines, MockHost, openPage, waitForCommand } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

async function centreOf(page, path) {
  const box = await page.evaluate((wanted) => {
    const rect = window.taviform.renderer.element(wanted).getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
  }, path);
  return box;
}

async function clickOn(page, path) {
  const { x, y } = await centreOf(page, path);
  await page.mouse.click(x, y);
}

test('typing and named keys go to the focused widget, typed runs merged', async () => {
  const host = new MockHost('form');
  const page = await openPage(browser, host);
  await page.keyboard.type('5.2');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Control+b');  // a character with Ctrl stays the browser's
  await page.keyboard.press('Control+a');  // but for the focused text box's own shortcuts
  await page.keyboard.press('Alt+ArrowDown');
  await page.keyboard.press('Control+PageUp');
  await page.keyboard.press('Shift+F10');
  await page.keyboard.press('F4');
  await waitForCommand(page, host, { cmd: 'key', key: 'F4' });
  const typed = host.input().filter((command) => command.cmd === 'type').map((command) => command.text).join('');
  assert.equal(typed, '5.2');
  assert.deepEqual(host.input().filter((command) => command.cmd === 'key'), [
    { cmd: 'key', key: 'Backspace' }, { cmd: 'key', key: 'Tab', shift: true }, { cmd: 'key', key: 'Down' },
    { cmd: 'key', key: 'A', ctrl: true }, { cmd: 'key', key: 'Down', alt: true }, { cmd: 'key', key: 'PageUp', ctrl: true },
    { cmd: 'key', key: 'F10', shift: true }, { cmd: 'key', key: 'F4' },
  ]);
  await page.close();
});

test('away from a text box the browser keeps its shortcuts and Alt its letters', async () => {
  const host = new MockHost('popup_value');  // the value list has the focus
  const page = await openPage(browser, host);
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Control+z');
  await page.keyboard.press('Alt+q');  // no caption label marks Q
  await page.keyboard.press('F4');
  await waitForCommand(page, host, { cmd: 'key', key: 'F4' });
  assert.deepEqual(host.input().filter((command) => command.cmd === 'key'), [{ cmd: 'key', key: 'F4' }]);
  await page.close();
});

test('clicks name their targets the way the host does', async () => {
  const cases = [
    { path: 'Form1.Calendar1.CdateC(18)', want: [{ cmd: 'click', target: 'Calendar1.CdateC(18)' }] },
    { path: 'Form1.Check1', want: [{ cmd: 'click', target: 'Check1' }] },
    // A click in a text box says at which character: the whole of "12.5" lies left of the middle.
    { path: 'Form1.TaviText2.TaviText', want: [{ cmd: 'click', target: 'TaviText2.TaviText', x: 4 * 82.5 }] },
  ];
  for (const item of cases) {
    const host = new MockHost('form');
    const page = await openPage(browser, host);
    await clickOn(page, item.path);
    await waitForCommand(page, host, item.want.at(-1));
    assert.deepEqual(host.input(), item.want, item.path);
    await page.close();
  }
});

test('a button click first tells the host where the screen cursor is', async () => {
  const host = new MockHost('form');
  const page = await openPage(browser, host);
  const centre = await centreOf(page, 'Form1.TaviText1.Special');
  const [x, y] = [Math.floor(centre.x), Math.floor(centre.y)];
  const screen = await page.evaluate(() => {
    const rect = document.getElementById('screen').getBoundingClientRect();
    return { left: rect.left, top: rect.top };
  });
  await page.mouse.click(x, y);
  await waitForCommand(page, host, { cmd: 'click', target: 'TaviText1.Special' });
  assert.deepEqual(host.input(), [
    { cmd: 'cursor', x: Math.round(x - screen.left), y: Math.round(y - screen.top) },
    { cmd: 'click', target: 'TaviText1.Special' },
  ]);
  await page.close();
});

test('moving over the drop button reports the place inside it in twips', async () => {
  const host = new MockHost('form');
  const page = await openPage(browser, host);
  const box = await page.evaluate(() => {
    const rect = window.taviform.renderer.element('Form1.TaviText1.Button').getBoundingClientRect();
    return { left: rect.left, top: rect.top };
  });
  await page.mouse.move(box.left + 4, box.top + 10);
  await waitForCommand(page, host, { cmd: 'mousemove', target: 'TaviText1.Button', x: 60, y: 150 });
  // Moves over other widgets are not sent.
  await page.mouse.move(...Object.values(await centreOf(page, 'Form1.List1')));
  await page.waitForTimeout(50);
  assert.ok(host.input().every((command) => command.target === 'TaviText1.Button'));
  await page.close();
});

test('list items are selected by index; the combo opens its list on the page', async () => {
  const host = new MockHost('form');
  const page = await openPage(browser, host);
  await page.click('#w-Form1_List1 [data-index="2"]');
  await waitForCommand(page, host, { cmd: 'select', target: 'List1', index: 2 });
  await clickOn(page, 'Form1.Frame1.Combo1');
  await page.waitForSelector('#w-Form1_Frame1_Combo1 [role=listbox]');
  assert.equal(await page.getAttribute('#w-Form1_Frame1_Combo1', 'aria-expanded'), 'true');
  await page.click('#w-Form1_Frame1_Combo1 [data-index="13"]');
  await waitForCommand(page, host, { cmd: 'select', target: 'Frame1.Combo1', index: 13 });
  assert.equal(await page.$('#w-Form1_Frame1_Combo1 [role=listbox]'), null);
  await page.close();
});

test('a double click on a day cell', async () => {
  const host = new MockHost('form');
  const page = await openPage(browser, host);
  const { x, y } = await centreOf(page, 'Form1.Calendar1.CdateC(20)');
  await page.mouse.dblclick(x, y);
  await waitForCommand(page, host, { cmd: 'dblclick', target: 'Calendar1.CdateC(20)' });
  assert.deepEqual(host.input(), [{ cmd: 'click', target: 'Calendar1.CdateC(20)' }, { cmd: 'dblclick', target: 'Calendar1.CdateC(20)' }]);
  await page.close();
});

test('with a pop-up open: its widgets by full path, a click outside activates the host form', async () => {
  const host = new MockHost('popup_value');
  host.on({ cmd: 'activate', target: 'Form1' }, () => ({ lines: [{ closed: 'PopUpValue' }], scene: 'form' }));
  const page = await openPage(browser, host);
  await page.click('#w-PopUpValue_List1 [data-index="2"]');
  await waitForCommand(page, host, { cmd: 'select', target: 'PopUpValue.List1', index: 2 });
  assert.deepEqual(host.input(), [{ cmd: 'select', target: 'PopUpValue.List1', index: 2 }]);
  await page.mouse.click(900, 700);
  await waitForCommand(page, host, { cmd: 'activate', target: 'Form1' });
  assert.equal(await page.$('#w-PopUpValue'), null);
  assert.deepEqual(await loggedLines(page), ['PopUpValue closed']);
  await page.close();
});

test('a click on the host form under a pop-up activates it before clicking', async () => {
  const host = new MockHost('popup_value');
  const page = await openPage(browser, host);
  await clickOn(page, 'Form1.Check1');
  await waitForCommand(page, host, { cmd: 'click', target: 'Check1' });
  assert.deepEqual(host.input(), [{ cmd: 'activate', target: 'Form1' }, { cmd: 'click', target: 'Check1' }]);
  await page.close();
});

test('menu: a click chooses, disabled items do nothing, keys choose and Escape dismisses', async () => {
  const host = new MockHost('menu');
  host.on({ cmd: 'menu' }, () => ({ scene: 'form' }));
  host.on({ cmd: 'dismiss' }, () => ({ scene: 'form' }));
  const page = await openPage(browser, host);
  await page.click('[data-item=mnunextmonth]', { force: true });
  await page.click('[data-item=mnutomorrow]');
  await waitForCommand(page, host, { cmd: 'menu', item: 'mnutomorrow' });
  assert.deepEqual(host.input(), [{ cmd: 'menu', item: 'mnutomorrow' }]);
  for (const [keys, want] of [[['ArrowDown', 'Enter'], { cmd: 'menu', item: 'mnugoto' }], [['w'], { cmd: 'menu', item: 'mnutomorrow' }], [['Escape'], { cmd: 'dismiss' }]]) {
    host.commands.length = 0;
    host.snapshot = (await import('./harness.mjs')).scene('menu');
    await page.evaluate(() => window.taviform.send([]));
    await page.waitForSelector('.tf-menu [data-item=mnugototoday]:focus');
    for (const key of keys) await page.keyboard.press(key);
    await waitForCommand(page, host, want);
    assert.deepEqual(host.input(), [want], keys.join(' '));
  }
  await page.close();
});

test('boxes are answered: OK, an input text with Enter, Escape cancels', async () => {
  const cases = [
    { scene: 'message_box', act: async (page) => page.click('dialog .tf-box-button'), want: { cmd: 'answer' } },
    { scene: 'message_box', act: async (page) => page.keyboard.press('Escape'), want: { cmd: 'answer' } },
    { scene: 'input_box', act: async (page) => { await page.keyboard.type('12/6/1998'); await page.keyboard.press('Enter'); }, want: { cmd: 'answer', text: '12/6/1998' } },
    { scene: 'input_box', act: async (page) => page.keyboard.press('Escape'), want: { cmd: 'answer', cancel: true } },
  ];
  for (const item of cases) {
    const host = new MockHost(item.scene);
    host.on({ cmd: 'answer' }, () => ({ scene: 'form' }));
    const page = await openPage(browser, host);
    await item.act(page);
    await waitForCommand(page, host, item.want);
    assert.deepEqual(host.input(), [item.want], JSON.stringify(item.want));
    assert.equal(await page.$('dialog.tf-box'), null);
    await page.close();
  }
});

test('only the widgets that changed are redrawn', async () => {
  const host = new MockHost('form');
  host.on({ cmd: 'type' }, () => ({ lines: [{ event: 'Change', source: 'TaviText1', args: [] }, { changed: 'Text', source: 'TaviText1' }], scene: 'form_typed' }));
  host.on({ cmd: 'click', target: 'TaviText1.Button' }, () => ({ lines: [{ shown: 'PopUpValue' }], scene: 'popup_value' }));
  const page = await openPage(browser, host);
  const created = await page.evaluate(() => window.taviform.lastChange.created.length);
  assert.ok(created > 60, `the first drawing creates every widget (${created})`);
  await page.keyboard.type('7');
  await waitForCommand(page, host, { cmd: 'type', text: '7' });
  assert.deepEqual(await page.evaluate(() => window.taviform.lastChange), { created: [], updated: ['Form1.TaviText1.TaviText'], removed: [] });
  await clickOn(page, 'Form1.TaviText1.Button');
  await waitForCommand(page, host, { cmd: 'click', target: 'TaviText1.Button' });
  const opened = await page.evaluate(() => window.taviform.lastChange);
  assert.deepEqual(opened.created, ['PopUpValue', 'PopUpValue.List1']);
  assert.deepEqual(opened.updated.sort(), ['Form1', 'Form1.TaviText1.TaviText']);
  assert.deepEqual(await loggedLines(page),
    ['TaviText1: Change()', 'TaviText1: Text changed', 'PopUpValue shown']);
  await page.close();
});

test('a pasted text goes as one paste', async () => {
  const host = new MockHost('form');
  const page = await openPage(browser, host);
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', 'Blue, Green');
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await waitForCommand(page, host, { cmd: 'paste', text: 'Blue, Green' });
  assert.deepEqual(host.input(), [{ cmd: 'paste', text: 'Blue, Green' }]);
  await page.close();
});

test('the selected box shows its values; every request carries the token', async () => {
  const host = new MockHost('form');
  host.typeinfo = { classes: [{ name: 'TaviText', progid: 'Taviform.TaviText', control: true, properties: ['Value', 'DataOK', 'SQL_Value', 'SQL_Phrase', 'ListIndex'].map((name) => ({ name, type: 'VARIANT', help: name })) }] };
  const answers = { Value: { vt: 'DATE', v: 35958 }, DataOK: { vt: 'BOOL', v: true }, SQL_Value: { vt: 'BSTR', v: '#6/12/1998#' }, SQL_Phrase: { vt: 'BSTR', v: "= #6/12/1998#" }, ListIndex: { vt: 'I2', v: -1 } };
  host.on({ cmd: 'get', target: 'TaviText1' }, (command) => ({ answer: { ok: answers[command.member] } }));
  const page = await openPage(browser, host);
  await page.waitForSelector('#values td[data-member=ListIndex]');
  const shown = await page.$$eval('#values tr', (rows) => rows.map((row) => row.textContent));
  assert.deepEqual(shown, ['ValueDate 35958', 'DataOKTrue', 'SQL_Value"#6/12/1998#"', 'SQL_Phrase"= #6/12/1998#"', 'ListIndex-1']);
  assert.equal(host.refused, 0);
  const status = await page.evaluate(async () => (await fetch('/api/command', { method: 'POST', body: '{"commands":[]}' })).status);
  assert.equal(status, 403);
  await page.close();
});

test('a read waits for the actions sent before it and no action waits for a read; the reads after a key go with the next one', async () => {
  const page = await openPage(browser, new MockHost('form'));
  const started = await page.evaluate(async () => {
    const { CommandQueue } = await import('/js/api.js');
    const started = [];
    const open = [];
    // A server whose answers the test gives, one request at a time.
    const api = {
      commands(commands) {
        started.push(commands.filter((command) => command.cmd !== 'snapshot').map((command) => command.cmd + (command.member || command.text || '')).join(' '));
        return new Promise((resolve) => open.push(() => resolve({ pending: [], results: commands.map(() => [{ ok: null }]) })));
      },
    };
    const queue = new CommandQueue(api, { onLines() {}, onSnapshot() {}, onFailure() {} });
    const wait = (ms = 0) => new Promise((resolve) => setTimeout(resolve, ms));
    const seen = [];
    queue.send([{ cmd: 'type', text: '1' }]);
    queue.send([{ cmd: 'get', member: 'Value' }]);
    await wait();
    seen.push([...started]);
    // The key is answered: the read waits a moment for the next key and goes in its request.
    open.shift()();
    await wait();
    seen.push([...started]);
    queue.send([{ cmd: 'type', text: '2' }]);
    await wait();
    seen.push([...started]);
    // Long after a key a read goes at once, and an action sent while it runs does not wait.
    open.shift()();
    await wait(80);
    queue.send([{ cmd: 'get', member: 'Text' }]);
    await wait();
    queue.send([{ cmd: 'type', text: '3' }]);
    await wait();
    seen.push([...started]);
    // With no next key, the read after a key goes alone.
    open.shift()();
    open.shift()();
    await wait();
    queue.send([{ cmd: 'get', member: 'DataOK' }]);
    await wait();
    seen.push([...started]);
    await wait(80);
    seen.push([...started]);
    return seen;
  });
  assert.deepEqual(started, [
    ['type1'],
    ['type1'],
    ['type1', 'getValue type2'],
    ['type1', 'getValue type2', 'getText', 'type3'],
    ['type1', 'getValue type2', 'getText', 'type3'],
    ['type1', 'getValue type2', 'getText', 'type3', 'getDataOK'],
  ]);
  await page.close();
});
