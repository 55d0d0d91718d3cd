// The page draws a snapshot faithfully: places, colours, pictures, fonts, states, pop-ups, menu
// and boxes, with the ARIA roles of each.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch, MockHost, openPage, scene, screenshotPath } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// Where a widget lies on the screen in pixels, computed from the snapshot alone.
function expectedBox(snapshot, path) {
  const tpp = snapshot.screen.twips_per_pixel_x;
  const walk = (widget, left, top) => {
    const x = left + widget.left;
    const y = top + widget.top;
    if (widget.path === path) return { x: x / tpp, y: y / tpp, width: widget.width / tpp, height: widget.height / tpp };
    for (const child of widget.widgets) {
      const found = walk(child, x + (widget.inner_left ?? 0), y + (widget.inner_top ?? 0));
      if (found) return found;
    }
    return null;
  };
  for (const form of snapshot.forms) {
    const found = walk(form, 0, 0);
    if (found) return found;
  }
  throw new Error(`no widget ${path}`);
}

async function drawnBox(page, path) {
  return page.evaluate((wanted) => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    const element = window.taviform.renderer.element(wanted);
    const box = element.getBoundingClientRect();
    return { x: box.left - screen.left, y: box.top - screen.top, width: box.width, height: box.height };
  }, path);
}

describe('places and sizes', () => {
  const cases = [
    { scene: 'form', path: 'Form1' },
    { scene: 'form', path: 'Form1.TaviText1' },
    { scene: 'form', path: 'Form1.TaviText1.Button' },
    { scene: 'form', path: 'Form1.TaviText1.Special' },
    { scene: 'form', path: 'Form1.Calendar1.CdateC(18)' },
    { scene: 'form', path: 'Form1.Calendar1.CdateC(41)' },
    { scene: 'form', path: 'Form1.Frame1.Combo1' },
    { scene: 'popup_value', path: 'PopUpValue' },
    { scene: 'popup_value', path: 'PopUpValue.List1' },
  ];
  for (const item of cases) {
    test(`${item.path} in ${item.scene}`, async () => {
      const host = new MockHost(item.scene);
      const page = await openPage(browser, host);
      const drawn = await drawnBox(page, item.path);
      const expected = expectedBox(host.snapshot, item.path);
      for (const side of ['x', 'y', 'width', 'height'])
        assert.ok(Math.abs(drawn[side] - expected[side]) < 0.01, `${item.path} ${side}: ${drawn[side]} != ${expected[side]}`);
      await page.close();
    });
  }

  test('a screen of another scale draws every place at that scale', async () => {
    const host = new MockHost('form');
    host.snapshot.screen.twips_per_pixel_x = 12;
    host.snapshot.screen.twips_per_pixel_y = 12;
    const page = await openPage(browser, host);
    const drawn = await drawnBox(page, 'Form1.TaviText1.Special');
    assert.deepEqual(drawn, expectedBox(host.snapshot, 'Form1.TaviText1.Special'));
    await page.close();
  });
});

test('system colours resolve through the same table as the toolkit', async () => {
  const host = new MockHost('form');
  const page = await openPage(browser, host);
  const pairs = [];
  const collect = (widget) => {
    pairs.push([widget.path, widget.back_colour, widget.back_rgb], [widget.path, widget.fore_colour, widget.fore_rgb]);
    widget.widgets.forEach(collect);
  };
  for (const name of ['form', 'popup_value', 'menu']) scene(name).forms.forEach(collect);
  // Indices past the table show as black.
  pairs.push(['unknown index', 0x80000040, 0], ['plain colour', 0x00FFFF80, 0x00FFFF80]);
  const wrong = await page.evaluate(async (list) => {
    const { resolveColour } = await import('/js/colour.js');
    return list.filter(([, colour, rgb]) => resolveColour(colour) !== rgb);
  }, pairs);
  assert.deepEqual(wrong, []);
  await page.close();
});

