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

const VALUES = {
  Data_Type: { vt: 'I2', v: 4 }, Min: { vt: 'I4', v: 1 }, ShowErrors: { vt: 'BOOL', v: true }, Value: { vt: 'EMPTY' },
  Name: { vt: 'BSTR', v: 'TaviText1' }, DataField: { vt: 'BSTR', v: '' },
  Left: { vt: 'R8', v: 240 }, Top: { vt: 'R8', v: 240 }, Width: { vt: 'R8', v: 2400 }, Height: { vt: 'R8', v: 315 },
};

async function designPage(typeinfo = TYPEINFO) {
  const host = new MockHost('form');
  host.typeinfo = typeinfo;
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

test('the property browser lists the class and extender properties with editors by type', async () => {
  const { host, page } = await designPage();
  await selectControl(page, 'Form1.TaviText1.TaviText');
  await page.waitForSelector('#properties tr[data-property=Value]');
  const rows = await page.$$eval('#properties tr', (list) => list.map((row) => {
    const field = row.querySelector('input, select');
    return [row.dataset.property, field.type === 'checkbox' ? field.checked : field.value, field.tagName.toLowerCase(), field.readOnly || field.disabled];
  }));
  assert.deepEqual(rows, [
    ['Data_Type', '4', 'select', false], ['DataField', '', 'input', false], ['Height', '315', 'input', false],
    ['Left', '240', 'input', false], ['Min', '1', 'input', false], ['Name', 'TaviText1', 'input', true],
    ['ShowErrors', true, 'input', false], ['TabIndex', '7', 'input', true], ['Top', '240', 'input', false],
    ['Value', 'Empty', 'input', true], ['Width', '2400', 'input', false]]);
  assert.deepEqual(await page.$$eval('#prop-Data_Type option', (list) => list.map((option) => option.textContent)), ['0=Text', '4=Long', '8=Date']);
  await page.focus('#prop-Min');
  assert.equal(await page.textContent('#property-help'), 'Min: The smallest valid value');
  assert.equal(await page.textContent('#announce'), 'TaviText1 selected');
  assert.equal(await page.isVisible('#selection-frame'), true);
  assert.equal(await page.$$eval('#selection-frame .tf-grip', (grips) => grips.length), 8);
  // Sorted by category, the place comes together.
  await page.selectOption('#property-order', 'category');
  await page.waitForSelector('#properties tr[data-property=Value]');
  const order = await page.$$eval('#properties tr', (list) => list.map((row) => row.dataset.property));
  assert.deepEqual(order.slice(-5), ['Height', 'Left', 'TabIndex', 'Top', 'Width']);
  // Clicks select in design mode: nothing reached the controls.
  assert.deepEqual(host.input(), [{ cmd: 'mode', run: false }]);
  await page.screenshot({ path: screenshotPath('design-mode') });
  await page.close();
});

test('editing a property puts a value of its type and keeps the focus in the browser', async () => {
  const cases = [
    { property: 'Data_Type', edit: async (page) => { await page.focus('#prop-Data_Type'); await page.selectOption('#prop-Data_Type', '8'); }, value: { vt: 'I2', v: 8 } },
    { property: 'Min', edit: async (page) => { await page.fill('#prop-Min', '5'); await page.press('#prop-Min', 'Enter'); }, value: { vt: 'BSTR', v: '5' } },
    { property: 'ShowErrors', edit: async (page) => page.uncheck('#prop-ShowErrors'), value: { vt: 'BOOL', v: false } },
    { property: 'Left', edit: async (page) => { await page.fill('#prop-Left', '360'); await page.press('#prop-Left', 'Enter'); }, value: { vt: 'R4', v: 360 } },
  ];
  for (const item of cases) {
    const { host, page } = await designPage();
    await selectControl(page, 'Form1.TaviText1');
    await page.waitForSelector(`#prop-${item.property}`);
    await item.edit(page);
    const want = { cmd: 'put', target: 'TaviText1', member: item.property, value: item.value };
    await waitForCommand(page, host, want);
    assert.deepEqual(host.input().at(-1), want, item.property);
    await page.waitForFunction(() => !window.taviform.queue.isBusy);
    assert.equal(await page.evaluate(() => document.activeElement.id), `prop-${item.property}`, item.property);
    await page.close();
  }
});

test('a refused value stays in its field with the reason, and nothing is applied', async () => {
  const [own] = TYPEINFO.classes;
  const { host, page } = await designPage({ classes: [{ ...own, properties: [...own.properties, { name: 'MaxLength', type: 'I4', help: '' }] }] });
  host.on({ cmd: 'put', member: 'Min' }, () => ({ answer: { error: { number: 380, description: 'Invalid property value' } } }));
  await selectControl(page, 'Form1.TaviText1');
  await page.waitForSelector('#prop-MaxLength');
  // The control's refusal, a number its type cannot hold, and places outside the form's
  // 8880 × 4380 twips (the box lies at 240, 240 and is 2400 × 315).
  const cases = [
    ['Min', 'abc', 'Invalid property value'],
    ['MaxLength', '99999999999', '99999999999 is out of range: -2147483648 to 2147483647'],
    ['Left', '-5', 'Left from 0 to 6480 keeps TaviText1 inside the form'],
    ['Width', '100000', 'Width from 15 to 8640 keeps TaviText1 inside the form'],
  ];
  for (const [property, text, reason] of cases) {
    const field = `#prop-${property}`;
    await page.fill(field, text);
    await page.press(field, 'Enter');
    await page.waitForSelector(`${field}-error:not(:empty)`);
    await page.waitForFunction(() => !window.taviform.queue.isBusy);
    assert.equal(await page.textContent(`${field}-error`), reason, property);
    assert.equal(await page.inputValue(field), text, property);
    assert.equal(await page.getAttribute(field, 'aria-invalid'), 'true', property);
  }
  assert.deepEqual(host.input().filter((command) => command.cmd === 'put').map((command) => command.member), ['Min']);
  // Nothing to take back: the refused edits are no actions.
  assert.equal(await page.isDisabled('#undo'), true);
  await page.close();
});

test('a property edit is undone and redone', async () => {
  const { host, page } = await designPage();
  await selectControl(page, 'Form1.TaviText1');
  await page.waitForSelector('#prop-Data_Type');
  await page.selectOption('#prop-Data_Type', '8');
  await waitForCommand(page, host, { cmd: 'put', member: 'Data_Type', value: { vt: 'I2', v: 8 } });
  host.commands.length = 0;
  await page.focus('#screen');
  await page.keyboard.press('Control+z');
  await waitForCommand(page, host, { cmd: 'put', member: 'Data_Type', value: { vt: 'I2', v: 4 } });
  await page.keyboard.press('Control+y');
  await waitForCommand(page, host, { cmd: 'put', member: 'Data_Type', value: { vt: 'I2', v: 8 } });
  assert.deepEqual(host.input().map((command) => command.value.v), [4, 8]);
  await page.close();
});

async function drag(page, from, dx, dy) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + dx, from.y + dy, { steps: 3 });
  await page.mouse.up();
}

