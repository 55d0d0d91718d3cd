// The display page: draws the host's screen, sends the person's input and keeps the panes current.
import { Api, CommandQueue } from './api.js';
import { Designer } from './design.js';
import { RunInput } from './input.js';
import { Overlays } from './overlays.js';
import { EventLog, ValuesPane, VALUE_MEMBERS } from './panes.js';
import { PropertyBrowser } from './properties.js';
import { Renderer } from './render.js';

const $ = (id) => document.getElementById(id);

class App {
  constructor(token) {
    this.api = new Api(token);
    this.snapshot = null;
    this.session = { form: null, run: true, files: [] };
    this.typeinfo = { classes: [] };
    this.selected = null;
    this.screen = $('screen');
    this.renderer = new Renderer(this.screen);
    this.lastChange = null;
    this.pollCount = 0;
    this.changed = new Set();
    this.isRefreshQueued = false;
    this.queue = new CommandQueue(this.api, {
      onLines: (lines) => this.lines(lines),
      onSnapshot: (snapshot) => this.draw(snapshot),
      onFailure: (error) => this.status(error.message),
    });
    this.overlays = new Overlays(this.screen, document.body, (command) => this.send([command]));
    this.log = new EventLog($('log'), $('log-clear'));
    this.values = new ValuesPane($('values-title'), $('values'));
    this.browser = new PropertyBrowser($('properties-title'), $('properties'), $('property-help'), this);
    this.input = new RunInput(this.screen, this);
    this.designer = new Designer(this.screen, this, $('selection-frame'));
    this.wireToolbar();
    this.wireRegions();
  }

  async start() {
    try {
      this.session = { ...this.session, ...(await this.api.get('session')) };
      this.typeinfo = await this.api.get('typeinfo');
    } catch (error) {
      this.status(error.message);
    }
    this.showMode();
    this.showToolbox();
    this.showFiles();
    await this.send([]);
    this.readStates(this.controlNames());
    this.poll();
  }

  isRunMode() { return this.session.run; }

  // In design mode the host form's controls are designed: a press there selects, moves or sizes
  // them. Other windows (the property-page frame) are used as in run mode; while a modal one
  // shows, the form being designed takes nothing.
  isDesignTarget(node) {
    if (this.isRunMode() || !this.snapshot) return false;
    const element = node instanceof Element ? node.closest('[data-path]') : null;
    const form = element ? element.dataset.path.split('.')[0] : null;
    const isModalShown = this.snapshot.forms.some((entry) => entry.modal && entry.visible);
    return (form === null || form === this.hostFormPath()) && !isModalShown;
  }

  // Keys go to the host in run mode, and in design mode while another window is active.
  keysGoToHost() {
    if (this.isRunMode()) return true;
    const active = this.snapshot?.active_form;
    return Boolean(active) && active !== this.hostFormPath();
  }

  // The form the host works on; the others are its pop-ups, boxes and page frames.
  hostFormPath() {
    return this.session.form || this.snapshot?.forms[0]?.path || null;
  }

  // Host targets name the host form's controls without the form ("TaviText1.Button") and the
  // other forms' widgets with theirs ("PopUpValue.List1").
  targetOf(path) {
    const host = this.hostFormPath();
    return host && path.startsWith(host + '.') ? path.slice(host.length + 1) : path;
  }

  screenPoint(event) {
    const box = this.screen.getBoundingClientRect();
    return { x: Math.round(event.clientX - box.left), y: Math.round(event.clientY - box.top) };
  }

  send(commands) {
    return this.queue.send(commands);
  }

  // The log shows every happening; the values pane and the states of the boxes follow the
  // events and notifications of their controls as they come.
  lines(lines) {
    this.log.add(lines);
    for (const line of lines)
      if (('event' in line || 'changed' in line) && line.source) this.changed.add(line.source);
    if (this.changed.size && !this.isRefreshQueued) {
      this.isRefreshQueued = true;
      queueMicrotask(() => this.refreshChanged());
    }
  }

  refreshChanged() {
    this.isRefreshQueued = false;
    const names = [...this.changed];
    this.changed.clear();
    if (names.includes(this.selected)) this.selectionChanged(this.selected);
    this.readStates(names);
  }

  // Whether each box is invalid (a text its rules refuse) and required, for assistive technology.
  async readStates(names) {
    const boxes = names.filter((name) => this.classOf(name)?.properties.some((property) => property.name === 'DataOK'));
    if (!boxes.length) return;
    const answers = await this.send(boxes.flatMap((name) => ['DataOK', 'Required', 'Text'].map((member) => ({ cmd: 'get', target: name, member }))));
    boxes.forEach((name, i) => {
      const [dataOk, required, text] = answers.slice(3 * i, 3 * i + 3).map((lines) => lines?.at(-1)?.ok?.v);
      this.renderer.controlStates.set(name, { invalid: dataOk === false && Boolean(text), required: required === true });
    });
    if (this.snapshot) for (const form of this.snapshot.forms) this.renderer.nameControls(form);
  }

  // Sends what the person asked for and says in the status line when the host refused it.
  async act(commands) {
    const answers = await this.send(commands);
    const failure = answers.map((lines) => lines?.at(-1)?.error).find(Boolean);
    if (failure) this.status(failure.description || `Error ${failure.number}`);
    return answers;
  }

  draw(snapshot) {
    this.snapshot = snapshot;
    const stats = this.renderer.render(snapshot);
    if (stats.created.length || stats.updated.length || stats.removed.length) this.lastChange = stats;
    this.overlays.render(snapshot, this.renderer.view);
    this.designer.drawFrame();
    this.followFocus(snapshot);
    this.followSelection(snapshot);
  }