test('the error display, disabled cells, the selected day and an appointment day', async () => {
  const page = await openPage(browser, new MockHost('form'));
  const style = (path) => page.evaluate((wanted) => {
    const element = window.taviform.renderer.element(wanted);
    const computed = getComputedStyle(element);
    return { color: computed.color, weight: computed.fontWeight, background: computed.backgroundColor,
      disabled: element.getAttribute('aria-disabled'), selected: element.getAttribute('aria-selected'), text: element.textContent };
  }, path);
  const invalid = await style('Form1.TaviText2.TaviText');
  assert.deepEqual([invalid.color, invalid.weight, invalid.text], ['rgb(255, 0, 0)', '700', '12.5']);
  const valid = await style('Form1.TaviText1.TaviText');
  assert.deepEqual([valid.color, valid.weight], ['rgb(0, 0, 0)', '400']);
  const blank = await style('Form1.Calendar1.CdateC(0)');
  assert.deepEqual([blank.disabled, blank.text], ['true', '']);
  const first = await style('Form1.Calendar1.CdateC(7)');
  assert.deepEqual([first.disabled, first.text, first.selected], ['false', '1', 'false']);
  assert.equal((await style('Form1.Calendar1.CdateC(16)')).selected, 'true');
  assert.equal((await style('Form1.Calendar1.CdateC(18)')).background, 'rgb(128, 255, 255)');
  assert.equal((await style('Form1.Command2')).color, 'rgb(128, 128, 128)');
  await page.close();
});