test('moving on the grid and resizing by mouse and keys, deleting with Delete, undoing a move', async () => {
  const { host, page } = await designPage();
  const start = await selectControl(page, 'Form1.Calendar1.CdateC(3)');
  // A calendar answers the entry-box members with errors: its values pane says it has none.
  await page.waitForFunction(() => document.getElementById('values').textContent === 'not an entry box');
  await drag(page, start, 10, 4);
  await waitForCommand(page, host, { cmd: 'put', target: 'Calendar1', member: 'Top' });
  // 3000 + 150 and 240 + 60 twips, each to the nearest step of the 120-twip grid.
  const moved = [
    { cmd: 'put', target: 'Calendar1', member: 'Left', value: { vt: 'R4', v: 3120 } },
    { cmd: 'put', target: 'Calendar1', member: 'Top', value: { vt: 'R4', v: 360 } },
  ];
  assert.deepEqual(host.input().slice(1), moved);
  host.commands.length = 0;
  await page.keyboard.press('Control+z');
  await waitForCommand(page, host, { cmd: 'put', target: 'Calendar1', member: 'Top', value: { vt: 'R4', v: 240 } });
  await page.keyboard.press('Control+y');
  await waitForCommand(page, host, { cmd: 'put', target: 'Calendar1', member: 'Top', value: { vt: 'R4', v: 360 } });
  assert.deepEqual(host.input(), [
    { cmd: 'put', target: 'Calendar1', member: 'Left', value: { vt: 'R4', v: 3000 } },
    { cmd: 'put', target: 'Calendar1', member: 'Top', value: { vt: 'R4', v: 240 } },
    ...moved,
  ]);
  host.commands.length = 0;
  await page.focus('#screen');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Shift+ArrowDown');
  await page.keyboard.press('Delete');
  await waitForCommand(page, host, { cmd: 'delete', name: 'Calendar1' });
  assert.deepEqual(host.input(), [
    { cmd: 'put', target: 'Calendar1', member: 'Left', value: { vt: 'R4', v: 2985 } },
    { cmd: 'put', target: 'Calendar1', member: 'Height', value: { vt: 'R4', v: 2430 } },
    { cmd: 'delete', name: 'Calendar1' },
  ]);
  // Undoing the deletion creates the control again where it was.
  host.commands.length = 0;
  await page.keyboard.press('Control+z');
  await waitForCommand(page, host, { cmd: 'create', name: 'Calendar1' });
  assert.deepEqual(host.input()[0], { cmd: 'create', progid: 'Taviform.TCalXT', name: 'Calendar1', left: 3000, top: 240, width: 2145, height: 2415, datafield: '' });
  await page.close();
});