  // The host's focus is the page's keyboard focus while the person works in the form.
  followFocus(snapshot) {
    if (!this.keysGoToHost() || snapshot.dialogs?.length || snapshot.menu) return;
    const active = document.activeElement;
    const isInForm = active === document.body || active === this.screen || this.screen.contains(active);
    if (!isInForm) return;
    const element = snapshot.focus && this.renderer.element(snapshot.focus);
    const target = element || this.screen;
    if (target !== active) {
      if (target !== this.screen) target.tabIndex = -1;
      target.focus({ preventScroll: true });
    }
  }

  // In run mode the selected control is the one holding the focus on the host form.
  followSelection(snapshot) {
    if (!this.isRunMode()) return;
    const host = this.hostFormPath();
    const parts = (snapshot.focus || '').split('.');
    const name = parts[0] === host && parts.length > 1 ? parts[1] : null;
    if (name && name !== this.selected) this.selectionChanged(name);
  }

  classOf(name) {
    const form = this.hostForm();
    const control = form?.widgets.find((widget) => widget.name === name);
    const className = control?.class;
    return this.typeinfo.classes.find((entry) => entry.name === className) ?? null;
  }

  controlNames() {
    return (this.hostForm()?.widgets || []).filter((widget) => widget.kind === 'UserControl').map((widget) => widget.name);
  }

  hostForm() {
    return this.snapshot?.forms.find((form) => form.path === this.hostFormPath()) ?? null;
  }

  async selectionChanged(name) {
    this.selected = name;
    $('pages-open').disabled = !name;
    if (!this.isRunMode()) this.browser.show(name, name ? this.classOf(name) : null);
    if (!name) {
      this.values.show(null, null);
      return;
    }
    // The control itself says whether it has these members: a calendar answers each with an error.
    const answers = await this.send(VALUE_MEMBERS.map((member) => ({ cmd: 'get', target: name, member })));
    const hasValues = answers.some((lines) => lines?.at(-1) && 'ok' in lines.at(-1));
    if (this.selected === name) this.values.show(name, hasValues ? answers : null);
  }

  status(text) {
    $('status').textContent = text;
  }

  // Pop-ups close on their own timers: while one shows, the screen is fetched often.
  poll() {
    const isPopUpShown = (this.snapshot?.forms.length ?? 0) > 1;
    if (!this.queue.isBusy && !document.hidden && (isPopUpShown || this.pollCount++ % 10 === 0)) this.send([]);
    setTimeout(() => this.poll(), 100);
  }

  showMode() {
    const isRun = this.isRunMode();
    $('mode').setAttribute('aria-pressed', String(!isRun));
    $('mode').textContent = isRun ? 'Switch to design mode' : 'Switch to run mode';
    document.body.classList.toggle('design', !isRun);
    $('design-pane').hidden = isRun;
    $('mode-name').textContent = isRun ? 'Run mode' : 'Design mode';
  }

  async setMode(isRun) {
    await this.send([{ cmd: 'mode', run: isRun }]);
    this.session.run = isRun;
    this.showMode();
    this.designer.drawFrame();
    this.selectionChanged(this.selected);
  }

  showToolbox() {
    const toolbox = $('toolbox');
    toolbox.replaceChildren();
    for (const entry of this.typeinfo.classes.filter((item) => item.control)) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `Add ${entry.name}`;
      button.title = entry.help || '';
      button.addEventListener('click', () => this.designer.add(entry));
      toolbox.append(button);
    }
  }

  showFiles() {
    const list = $('form-files');
    list.replaceChildren(...(this.session.files || []).map((file) => {
      const option = document.createElement('option');
      option.value = file;
      return option;
    }));
  }

  async fileCommand(cmd) {
    const path = $('form-file').value.trim();
    if (!path) {
      this.status('Enter a form file name first');
      return;
    }
    const [lines] = await this.send([{ cmd, path }]);
    if (lines?.at(-1)?.ok !== undefined) this.status(cmd === 'save' ? `Saved ${path}` : `Opened ${path}`);
    if (cmd === 'save' && !this.session.files.includes(path)) {
      this.session.files.push(path);
      this.showFiles();
    }
    if (cmd === 'open') this.designer.select(null);
  }

  wireToolbar() {
    $('mode').addEventListener('click', () => this.setMode(!this.isRunMode()));
    $('save').addEventListener('click', () => this.fileCommand('save'));
    $('open').addEventListener('click', () => this.fileCommand('open'));
    $('pages-open').addEventListener('click', () => this.selected && this.send([{ cmd: 'pages', targets: [this.selected] }]));
    for (const cmd of ['apply', 'ok', 'cancel'])
      $(`pages-${cmd}`).addEventListener('click', () => this.send([{ cmd }]).then(() => this.selectionChanged(this.selected)));
  }

  // F6 moves the keyboard between the regions of the page: toolbar, form, panes.
  wireRegions() {
    const regions = ['toolbar', 'screen', 'panes'].map($);
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'F6') return;
      event.preventDefault();
      const at = regions.findIndex((region) => region.contains(document.activeElement));
      const next = regions[(at + (event.shiftKey ? -1 : 1) + regions.length) % regions.length];
      const first = next === this.screen ? next : next.querySelector('button, input, select, [tabindex]');
      (first || next).focus();
    });
  }
}

const token = document.querySelector('meta[name="taviform-token"]')?.content ?? '';
const app = new App(token);
window.taviform = app;
app.start();
