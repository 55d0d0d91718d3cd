// Design mode: the property browser from the type information, and adding, moving, resizing,
// deleting, saving and opening controls, all by mouse and by keyboard.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, MockHost, openPage, screenshotPath, waitForCommand } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const TYPEINFO = {
  classes: [
    { name: 'TaviText', progid: 'Taviform.TaviText', control: true, help: 'A typed, validating entry box',
      properties: [
        { name: 'Data_Type', type: 'I2', help: 'The type of the data', values: ['0=Text', '4=Long', '8=Date'] },
        { name: 'Min', type: 'VARIANT', help: 'The smallest valid value' },
        { name: 'ShowErrors', type: 'BOOL', help: 'Shows invalid data in the error colours' },
        { name: 'Value', type: 'VARIANT', help: 'The valid value', readonly: true },
      ] },
    { name: 'TCalXT', progid: 'Taviform.TCalXT', control: true, help: 'A month calendar', properties: [] },
    { name: 'Behaviour', progid: 'Taviform.Behaviour', control: false, properties: [] },
  ],
};

const VALUES = { Data_Type: { vt: 'I2', v: 4 }, Min: { vt: 'I4', v: 1 }, ShowErrors: { vt: 'BOOL', v: true }, Value: { vt: 'EMPTY' } };

async function designPage() {
  const host = new MockHost('form');
  host.typeinfo = TYPEINFO;
  host.on({ cmd: 'get', target: 'TaviText1' }, (command) => ({ answer: { ok: VALUES[command.member] } }));
  host.on({ cmd: 'get' }, () => ({ answer: { error: { number: 438, description: 'Object doesn\'t support this property or method' } } }));
  const page = await openPage(browser, host);
  await page.click('#mode');
  await waitForCommand(page, host, { cmd: 'mode', run: false });
  return { host, page };
}

async function selectControl(page, path) {
  const box = await page.evaluate((wanted) => {
    const rect = window.taviform.renderer.element(wanted).getBoundingClientRect();
    return { x: Math.floor(rect.left + 5), y: Math.floor(rect.top + 5) };
  }, path);
  await page.mouse.click(box.x, box.y);
  return box;
}

test('the property browser lists the class properties with their help and values', async () => {
  const { host, page } = await designPage();
  await selectControl(page, 'Form1.TaviText1.TaviText');
  await page.waitForSelector('#properties tr[data-property=Value]');
  const rows = await page.$$eval('#properties tr', (list) => list.map((row) => {
    const field = row.querySelector('input, select');
    return [row.dataset.property, field.value, field.title, field.readOnly ?? false];
  }));
  assert.deepEqual(rows, [['Data_Type', '4', 'The type of the data', false], ['Min', '1', 'The smallest valid value', false],
    ['ShowErrors', 'True', 'Shows invalid data in the error colours', false], ['Value', 'Empty', 'The valid value', true]]);
  await page.focus('#prop-Min');
  assert.equal(await page.textContent('#property-help'), 'Min: The smallest valid value');
  assert.equal(await page.getAttribute('#selection-frame', 'aria-label'), 'TaviText1 selected');
  assert.equal(await page.isVisible('#selection-frame'), true);
  // Clicks select in design mode: nothing reached the controls.
  assert.deepEqual(host.input(), [{ cmd: 'mode', run: false }]);
  await page.screenshot({ path: screenshotPath('design-mode') });
  await page.close();
});

test('editing a property puts a value of its type', async () => {
  const cases = [
    { property: 'Data_Type', edit: async (page) => page.selectOption('#prop-Data_Type', '8'), value: { vt: 'I2', v: 8 } },
    { property: 'Min', edit: async (page) => { await page.fill('#prop-Min', '5'); await page.press('#prop-Min', 'Enter'); }, value: { vt: 'BSTR', v: '5' } },
    { property: 'ShowErrors', edit: async (page) => { await page.fill('#prop-ShowErrors', 'False'); await page.press('#prop-ShowErrors', 'Enter'); }, value: { vt: 'BOOL', v: false } },
  ];
  for (const item of cases) {
    const { host, page } = await designPage();
    await selectControl(page, 'Form1.TaviText1');
    await page.waitForSelector(`#prop-${item.property}`);
    await item.edit(page);
    const want = { cmd: 'put', target: 'TaviText1', member: item.property, value: item.value };
    await waitForCommand(page, host, want);
    assert.deepEqual(host.input().at(-1), want, item.property);
    await page.close();
  }
});