test('a control dragged beyond the form stays inside it', async () => {
  const { host, page } = await designPage();
  const start = await selectControl(page, 'Form1.Calendar1.CdateC(3)');
  await drag(page, start, 900, 600);
  await waitForCommand(page, host, { cmd: 'put', target: 'Calendar1', member: 'Top' });
  // The form's inner area is 8880 × 4380 twips; the calendar is 2145 × 2415.
  assert.deepEqual(host.input().slice(1).map((command) => [command.member, command.value.v]), [['Left', 8880 - 2145], ['Top', 4380 - 2415]]);
  await page.close();
});

test('deleting controls of many settings and undoing it stay within the server\'s commands per request', async () => {
  const settings = Array.from({ length: 150 }, (_, i) => ({ name: `Setting${i}`, type: 'I4', help: '' }));
  const host = new MockHost('form');
  host.typeinfo = { classes: [{ ...TYPEINFO.classes[0], properties: settings }] };
  host.on({ cmd: 'get' }, () => ({ answer: { ok: { vt: 'I4', v: 1 } } }));
  const page = await openPage(browser, host);
  await page.click('#mode');
  await waitForCommand(page, host, { cmd: 'mode', run: false });
  await selectControl(page, 'Form1.TaviText1.TaviText');
  await page.keyboard.down('Shift');
  await selectControl(page, 'Form1.TaviText2.TaviText');
  await page.keyboard.up('Shift');
  await page.keyboard.press('Delete');
  await waitForCommand(page, host, { cmd: 'delete', name: 'TaviText2' });
  host.commands.length = 0;
  await page.keyboard.press('Control+z');
  await waitForCommand(page, host, { cmd: 'put', target: 'TaviText2', member: 'Setting149' });
  const made = host.input().filter((command) => command.cmd === 'create').map((command) => command.name);
  assert.deepEqual(made, ['TaviText1', 'TaviText2']);
  assert.equal(host.input().filter((command) => command.cmd === 'put').length, 2 * (settings.length + 1));
  assert.equal(host.refused, 0);
  assert.equal(await page.textContent('#status'), '');
  await page.close();
});

test('Shift+click selects several; they align, move and go together', async () => {
  const { host, page } = await designPage();
  await selectControl(page, 'Form1.TaviText2.TaviText');
  const box = await page.evaluate(() => {
    const rect = window.taviform.renderer.element('Form1.List1').getBoundingClientRect();
    return { x: Math.floor(rect.left + 5), y: Math.floor(rect.top + 5) };
  });
  await page.keyboard.down('Shift');
  await page.mouse.click(box.x, box.y);
  await page.keyboard.up('Shift');
  assert.deepEqual(await page.evaluate(() => window.taviform.designer.selection), ['TaviText2', 'List1']);
  await page.click('#same-size');
  await waitForCommand(page, host, { cmd: 'put', target: 'TaviText2', member: 'Height' });
  assert.deepEqual(host.input().at(-1), { cmd: 'put', target: 'TaviText2', member: 'Height', value: { vt: 'R4', v: 1050 } });
  host.commands.length = 0;
  await page.focus('#screen');
  await page.keyboard.press('Delete');
  await waitForCommand(page, host, { cmd: 'delete', name: 'List1' });
  assert.deepEqual(host.input(), [{ cmd: 'delete', name: 'TaviText2' }, { cmd: 'delete', name: 'List1' }]);
  await page.close();
});

