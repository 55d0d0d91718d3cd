// What a person does with the sample form of the real `taviform serve`, through the page: each
// test starts a fresh server, so the controls start from the sample form.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { PROGRAM, auditPage, launch, loggedLines, startServer } from './harness.mjs';

let browser;

// Waits until the page has nothing under way and has drawn the last answer.
async function settle(page) {
  await page.waitForFunction(() => !window.taviform.queue.isBusy);
}

async function clickOn(page, path) {
  const element = await page.waitForSelector(`[data-path="${path}"]`);
  const box = await element.boundingBox();
  await page.mouse.click(Math.floor(box.x + box.width / 2), Math.floor(box.y + box.height / 2));
  await settle(page);
}

const drawnText = (page, path) => page.evaluate((wanted) => window.taviform.renderer.element(wanted).textContent, path);

// Runs the steps on a page of a fresh server with the sample form.
async function withSampleForm(steps) {
  const folder = mkdtempSync(path.join(tmpdir(), 'taviform-scenario-'));
  const server = await startServer(folder);
  const page = await browser.context.newPage();
  const ended = new Promise((resolve) => server.child.on('exit', (code, signal) => resolve({ code, signal })));
  try {
    await page.goto(server.url);
    await page.waitForSelector('[data-path="Form1.Calendar1"]');
    await settle(page);
    await steps(page, folder, server);
  } finally {
    await page.close();
    server.child.kill('SIGTERM');
    rmSync(folder, { recursive: true, force: true });
  }
  // A clean end: no crash, and under the sanitizers no leak report, on the way out.
  assert.deepEqual(await ended, { code: 0, signal: null });
}