test('moving and resizing by mouse and keys, deleting with Delete', async () => {
  const { host, page } = await designPage();
  const start = await selectControl(page, 'Form1.Calendar1.CdateC(3)');
  // A calendar answers the entry-box members with errors: its values pane says it has none.
  await page.waitForFunction(() => document.getElementById('values').textContent === 'not an entry box');
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x + 10, start.y + 4, { steps: 3 });
  await page.mouse.up();
  await waitForCommand(page, host, { cmd: 'put', target: 'Calendar1', member: 'Top' });
  assert.deepEqual(host.input().slice(1), [
    { cmd: 'put', target: 'Calendar1', member: 'Left', value: { vt: 'R4', v: 3150 } },
    { cmd: 'put', target: 'Calendar1', member: 'Top', value: { vt: 'R4', v: 300 } },
  ]);
  host.commands.length = 0;
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Shift+ArrowDown');
  await page.keyboard.press('Delete');
  await waitForCommand(page, host, { cmd: 'delete', name: 'Calendar1' });
  assert.deepEqual(host.input(), [
    { cmd: 'put', target: 'Calendar1', member: 'Left', value: { vt: 'R4', v: 2985 } },
    { cmd: 'put', target: 'Calendar1', member: 'Height', value: { vt: 'R4', v: 2430 } },
    { cmd: 'delete', name: 'Calendar1' },
  ]);
  await page.close();
});

test('Tab selects the controls in turn; the size grip resizes', async () => {
  const { host, page } = await designPage();
  await page.focus('#screen');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => window.taviform.designer.selected), 'List1');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => window.taviform.designer.selected), 'Calendar1');
  const grip = await page.evaluate(() => {
    const rect = document.querySelector('#selection-frame .tf-grip').getBoundingClientRect();
    return { x: Math.floor(rect.left + 3), y: Math.floor(rect.top + 3) };
  });
  await page.mouse.move(grip.x, grip.y);
  await page.mouse.down();
  await page.mouse.move(grip.x + 20, grip.y, { steps: 2 });
  await page.mouse.up();
  await waitForCommand(page, host, { cmd: 'put', target: 'Calendar1', member: 'Width' });
  assert.deepEqual(host.input().at(-1), { cmd: 'put', target: 'Calendar1', member: 'Width', value: { vt: 'R4', v: 2445 } });
  await page.close();
});

test('the toolbox adds controls under free names; files are saved and opened', async () => {
  const { host, page } = await designPage();
  assert.deepEqual(await page.$$eval('#toolbox button', (list) => list.map((button) => button.textContent)), ['Add TaviText', 'Add TCalXT']);
  await page.click('#toolbox button:first-child');
  const created = host.input().find((command) => command.cmd === 'create') ??
    (await waitForCommand(page, host, { cmd: 'create' }), host.input().find((command) => command.cmd === 'create'));
  assert.equal(created.name, 'TaviText3');
  assert.equal(created.progid, 'Taviform.TaviText');
  await page.fill('#form-file', 'orders.form');
  await page.click('#save');
  await waitForCommand(page, host, { cmd: 'save', path: 'orders.form' });
  await page.click('#open');
  await waitForCommand(page, host, { cmd: 'open', path: 'orders.form' });
  assert.deepEqual(await page.$$eval('#form-files option', (list) => list.map((option) => option.value)), ['old.form', 'orders.form']);
  await page.close();
});

test('the property pages open on the selected control and take the frame buttons', async () => {
  const { host, page } = await designPage();
  await selectControl(page, 'Form1.TaviText2');
  await page.click('#pages-open');
  await waitForCommand(page, host, { cmd: 'pages', targets: ['TaviText2'] });
  await page.click('#pages-apply');
  await waitForCommand(page, host, { cmd: 'apply' });
  await page.click('#pages-ok');
  await waitForCommand(page, host, { cmd: 'ok' });
  await page.close();
});

test('F6 moves the keyboard between the toolbar, the form and the panes', async () => {
  const { page } = await designPage();
  await page.focus('#mode');
  const regions = [];
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('F6');
    regions.push(await page.evaluate(() => ['toolbar', 'screen', 'panes'].find((id) => document.getElementById(id).contains(document.activeElement))));
  }
  assert.deepEqual(regions, ['screen', 'panes', 'toolbar']);
  await page.close();
});

test('in design mode the other windows (a page frame) are used as in run mode', async () => {
  const host = new MockHost('popup_value');
  host.typeinfo = TYPEINFO;
  const page = await openPage(browser, host);
  await page.click('#mode');
  await waitForCommand(page, host, { cmd: 'mode', run: false });
  await page.click('#w-PopUpValue_List1 [data-index="0"]');
  await waitForCommand(page, host, { cmd: 'select', target: 'PopUpValue.List1', index: 0 });
  await page.keyboard.press('ArrowDown');
  await waitForCommand(page, host, { cmd: 'key', key: 'Down' });
  assert.equal(await page.evaluate(() => window.taviform.designer.selected), null);
  await selectControl(page, 'Form1.Calendar1');
  assert.equal(await page.evaluate(() => window.taviform.designer.selected), 'Calendar1');
  assert.deepEqual(host.input().map((command) => command.cmd), ['mode', 'select', 'key']);
  await page.close();
});
