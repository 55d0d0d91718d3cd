// The page for people who use the keyboard, assistive technology, a large zoom or a narrow
// window: an accessibility audit of every state the tests reach, the regions and boxes by
// keyboard, and a layout that reflows.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { auditPage, launch, MockHost, openPage, screenshotPath, waitForCommand } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const TYPEINFO = {
  classes: [
    { name: 'TaviText', progid: 'Taviform.TaviText', control: true, help: 'A typed, validating entry box',
      properties: [
        { name: 'Data_Type', type: 'I2', help: 'The type of the data' },
        { name: 'BackColor', type: 'OLE_COLOR', help: 'The background colour' },
        { name: 'Font', type: 'Font', help: 'The font' },
        { name: 'Required', type: 'BOOL', help: 'Whether the box must be filled' },
      ] },
    { name: 'TCalXT', progid: 'Taviform.TCalXT', control: true, help: 'A month calendar',
      properties: [{ name: 'SelDate', type: 'DATE', help: 'The selected date' }] },
  ],
};

test('axe-core finds no violations in run mode, in each pop-up and box, and in design mode', async () => {
  for (const scene of ['form', 'popup_value', 'menu', 'message_box', 'input_box']) {
    const page = await openPage(browser, new MockHost(scene));
    assert.deepEqual(await auditPage(page), [], scene);
    await page.close();
  }
  const host = new MockHost('form');
  host.typeinfo = TYPEINFO;
  host.on({ cmd: 'get', target: 'TaviText1', member: 'BackColor' }, () => ({ answer: { ok: { vt: 'I4', v: -2147483643 } } }));
  host.on({ cmd: 'get', target: 'TaviText1', member: 'Font' }, () => ({ answer: { ok: { vt: 'DISPATCH', v: { Name: 'Arial', Size: 10, Bold: true } } } }));
  const page = await openPage(browser, host);
  await page.click('#mode');
  await waitForCommand(page, host, { cmd: 'mode', run: false });
  await page.click('#w-Form1_TaviText1_TaviText');
  await page.waitForSelector('#prop-Font');
  assert.deepEqual(await auditPage(page), [], 'design mode');
  assert.equal(await page.inputValue('#prop-BackColor'), String(0x80000005));
  assert.equal(await page.inputValue('#prop-Font'), 'Arial');
  await page.focus('#screen');
  await page.keyboard.press('Shift+F10');
  await page.waitForSelector('.tf-design-menu');
  assert.deepEqual(await auditPage(page), [], 'design menu');
  await page.close();
});

test('F6 reaches the panes from the form in run mode; the box keeps the keyboard and takes Escape', async () => {
  const page = await openPage(browser, new MockHost('form'));
  await page.focus('#screen');
  await page.keyboard.press('F6');
  assert.equal(await page.evaluate(() => document.getElementById('panes').contains(document.activeElement)), true);
  await page.keyboard.press('Shift+F6');
  assert.equal(await page.evaluate(() => document.getElementById('screen').contains(document.activeElement)), true);
  await page.close();

  const host = new MockHost('input_box');
  const boxPage = await openPage(browser, host);
  for (let i = 0; i < 4; ++i) await boxPage.keyboard.press('Tab');
  assert.equal(await boxPage.evaluate(() => document.querySelector('dialog.tf-box').contains(document.activeElement)), true);
  await boxPage.keyboard.press('Escape');
  await waitForCommand(boxPage, host, { cmd: 'answer', cancel: true });
  await boxPage.close();
});

test('Escape in a list opened on the page closes the list only', async () => {
  const host = new MockHost('form');
  const page = await openPage(browser, host);
  await page.click('#w-Form1_Frame1_Combo1');
  await page.waitForSelector('#w-Form1_Frame1_Combo1[aria-expanded=true]');
  // The open list lies above the widgets after it (its third item over the OK button).
  const top = await page.evaluate(() => {
    const item = document.querySelector('#w-Form1_Frame1_Combo1 .tf-combo-list [role=option]:nth-child(3)').getBoundingClientRect();
    return document.elementFromPoint(item.left + 3, item.top + 3).closest('.tf-combo-list') !== null;
  });
  assert.equal(top, true);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#w-Form1_Frame1_Combo1[aria-expanded=false]');
  assert.equal(host.input().some((command) => command.key === 'Escape'), false);
  await page.close();
});

test('at 200% zoom and in a 480 px window the panes move below the whole form', async () => {
  // A 1500 × 900 window at 200% zoom lays the page out in 750 × 450 CSS pixels of twice the size.
  for (const [name, width, height, scale] of [['zoom-200', 750, 450, 2], ['narrow-480', 480, 900, 1]]) {
    const page = await openPage(browser, new MockHost('form'));
    const devtools = await page.context().newCDPSession(page);
    await devtools.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: false });
    const layout = await page.evaluate(() => {
      const stage = document.querySelector('.stage').getBoundingClientRect();
      const panes = document.getElementById('panes').getBoundingClientRect();
      const stageElement = document.querySelector('.stage');
      const form = document.getElementById('w-Form1').getBoundingClientRect();
      return { panesBelow: panes.top >= stage.bottom, withinWindow: stage.right <= window.innerWidth + 1,
        scrollsToForm: stageElement.scrollWidth >= document.getElementById('w-Form1').offsetWidth,
        // The empty screen below the form is not shown: the panes follow the form.
        panesFollow: form.bottom <= stage.bottom && panes.top - form.bottom < 40 };
    });
    assert.deepEqual(layout, { panesBelow: true, withinWindow: true, scrollsToForm: true, panesFollow: true }, name);
    assert.deepEqual(await auditPage(page), [], name);
    await page.screenshot({ path: screenshotPath(name), fullPage: true });
    await page.close();
  }
});