describe('the sample form in the browser', { skip: !existsSync(PROGRAM) && `no ${PROGRAM}` }, () => {
  before(async () => { browser = await launch(); });
  after(async () => { await browser.close(); });

  test('typing 12.5 into the Long box with ShowErrors shows red bold text', () => withSampleForm(async (page) => {
    await clickOn(page, 'Form1.Quantity.TaviText');
    for (const key of '12.5') {
      await page.keyboard.press(key);
      await settle(page);
      // The box's MsgError shows for invalid text; OK closes it and typing goes on.
      if (await page.$('dialog.tf-box')) {
        assert.equal(await page.textContent('dialog .tf-box-title'), 'Data Entry Invalid');
        await page.keyboard.press('Enter');
        await settle(page);
      }
    }
    const style = await page.evaluate(() => {
      const element = window.taviform.renderer.element('Form1.Quantity.TaviText');
      const computed = getComputedStyle(element);
      return [element.textContent, computed.color, computed.fontWeight];
    });
    assert.deepEqual(style, ['12.5', 'rgb(255, 0, 0)', '700']);
  }));

  test('each box is named by its caption label; the values pane follows typing as it happens', () => withSampleForm(async (page) => {
    const name = (path) => page.evaluate((wanted) => {
      const box = window.taviform.renderer.element(wanted);
      return box.getAttribute('aria-labelledby').split(' ').map((id) => document.getElementById(id).textContent).join(' ');
    }, path);
    assert.equal(await name('Form1.OrderDate.TaviText'), 'Order date (Date, picker):');
    assert.equal(await name('Form1.Double.TaviText'), 'Double (double precision):');
    // Every box lies inside the form.
    const outside = await page.evaluate(() => {
      const form = window.taviform.snapshot.forms[0];
      return form.widgets.filter((widget) => widget.left + widget.width > form.inner_width || widget.top + widget.height > form.inner_height).map((widget) => widget.name);
    });
    assert.deepEqual(outside, []);
    await clickOn(page, 'Form1.OrderDate.TaviText');
    for (const key of '6/20/1998') await page.keyboard.press(key);
    await settle(page);
    await page.waitForFunction(() => document.querySelector('#values [data-member=DataOK]')?.textContent === 'True');
    assert.match(await page.textContent('#values [data-member=Value]'), /1998/);
    assert.equal(await page.getAttribute('[data-path="Form1.OrderDate.TaviText"]', 'aria-invalid'), null);
    assert.deepEqual(await auditPage(page), []);
  }));

  test('choosing Blue from the value list writes Blue', () => withSampleForm(async (page) => {
    await clickOn(page, 'Form1.Colour.Button');
    await page.waitForSelector('[data-path="PopUpValue.List1"] [role=option]');
    await page.click('[data-path="PopUpValue.List1"] [data-index="2"]');
    await settle(page);
    await page.waitForFunction(() => window.taviform.snapshot.forms.length === 1);
    assert.equal(await drawnText(page, 'Form1.Colour.TaviText'), 'Blue');
    await page.waitForFunction(() => document.querySelector('#values [data-member=DataOK]')?.textContent === 'True');
    assert.equal(await page.textContent('#values [data-member=Value]'), '"Blue"');
    assert.doesNotMatch(await page.textContent('#values [data-member=SQL_Phrase]'), /IS NULL/);
    const log = await loggedLines(page);
    assert.ok(log.includes('PopUpValue shown') && log.includes('PopUpValue closed'), log.join('\n'));
  }));

  test('picking 20 June in the date picker writes the date', () => withSampleForm(async (page) => {
    await page.evaluate(() => window.taviform.send([{ cmd: 'put', target: 'OrderDate', member: 'Text', value: '6/12/1998' }]));
    await settle(page);
    await clickOn(page, 'Form1.OrderDate.Special');
    await page.waitForSelector('[data-path="PopUpDate.CalXT1"]');
    assert.equal(await page.getAttribute('[data-path="PopUpDate.CalXT1"] [role=grid]', 'aria-label'), 'June 1998');
    assert.deepEqual(await auditPage(page), []);
    const day = await page.$$eval('[data-path^="PopUpDate.CalXT1.CdateC("]', (cells) => cells.find((cell) => cell.textContent === '20').dataset.path);
    await clickOn(page, day);
    await clickOn(page, 'PopUpDate.Command1');
    await page.waitForFunction(() => window.taviform.snapshot.forms.length === 1);
    assert.match(await drawnText(page, 'Form1.OrderDate.TaviText'), /^6\/20\/1998 /);
  }));

  test('the calculator turns 12 + 3 = into 15 and OK writes it', () => withSampleForm(async (page) => {
    await clickOn(page, 'Form1.Price.Special');
    await page.waitForSelector('[data-path="Calculator.Combo1"]');
    assert.equal(await page.getAttribute('[data-path="Calculator"]', 'aria-modal'), 'true');
    assert.deepEqual(await auditPage(page), []);
    for (const key of ['ButVal(1)', 'ButVal(2)', 'Act(0)', 'ButVal(3)', 'Act(4)']) await clickOn(page, `Calculator.${key}`);
    assert.equal(await drawnText(page, 'Calculator.Combo1'), '15');
    await clickOn(page, 'Calculator.Command1');
    await page.waitForFunction(() => window.taviform.snapshot.forms.length === 1);
    assert.equal(await drawnText(page, 'Form1.Price.TaviText'), '15');
  }));

  test('after a reload the page shows the modal window the host waits in, and it still answers', () => withSampleForm(async (page) => {
    await clickOn(page, 'Form1.Price.Special');
    await clickOn(page, 'Calculator.ButVal(1)');
    const shown = await drawnText(page, 'Calculator.Combo1');
    await page.reload();
    await page.waitForSelector('[data-path="Calculator.Combo1"]');
    await settle(page);
    assert.equal(await page.getAttribute('[data-path="Calculator"]', 'aria-modal'), 'true');
    assert.equal(await drawnText(page, 'Calculator.Combo1'), shown);
    await clickOn(page, 'Calculator.ButVal(2)');
    assert.equal(await drawnText(page, 'Calculator.Combo1'), `${shown}2`);
    await clickOn(page, 'Calculator.Command1');
    await page.waitForFunction(() => window.taviform.snapshot.forms.length === 1);
    assert.equal(Number(await drawnText(page, 'Form1.Price.TaviText')), 12);

    await clickOn(page, 'Form1.Quantity.TaviText');
    await page.keyboard.press('.');
    await page.waitForSelector('dialog.tf-box');
    await page.reload();
    await page.waitForSelector('dialog.tf-box');
    assert.equal(await page.textContent('dialog .tf-box-title'), 'Data Entry Invalid');
    assert.ok(await page.evaluate(() => document.activeElement.closest('dialog.tf-box') !== null), 'the box has the keyboard');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog.tf-box') && window.taviform.snapshot.dialogs.length === 0);
  }));

  // The calendar's focus cell as the page last drew it.
  const focusCell = (page) => page.evaluate(() => {
    const find = (widget) => widget.path === 'PopUpDate.CalXT1' ? widget : (widget.widgets || []).map(find).find(Boolean);
    const calendar = window.taviform.snapshot.forms.map(find).find(Boolean);
    const ring = document.querySelector('.tf-focus-ring');
    return { cell: calendar.focus_cell, drawn: ring ? ring.dataset.path : null };
  });

  test('by keyboard alone the date picker opens on Alt+Down and arrows and Enter pick the day', () => withSampleForm(async (page) => {
    await page.evaluate(() => window.taviform.send([{ cmd: 'put', target: 'OrderDate', member: 'Text', value: '6/12/1998' }]));
    await settle(page);
    await clickOn(page, 'Form1.OrderDate.TaviText');
    await page.keyboard.press('Alt+ArrowDown');
    await page.waitForSelector('[data-path="PopUpDate.CalXT1"]');
    await settle(page);
    assert.deepEqual(await focusCell(page), { cell: 'PopUpDate.CalXT1.CdateC(18)', drawn: 'PopUpDate.CalXT1.CdateC(18)' });
    for (const key of ['ArrowRight', 'ArrowDown', 'PageDown']) {
      await page.keyboard.press(key);
      await settle(page);
    }
    assert.equal(await page.getAttribute('[data-path="PopUpDate.CalXT1"] [role=grid]', 'aria-label'), 'July 1998');
    const ring = await focusCell(page);
    assert.equal(ring.drawn, ring.cell);
    assert.equal(await drawnText(page, ring.cell), '20');
    await page.keyboard.press('Enter');  // with the time frame Enter is OK
    await page.waitForFunction(() => window.taviform.snapshot.forms.length === 1);
    assert.match(await drawnText(page, 'Form1.OrderDate.TaviText'), /^7\/20\/1998 9:00/);
  }));

  test('by keyboard alone the value list opens on Alt+Down and a key that selects an item writes it and closes', () => withSampleForm(async (page) => {
    await clickOn(page, 'Form1.Colour.TaviText');
    const open = async () => {
      await page.keyboard.press('Alt+ArrowDown');
      await page.waitForSelector('[data-path="PopUpValue.List1"] [role=option]');
      await settle(page);
      return page.$$eval('[data-path="PopUpValue.List1"] [aria-selected=true]', (options) => options.map((option) => option.textContent));
    };
    const press = async (key) => {
      await page.keyboard.press(key);
      await settle(page);
      await page.waitForFunction(() => window.taviform.snapshot.forms.length === 1 && !document.querySelector('[data-path="PopUpValue"]'));
      return drawnText(page, 'Form1.Colour.TaviText');
    };
    assert.deepEqual(await open(), []);
    assert.equal(await press('ArrowDown'), 'Red', 'from no selection Down chooses the first item');
    for (const [key, written] of [['ArrowDown', 'Green'], ['End', 'Blue'], ['ArrowUp', 'Green'], ['r', 'Red']]) {
      await open();
      assert.equal(await press(key), written, key);
    }
    await page.waitForFunction(() => document.querySelector('#values [data-member=DataOK]')?.textContent === 'True');
    assert.equal(await page.textContent('#values [data-member=Value]'), '"Red"');
    assert.deepEqual(await open(), ['Red']);
    assert.equal(await press('Escape'), 'Red', 'Escape writes nothing');
    const log = await loggedLines(page);
    assert.equal(log.filter((line) => line === 'PopUpValue closed').length, 6, log.join('\n'));
  }));

  test('by keyboard alone F4 opens the calculator and 5 * 2 Enter shows 10', () => withSampleForm(async (page) => {
    await clickOn(page, 'Form1.Price.TaviText');
    await page.keyboard.press('F4');
    await page.waitForSelector('[data-path="Calculator.Combo1"]');
    await settle(page);
    for (const key of ['5', '*', '2', 'Enter']) {
      await page.keyboard.press(key);
      await settle(page);
    }
    assert.equal(await drawnText(page, 'Calculator.Combo1'), '10');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.taviform.snapshot.forms.length === 1);
    assert.notEqual(await drawnText(page, 'Form1.Price.TaviText'), '10', 'Escape is Cancel');
  }));

  test('Escape and a click outside close the date button\'s menu without a choice', () => withSampleForm(async (page) => {
    const visibleDate = () => page.evaluate(async () => {
      const [lines] = await window.taviform.send([{ cmd: 'get', target: 'Calendar1', member: 'VisibleDate' }]);
      return lines.at(-1).ok.v;
    });
    const before = await visibleDate();
    const closeWith = [
      async () => page.keyboard.press('Escape'),
      async () => {
        const screen = await (await page.$('#screen')).boundingBox();
        await page.mouse.click(Math.floor(screen.x + screen.width - 5), Math.floor(screen.y + screen.height - 5));
      },
    ];
    for (const close of closeWith) {
      await clickOn(page, 'Form1.Calendar1.Command2');
      await page.waitForSelector('.tf-menu [role=menuitem]');
      await close();
      await settle(page);
      await page.waitForFunction(() => window.taviform.snapshot.menu === null && !document.querySelector('.tf-menu'));
      // The calendar's missing value members report their errors there as well; only the menu's are wrong.
      assert.doesNotMatch(await page.textContent('#status'), /Error 100[15]|dismiss/);
    }
    assert.equal(await visibleDate(), before);
  }));

  test('a saved form opens again with the same controls', () => withSampleForm(async (page, folder) => {
    const names = () => page.evaluate(() => window.taviform.snapshot.forms[0].widgets.map((widget) => `${widget.name}@${widget.left},${widget.top}`).sort());
    const before = await names();
    await page.fill('#form-file', 'sample.form');
    await page.click('#save');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Saved sample.form');
    const saved = JSON.parse(readFileSync(path.join(folder, 'sample.form'), 'utf8'));
    assert.equal(saved.form.controls.length + saved.form.labels.length, before.length);
    await page.click('#mode');
    await page.waitForSelector('body.design');
    await clickOn(page, 'Form1.Calendar1');
    await page.keyboard.press('Delete');
    await settle(page);
    assert.equal((await names()).length, before.length - 1);
    await page.click('#open');
    // The deletion is unsaved work: the page asks before the file replaces it.
    await page.click('dialog[role=alertdialog] button:has-text("Don\'t save")');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Opened sample.form');
    await settle(page);
    assert.deepEqual(await names(), before);
  }));

  test('a new entry box from the toolbox is a Text box that takes letters; a full form says so', () => withSampleForm(async (page) => {
    await page.click('#mode');
    await page.waitForSelector('body.design');
    // The sample form has room for a calendar clear of every control, but not for two.
    const overlapping = (name) => page.evaluate((wanted) => {
      const widgets = window.taviform.hostForm().widgets;
      const added = widgets.find((widget) => widget.name === wanted);
      const meets = (a, b) => a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
      return widgets.filter((widget) => widget !== added && meets(widget, added)).map((widget) => widget.name);
    }, name);
    await page.click('#toolbox button:has-text("Add TCalXT")');
    await settle(page);
    assert.deepEqual(await overlapping('TCalXT1'), []);
    assert.equal(await page.textContent('#status'), '');
    await page.click('#toolbox button:has-text("Add TCalXT")');
    await settle(page);
    assert.notDeepEqual(await overlapping('TCalXT2'), []);
    assert.match(await page.textContent('#status'), /no free room for TCalXT2/);
    for (let i = 0; i < 2; ++i) await page.keyboard.press('Control+z');
    await settle(page);
    await page.click('#toolbox button:has-text("Add TaviText")');
    await settle(page);
    assert.deepEqual(await overlapping('TaviText1'), []);
    await page.click('#mode');
    await page.waitForSelector('body:not(.design)');
    await clickOn(page, 'Form1.TaviText1.TaviText');
    for (const key of 'abc') await page.keyboard.press(key);
    await settle(page);
    assert.equal(await drawnText(page, 'Form1.TaviText1.TaviText'), 'abc');
  }));

  test('when the server is gone the page says so and what was typed is named, not lost silently', () => withSampleForm(async (page, folder, server) => {
    await clickOn(page, 'Form1.Number.TaviText');
    const ended = new Promise((resolve) => server.child.on('exit', resolve));
    server.child.kill('SIGTERM');
    await ended;
    await page.keyboard.press('7');
    // The socket's end may say the server is gone before the key's own batch fails and names it.
    await page.waitForFunction(() => document.body.classList.contains('server-gone')
      && document.querySelector('#status').textContent.includes('Not sent'));
    assert.match(await page.textContent('#status'), /server is not answering.*Not sent: “7”/);
  }));

  test('no page of the property pages has a frame caption drawn over its fields', () => withSampleForm(async (page) => {
    await page.click('#mode');
    await page.waitForSelector('body.design');
    await clickOn(page, 'Form1.Price');
    await page.click('#pages-open');
    await settle(page);
    const tabs = await page.$$eval('[data-path^="PropertyPages.Tab("]', (elements) => elements.map((element) => element.dataset.path));
    assert.deepEqual(tabs.length, 4);
    for (const tab of tabs) {
      await clickOn(page, tab);
      const covered = await page.evaluate(() => {
        const area = document.querySelector('[data-path="PropertyPages.PageArea"]');
        const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        const captions = [...area.querySelectorAll('.tf-frame-caption')].filter((caption) => caption.checkVisibility());
        const fields = [...area.querySelectorAll('.tf-Label, .tf-ComboBox, .tf-TextBox, .tf-CheckBox')].filter((field) => field.checkVisibility());
        return captions.flatMap((caption) => fields.filter((field) => meets(caption.getBoundingClientRect(), field.getBoundingClientRect()))
          .map((field) => `${caption.textContent} over ${field.dataset.path}`));
      });
      assert.deepEqual(covered, [], tab);
    }
  }));

  test('the property browser offers the texts of the property pages\' own lists, which their captions name', () => withSampleForm(async (page) => {
    await page.click('#mode');
    await page.waitForSelector('body.design');
    await clickOn(page, 'Form1.Price');
    await page.waitForSelector('#prop-On_Entry');
    const offered = (property) => page.$$eval(`#prop-${property} option`, (options) => options.map((option) => option.textContent));
    // The list's items are indexed properties, no one value to edit.
    assert.equal(await page.$$eval('#prop-List, #prop-ItemData', (fields) => fields.length), 0);
    await page.click('#pages-open');
    await settle(page);
    const pages = [['Behaviour', 'PropertyPages.Tab(0)', ['Button_Style', 'On_Entry']], ['Validation', 'PropertyPages.Tab(1)', ['Data_Type']]];
    for (const [name, tab, properties] of pages) {
      await clickOn(page, tab);
      // Each list is named by its caption label on the page, not by its field's name.
      const captions = await page.$$eval(`[data-path^="PropertyPages.PageArea.${name}."][role=combobox]`, (lists) =>
        lists.map((list) => list.getAttribute('aria-labelledby')?.split(' ').map((id) => document.getElementById(id).textContent).join(' ')));
      assert.deepEqual(captions, name === 'Behaviour' ? ['Button Style:', 'On_Entry:'] : ['Data_Type:'], name);
      for (const property of properties) {
        const items = await page.evaluate((path) => {
          const find = (widget) => widget.path === path ? widget : (widget.widgets || []).map(find).find(Boolean);
          return window.taviform.snapshot.forms.map(find).find(Boolean).items.map((item) => item.text);
        }, `PropertyPages.PageArea.${name}.txt${property}`);
        assert.ok(items.length > 2, property);
        assert.deepEqual(await offered(property), items, property);
      }
    }
  }));

  test('in design mode, applying "8=Date" on the Validation page shows the calendar picture', () => withSampleForm(async (page) => {
    const picture = (path) => page.evaluate((wanted) => window.taviform.renderer.element(wanted).querySelector('canvas')?.toDataURL(), path);
    const calendarPicture = await picture('Form1.OrderDate.Special');
    assert.notEqual(await picture('Form1.Price.Special'), calendarPicture);
    await page.click('#mode');
    await page.waitForSelector('body.design');
    await clickOn(page, 'Form1.Price');
    await page.click('#pages-open');
    await settle(page);
    await clickOn(page, 'PropertyPages.Tab(1)');
    await clickOn(page, 'PropertyPages.PageArea.Validation.txtData_Type');
    const dateItem = await page.$$eval('[data-path="PropertyPages.PageArea.Validation.txtData_Type"] [role=option]',
      (options) => options.find((option) => option.textContent === '8=Date').dataset.index);
    assert.deepEqual(await auditPage(page), []);
    await page.click(`[data-path="PropertyPages.PageArea.Validation.txtData_Type"] [data-index="${dateItem}"]`);
    await settle(page);
    await page.click('#pages-apply');
    await settle(page);
    assert.equal(await picture('Form1.Price.Special'), calendarPicture);
  }));
  test('a person selects by keys and by a drag, copies, pastes, undoes, composes and uses an access key', () => withSampleForm(async (page) => {
    const box = (path) => page.evaluate((wanted) => {
      const node = window.taviform.renderer.widget(wanted);
      const element = window.taviform.renderer.element(wanted);
      return { text: node.text, selected: element.querySelector('.tf-selection').textContent, caretFirst: element.querySelector('.tf-line').firstChild?.className === 'tf-caret' || element.querySelector('.tf-caret').nextSibling?.className === 'tf-selection' };
    }, path);
    const press = async (keys) => { await page.keyboard.press(keys); await settle(page); };
    // Shift+Home selects what was typed, drawn as the selection with the caret before it.
    await clickOn(page, 'Form1.Number.TaviText');
    await page.keyboard.type('12345');
    await settle(page);
    await press('Shift+Home');
    assert.deepEqual(await box('Form1.Number.TaviText'), { text: '12345', selected: '12345', caretFirst: true });
    await press('Control+c');
    await clickOn(page, 'Form1.Double.TaviText');
    await press('Control+v');
    assert.equal((await box('Form1.Double.TaviText')).text, '12345');
    await press('Control+z');
    assert.equal((await box('Form1.Double.TaviText')).text, '');
    // A drag over "234" in the first box selects it; the copy reaches the second box.
    await clickOn(page, 'Form1.Number.TaviText');
    await press('End');
    const points = await page.evaluate(() => {
      const line = window.taviform.renderer.element('Form1.Number.TaviText').querySelector('.tf-line');
      const text = [...line.childNodes].find((node) => node.nodeType === Node.TEXT_NODE && node.length > 0);
      const at = (offset) => {
        const range = document.createRange();
        range.setStart(text, offset);
        range.setEnd(text, offset);
        const rect = range.getBoundingClientRect();
        return { x: rect.left + 1, y: rect.top + rect.height / 2 };
      };
      return [at(1), at(4)];
    });
    await page.mouse.move(points[0].x, points[0].y);
    await page.mouse.down();
    await page.mouse.move(points[1].x, points[1].y);
    await page.mouse.up();
    await settle(page);
    assert.equal((await box('Form1.Number.TaviText')).selected, '234');
    await press('Control+c');
    await clickOn(page, 'Form1.Double.TaviText');
    await press('Control+v');
    assert.equal((await box('Form1.Double.TaviText')).text, '234');
    // Ctrl+A is the box's, not the page's.
    await press('Control+a');
    assert.equal((await box('Form1.Double.TaviText')).selected, '234');
    assert.equal(await page.evaluate(() => window.getSelection().toString()), '');
    // An input method's composition reaches the box as the text it ends with, not as its steps;
    // in a number box the key filter refuses it, and the box shows its own text again.
    const compose = async (steps) => {
      const session = await page.context().newCDPSession(page);
      for (const text of steps) await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
      await session.send('Input.insertText', { text: steps.at(-1) });
      await session.detach();
      await settle(page);
    };
    await clickOn(page, 'Form1.Colour.TaviText');
    await compose(['k', 'ka', 'kan', '漢字']);
    assert.equal((await box('Form1.Colour.TaviText')).text, '漢字');
    await clickOn(page, 'Form1.Double.TaviText');
    await compose(['ni', '二']);
    assert.deepEqual(await page.evaluate(() => [window.taviform.renderer.widget('Form1.Double.TaviText').text,
      window.taviform.renderer.element('Form1.Double.TaviText').textContent]), ['234', '234']);
    // Alt with a caption's underlined letter moves the focus to its box.
    await press('Alt+q');
    assert.equal(await page.evaluate(() => window.taviform.snapshot.focus), 'Form1.Quantity.TaviText');
    assert.deepEqual(await auditPage(page), []);
  }));
});