test('a band drawn over the free form selects what it touches; the design menu acts on it', async () => {
  const { host, page } = await designPage();
  const corner = await page.evaluate(() => {
    const form = window.taviform.renderer.element('Form1').querySelector('.tf-client').getBoundingClientRect();
    const list = window.taviform.renderer.element('Form1.List1').getBoundingClientRect();
    return { x: Math.floor(list.right + 20), y: Math.floor(form.top + 4), toX: Math.floor(list.left + 5), toY: Math.floor(list.top + 5) };
  });
  await page.mouse.move(corner.x, corner.y);
  await page.mouse.down();
  await page.mouse.move(corner.toX, corner.toY, { steps: 4 });
  await page.mouse.up();
  assert.deepEqual((await page.evaluate(() => window.taviform.designer.selection)).sort(), ['List1', 'TaviText1', 'TaviText2']);
  await page.focus('#screen');
  await page.keyboard.press('Shift+F10');
  await page.waitForSelector('.tf-design-menu [role=menuitem]');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Cut');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Duplicate');
  await page.keyboard.press('Enter');
  await waitForCommand(page, host, { cmd: 'create', name: 'List2' });
  const created = host.input().filter((command) => command.cmd === 'create').map((command) => [command.name, command.left, command.top]);
  assert.deepEqual(created.sort(), [['List2', 360, 1320], ['TaviText3', 360, 360], ['TaviText4', 360, 840]]);
  await page.close();
});

test('the toolbox adds a Text box, a calendar and a caption label in free places; open asks to save changes', async () => {
  const { host, page } = await designPage();
  assert.deepEqual(await page.$$eval('#toolbox button', (list) => list.map((button) => button.textContent)), ['Add TaviText', 'Add TCalXT', 'Add caption label']);
  await page.click('#toolbox button:first-child');
  await waitForCommand(page, host, { cmd: 'put', member: 'Data_Type' });
  const [created, typed] = host.input().slice(-2);
  assert.equal(created.name, 'TaviText3');
  assert.equal(created.progid, 'Taviform.TaviText');
  assert.deepEqual(typed, { cmd: 'put', target: 'TaviText3', member: 'Data_Type', value: { vt: 'I2', v: 0 } });
  // The first free place on the grid, row by row, clear of every control: right of the calendar
  // (the outlines, shapes, take no room).
  assert.deepEqual([created.left, created.top], [5280, 120]);
  await page.click('#toolbox button:last-child');
  await waitForCommand(page, host, { cmd: 'label', name: 'Label1' });
  await page.fill('#form-file', 'orders.form');
  await page.click('#save');
  await waitForCommand(page, host, { cmd: 'save', path: 'orders.form' });
  await page.click('#toolbox button:first-child');
  await waitForCommand(page, host, { cmd: 'create', name: 'TaviText3' });
  // Enter in the file name asks too, and that Enter answers nothing.
  await page.fill('#form-file', 'old.form');
  await page.press('#form-file', 'Enter');
  await page.waitForSelector('dialog[role=alertdialog]');
  await page.waitForTimeout(100);
  assert.equal(await page.textContent('#ask-title'), 'Save changes?');
  assert.equal(host.input().filter((command) => command.cmd === 'save' || command.cmd === 'open').length, 1);
  await page.keyboard.press('Escape');
  await page.waitForSelector('dialog[role=alertdialog]', { state: 'detached' });
  await page.click('#open');
  await page.waitForSelector('dialog[role=alertdialog]');
  await page.click('dialog button:has-text("Don\'t save")');
  await waitForCommand(page, host, { cmd: 'open', path: 'old.form' });
  assert.deepEqual(await page.$$eval('#form-files option', (list) => list.map((option) => option.value)), ['old.form', 'orders.form']);
  // Saving over another file than the one opened asks first; Enter, which starts on Cancel, and
  // Escape both keep the file.
  await page.fill('#form-file', 'orders.form');
  for (const key of ['Enter', 'Escape']) {
    await page.click('#save');
    await page.waitForSelector('dialog[role=alertdialog]');
    assert.equal(await page.textContent('#ask-title'), 'Replace the file?');
    await page.keyboard.press(key);
    await page.waitForSelector('dialog[role=alertdialog]', { state: 'detached' });
    assert.equal(host.input().filter((command) => command.cmd === 'save').length, 1, key);
  }
  await page.close();
});

test('a file name the server refuses is not offered again', async () => {
  const { host, page } = await designPage();
  host.on({ cmd: 'save' }, () => ({ answer: { error: { number: 75, description: 'Path/File access error' } } }));
  await page.fill('#form-file', '../x.form');
  await page.keyboard.press('Control+s');
  await waitForCommand(page, host, { cmd: 'save', path: '../x.form' });
  assert.equal(await page.textContent('#status'), 'Path/File access error');
  assert.deepEqual(await page.$$eval('#form-files option', (list) => list.map((option) => option.value)), ['old.form']);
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