test('a picture button shows its pixels, the mask colour as the button face', async () => {
  const page = await openPage(browser, new MockHost('form'));
  const pixels = await page.evaluate(() => {
    const canvas = window.taviform.renderer.element('Form1.TaviText1.Button').querySelector('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const at = (x, y) => Array.from(data.slice((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 3));
    return { size: [canvas.width, canvas.height], corner: at(0, 0), top: at(0, 1), tip: at(3, 4), beside: at(2, 4) };
  });
  assert.deepEqual(pixels, { size: [8, 6], corner: [192, 192, 192], top: [0, 0, 0], tip: [0, 0, 0], beside: [192, 192, 192] });
  await page.close();
});

test('selection and caret of the focused box', async () => {
  const page = await openPage(browser, new MockHost('form'));
  const box = await page.evaluate(() => {
    const element = window.taviform.renderer.element('Form1.TaviText1.TaviText');
    return { selected: element.querySelector('.tf-selection').textContent, caret: element.querySelectorAll('.tf-caret').length,
      other: window.taviform.renderer.element('Form1.TaviText2.TaviText').querySelectorAll('.tf-caret').length };
  });
  assert.deepEqual(box, { selected: '06', caret: 1, other: 0 });
  await page.close();
});

test('a pop-up form is drawn above the host form, where it was placed', async () => {
  const page = await openPage(browser, new MockHost('popup_value'));
  const order = await page.evaluate(() => [...document.querySelectorAll('#screen > .tf-Form')].map((form) => form.dataset.path));
  assert.deepEqual(order, ['Form1', 'PopUpValue']);
  const list = await page.evaluate(() => {
    const element = window.taviform.renderer.element('PopUpValue.List1');
    return [element.getAttribute('role'), [...element.querySelectorAll('[role=option]')].map((o) => `${o.textContent}:${o.getAttribute('aria-selected')}`)];
  });
  assert.deepEqual(list, ['listbox', ['Red:false', 'Green:true', 'Blue:false']]);
  await page.screenshot({ path: screenshotPath('popup-value') });
  await page.close();
});

test('the open menu: place, default item, disabled item, separator', async () => {
  const host = new MockHost('menu');
  const page = await openPage(browser, host);
  const menu = await page.evaluate(() => {
    const element = document.querySelector('.tf-menu');
    const screen = document.getElementById('screen').getBoundingClientRect();
    const box = element.getBoundingClientRect();
    return {
      role: element.getAttribute('role'), place: [box.left - screen.left, box.top - screen.top],
      items: [...element.children].map((item) => `${item.getAttribute('role')}:${item.textContent}:${item.getAttribute('aria-disabled') ?? ''}:${item.classList.contains('tf-menu-default')}`),
      focused: document.activeElement.dataset.item,
    };
  });
  assert.deepEqual(menu.place, [host.snapshot.menu.left / 15, host.snapshot.menu.top / 15]);
  assert.deepEqual(menu.items, ['menuitem:Go to Today:false:true', 'menuitem:Go to...:false:false', 'separator:::false',
    'menuitem:Next month:true:false', 'menuitem:Tomorrow:false:false']);
  assert.equal(menu.role, 'menu');
  assert.equal(menu.focused, 'mnugototoday');
  await page.screenshot({ path: screenshotPath('menu') });
  await page.close();
});

test('message and input boxes are modal dialogs with their titles', async () => {
  for (const [name, role, title, hasField] of [['message_box', 'alertdialog', 'Data Entry Invalid', false], ['input_box', 'dialog', 'Taviform', true]]) {
    const host = new MockHost(name);
    const page = await openPage(browser, host);
    const box = await page.evaluate(() => {
      const dialog = document.querySelector('dialog.tf-box');
      const title = document.getElementById(dialog.getAttribute('aria-labelledby'));
      return { open: dialog.open, modal: dialog.matches(':modal'), role: dialog.getAttribute('role'), title: title.textContent,
        text: dialog.querySelector('.tf-box-text').textContent, field: Boolean(dialog.querySelector('input')) };
    });
    assert.deepEqual(box, { open: true, modal: true, role, title, text: host.snapshot.dialogs[0].text, field: hasField });
    await page.screenshot({ path: screenshotPath(name.replace('_', '-')) });
    await page.close();
  }
});

test('roles and labels of the text boxes, lists, combo, check box and grid', async () => {
  const page = await openPage(browser, new MockHost('form'));
  const roles = await page.evaluate(() => {
    const element = (path) => window.taviform.renderer.element(path);
    const grid = element('Form1.Calendar1').querySelector('[role=grid]');
    const rows = [...grid.querySelectorAll(':scope > [role=row]')];
    return {
      box: [element('Form1.TaviText1.TaviText').getAttribute('role'), element('Form1.TaviText1.TaviText').getAttribute('aria-label')],
      list: element('Form1.List1').getAttribute('role'),
      combo: [element('Form1.Frame1.Combo1').getAttribute('role'), element('Form1.Frame1.Combo1').getAttribute('aria-expanded')],
      check: [element('Form1.Check1').getAttribute('role'), element('Form1.Check1').getAttribute('aria-checked'), element('Form1.Check1').getAttribute('aria-label')],
      button: element('Form1.Command1').getAttribute('aria-label'),
      grid: [grid.getAttribute('aria-label'), rows.length, rows[0].getAttribute('aria-owns').split(' ').length,
        document.getElementById(rows[3].getAttribute('aria-owns').split(' ')[4]).getAttribute('aria-label')],
    };
  });
  assert.deepEqual(roles, {
    box: ['textbox', 'TaviText1'], list: 'listbox', combo: ['combobox', 'false'],
    check: ['checkbox', 'true', 'Required'], button: 'OK', grid: ['June 1998', 7, 7, '12 June 1998'],
  });
  await page.screenshot({ path: screenshotPath('run-mode') });
  await page.close();
});

test('windowless widgets lie beneath windowed ones; a shape lets clicks through', async () => {
  const page = await openPage(browser, new MockHost('form'));
  const hit = (path, dx, dy) => page.evaluate(([wanted, x, y]) => {
    const box = window.taviform.renderer.element(wanted).getBoundingClientRect();
    return document.elementFromPoint(box.left + x, box.top + y).closest('[data-path]').dataset.path;
  }, [path, dx, dy]);
  // The weekday header starts 15 twips above the foot of the navigation buttons: the button is on top.
  assert.equal(await hit('Form1.Calendar1.Label1(0)', 10, 0.5), 'Form1.Calendar1.Command1');
  assert.equal(await hit('Form1.Calendar1.Label1(0)', 10, 5), 'Form1.Calendar1.Label1(0)');
  // Shape2 outlines the whole client area above everything, and is never hit.
  assert.equal(await hit('Form1.Check1', 20, 5), 'Form1.Check1');
  assert.equal(await hit('Form1.Calendar1.CdateC(18)', 5, 5), 'Form1.Calendar1.CdateC(18)');
  await page.close();
});

// An empty box shows its hint, grey, and names it for assistive technology; typed text replaces it.
test('an empty box shows its placeholder grey until it holds text', async () => {
  const host = new MockHost('form');
  const find = (widget, path) => widget.path === path ? widget : widget.widgets.map((child) => find(child, path)).find(Boolean);
  const box = find(host.snapshot.forms[0], 'Form1.TaviText1.TaviText');
  Object.assign(box, { text: '', sel_start: 0, sel_length: 0, placeholder: 'dd/mm/yyyy' });
  const page = await openPage(browser, host);
  const drawn = () => page.evaluate(() => {
    const element = window.taviform.renderer.element('Form1.TaviText1.TaviText');
    const hint = element.querySelector('.tf-placeholder');
    return { hint: hint?.textContent ?? null, colour: hint ? getComputedStyle(hint).color : null,
             text: getComputedStyle(element).color, aria: element.getAttribute('aria-placeholder') };
  });
  const empty = await drawn();
  assert.equal(empty.hint, 'dd/mm/yyyy');
  assert.equal(empty.aria, 'dd/mm/yyyy');
  assert.notEqual(empty.colour, empty.text, 'the hint is not drawn in the text colour');
  await page.close();

  box.text = '12/06/1998';
  const filled = await openPage(browser, host);
  const shown = await filled.evaluate(() => window.taviform.renderer.element('Form1.TaviText1.TaviText').querySelector('.tf-placeholder'));
  assert.equal(shown, null);
  await filled.close();
});
