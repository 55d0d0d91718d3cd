// The display page: draws the host's screen, sends the person's input and keeps the panes current.
import { Api, CommandQueue, ReplacedError } from './api.js';
import { ask } from './ask.js';
import { Designer } from './design.js';
import { DesignMenu } from './design_menu.js';
import { History } from './history.js';
import { RunInput } from './input.js';
import { Overlays } from './overlays.js';
import { EventLog, ValuesPane, VALUE_MEMBERS } from './panes.js';
import { LABEL_CLASS, PropertyBrowser } from './properties.js';
import { fontOf } from './values.js';
import { Renderer } from './render.js';

const $ = (id) => document.getElementById(id);

// The commands that change the form being designed (so that it has unsaved changes).
const CHANGING = new Set(['put', 'putref', 'create', 'label', 'delete', 'apply', 'ok']);

// A box's states for assistive technology: its rules accept its text, it must be filled.
const STATES = new Set(['DataOK', 'Required']);

// Members that are no settings of their own: values of the moment, list entries, selections.
const NOT_SAVED = new Set(['Value', 'SelStart', 'SelLength', 'SelText', 'ListIndex', 'List', 'ItemData', 'DataOK', 'SQL_Value', 'SQL_Phrase', 'Text']);

class App {
  constructor(token) {
    this.api = new Api(token);
    this.api.onReplaced = () => this.showReplaced();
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
      onFailure: (error, lost) => this.serverFailed(error, lost),
    });
    this.overlays = new Overlays(this.screen, document.body, (command) => this.send([command]));
    this.log = new EventLog($('log'), $('log-clear'));
    this.values = new ValuesPane($('values-title'), $('values'));
    this.browser = new PropertyBrowser($('properties-title'), $('properties'), $('property-help'), this);
    this.input = new RunInput(this.screen, this);
    this.history = new History((commands) => this.act(commands).then(() => this.selectionChanged(this.selected)), () => this.showHistory());
    this.designer = new Designer(this.screen, this, $('selection-frame'));
    this.designMenu = new DesignMenu(this.screen, this.designCommands());
    this.isDirty = false;
    this.unsent = '';
    this.wireToolbar();
    this.wireDesignTools();
    this.wireRegions();
    this.wireShortcuts();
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

  // The log shows every happening; the values pane follows the events and notifications of its
  // control as they come, and the states of the boxes follow the values their notifications carry.
  lines(lines) {
    this.log.add(lines);
    let isStateChanged = false;
    for (const line of lines) {
      if (('event' in line || 'changed' in line) && line.source) this.changed.add(line.source);
      if (STATES.has(line.changed) && line.source && line.value) isStateChanged = this.setState(line.source, line.changed, line.value.v) || isStateChanged;
    }
    if (isStateChanged) this.showStates();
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
  }

  // Whether each box's rules accept its text and whether it is required, for assistive
  // technology: read once for the boxes of a form, then kept by their notifications.
  async readStates(names) {
    const boxes = names.filter((name) => this.classOf(name)?.properties.some((property) => property.name === 'DataOK'));
    if (!boxes.length) return;
    const members = [...STATES];
    const answers = await this.send(boxes.flatMap((name) => members.map((member) => ({ cmd: 'get', target: name, member }))));
    boxes.forEach((name, i) => members.forEach((member, j) => this.setState(name, member, answers[i * members.length + j]?.at(-1)?.ok?.v)));
    this.showStates();
  }

  // False when the state was so already.
  setState(name, member, value) {
    const state = this.renderer.controlStates.get(name) ?? {};
    if (state[member] === value) return false;
    this.renderer.controlStates.set(name, { ...state, [member]: value });
    return true;
  }

  showStates() {
    if (this.snapshot) for (const form of this.snapshot.forms) this.renderer.nameControls(form);
  }

  // Sends what the person asked for and says in the status line when the host refused it.
  async act(commands) {
    if (commands.some((command) => CHANGING.has(command.cmd))) this.isDirty = true;
    const answers = await this.send(commands);
    const failure = answers.map((lines) => lines?.at(-1)?.error).find(Boolean);
    if (failure) this.status(failure.description || `Error ${failure.number}`);
    return answers;
  }

  draw(snapshot) {
    this.snapshot = snapshot;
    this.unsent = '';
    document.body.classList.remove('server-gone');
    const stats = this.renderer.render(snapshot);
    if (stats.created.length || stats.updated.length || stats.removed.length) this.lastChange = stats;
    this.overlays.render(snapshot, this.renderer.view);
    this.showFormsExtent(snapshot);
    this.designer.drawFrame();
    this.followFocus(snapshot);
    this.followSelection(snapshot);
  }

  // Where the lowest form ends: a narrow window shows the screen down to there, not the empty
  // screen below, so that the panes follow the form.
  showFormsExtent(snapshot) {
    const view = this.renderer.view;
    const bottom = Math.max(0, ...snapshot.forms.filter((form) => form.visible).map((form) => view.y(form.top + form.height)));
    this.screen.parentElement.style.setProperty('--forms-bottom', `${Math.ceil(bottom)}px`);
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
    if (control?.kind === 'Label') return LABEL_CLASS;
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

  // A request that did not reach the server: say so plainly, with all the person typed that is
  // lost since the last answer (a later failure, such as the page's own redraw, keeps naming it).
  serverFailed(error, lost) {
    this.unsent += lost.filter((command) => command.cmd === 'type').map((command) => command.text).join('');
    if (error instanceof ReplacedError) {
      this.showReplaced();
      return;
    }
    const isGone = error instanceof TypeError;
    const what = isGone ? 'The Taviform server is not answering (it stopped, or the connection is lost)' : `The server refused a request: ${error.message}`;
    this.status(this.unsent ? `${what}. Not sent: “${this.unsent}”.` : `${what}.`);
    document.body.classList.toggle('server-gone', isGone);
  }

  // Says something to assistive technology without moving the focus.
  announce(text) {
    $('announce').textContent = text;
  }

  // The commands that make the controls again as they are now: the control with its place and
  // data field, then its settings (the text last, after the type that reads it), or the label.
  async recreation(names) {
    const groups = [];
    for (const name of names) {
      const control = this.hostForm()?.widgets.find((widget) => widget.name === name);
      if (!control) continue;
      const place = { left: control.left, top: control.top, width: control.width, height: control.height };
      if (control.kind === 'Label') {
        groups.push([{ cmd: 'label', name, caption: control.caption, ...place }]);
        continue;
      }
      const classInfo = this.classOf(name);
      const settings = (classInfo?.properties || []).filter((property) => !property.readonly && !property.hidden && !NOT_SAVED.has(property.name));
      const members = ['DataField', ...settings.map((property) => property.name), 'Text'];
      const answers = await this.send(members.map((member) => ({ cmd: 'get', target: name, member })));
      const value = (i) => answers[i]?.at(-1)?.ok;
      const group = [{ cmd: 'create', progid: classInfo?.progid, name, ...place, datafield: value(0)?.v ?? '' }];
      members.slice(1).forEach((member, i) => {
        const current = value(i + 1);
        if (current === undefined || current === null) return;
        const isFont = settings[i]?.type === 'Font';
        group.push({ cmd: isFont ? 'putref' : 'put', target: name, member, value: isFont ? fontOf(current) : current });
      });
      groups.push(group);
    }
    return groups;
  }

  showHistory() {
    $('undo').disabled = !this.history.canUndo;
    $('redo').disabled = !this.history.canRedo;
  }

  async undo() {
    const what = await this.history.undo();
    this.announce(what ? `Undone: ${what}` : 'Nothing to undo');
  }

  async redo() {
    const what = await this.history.redo();
    this.announce(what ? `Redone: ${what}` : 'Nothing to redo');
  }

  designCommands() {
    const designer = () => this.designer;
    const hasSelection = () => this.designer.selection.length > 0;
    const hasMany = () => this.designer.selection.length > 1;
    return [
      { label: 'Cut', keys: 'Control+X', run: () => designer().cut(), enabled: hasSelection },
      { label: 'Copy', keys: 'Control+C', run: () => designer().copy(), enabled: hasSelection },
      { label: 'Paste', keys: 'Control+V', run: () => designer().paste(), enabled: () => designer().clipboard.length > 0 },
      { label: 'Duplicate', keys: 'Control+D', run: () => designer().duplicate(), enabled: hasSelection },
      { label: 'Delete', keys: 'Delete', run: () => designer().remove(designer().selection), enabled: hasSelection },
      'separator',
      { label: 'Align lefts', run: () => designer().align('left'), enabled: hasMany },
      { label: 'Align tops', run: () => designer().align('top'), enabled: hasMany },
      { label: 'Make same size', run: () => designer().align('size'), enabled: hasMany },
      'separator',
      { label: 'Undo', keys: 'Control+Z', run: () => this.undo(), enabled: () => this.history.canUndo },
      { label: 'Redo', keys: 'Control+Y', run: () => this.redo(), enabled: () => this.history.canRedo },
      'separator',
      { label: 'Property pages…', run: () => this.openPages(), enabled: () => Boolean(this.selected) && this.classOf(this.selected) !== LABEL_CLASS },
    ];
  }

  openPages() {
    if (this.selected) this.act([{ cmd: 'pages', targets: [this.selected] }]);
  }

  // The lines the host writes on its own (a timer's events) come on the socket as they are
  // written, but a pop-up closing on its timer is told only with the next command's lines: while
  // one shows, the page asks for the screen often. Without a socket it asks every second, too.
  poll() {
    const isPopUpShown = (this.snapshot?.forms.length ?? 0) > 1;
    const isDue = isPopUpShown || (!this.api.socket && this.pollCount++ % 10 === 0);
    if (isDue && !this.api.isReplaced && !this.queue.isBusy && !document.hidden) this.send([]);
    setTimeout(() => this.poll(), 100);
  }

  // Another page of this server took this one's place: it says so and waits for the person, for a
  // page that came back by itself would end another in turn.
  showReplaced() {
    const what = 'This page was closed because the form was opened in a newer page';
    this.status(this.unsent ? `${what}. Not sent: “${this.unsent}”.` : `${what}. Reconnect to use it here.`);
    document.body.classList.add('replaced');
    $('reconnect').hidden = false;
  }

  async reconnect() {
    $('reconnect').disabled = true;
    const isOpen = await this.api.reconnect();
    $('reconnect').disabled = false;
    if (!isOpen) {
      this.status('The Taviform server is not answering (it stopped, or the connection is lost).');
      return;
    }
    $('reconnect').hidden = true;
    document.body.classList.remove('replaced');
    this.unsent = '';
    this.status('Reconnected');
    $('screen').focus();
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

  // The toolbox offers the module's controls and the toolkit's caption label.
  showToolbox() {
    const toolbox = $('toolbox');
    toolbox.replaceChildren();
    const entries = [...this.typeinfo.classes.filter((item) => item.control), { name: 'Label', isLabel: true, help: LABEL_CLASS.help }];
    for (const entry of entries) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = entry.isLabel ? 'Add caption label' : `Add ${entry.name}`;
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

  // Opening asks first when the form has unsaved changes, and saving over another form file
  // asks before replacing it; a name the server refuses is not offered again.
  async fileCommand(cmd) {
    const path = $('form-file').value.trim();
    if (!path) {
      this.status('Enter a form file name first');
      $('form-file').focus();
      return;
    }
    if (cmd === 'open' && this.isDirty) {
      const choice = await ask('Save changes?', `The form has changes that are not saved. Save them before opening ${path}?`, ['Save', "Don't save", 'Cancel']);
      if (choice === 'Cancel' || choice === null) return;
      if (choice === 'Save' && !(await this.saveAs(this.currentFile || path))) return;
    }
    if (cmd === 'save' && path !== this.currentFile && this.session.files.includes(path)) {
      const choice = await ask('Replace the file?', `${path} already exists. Replace it with this form?`, ['Replace', 'Cancel'], 'Cancel');
      if (choice !== 'Replace') return;
    }
    if (cmd === 'save') {
      await this.saveAs(path);
      return;
    }
    const [lines] = await this.act([{ cmd, path }]);
    if (lines?.at(-1)?.ok === undefined) return;
    this.status(`Opened ${path}`);
    this.currentFile = path;
    this.isDirty = false;
    this.designer.select(null);
    this.history.clear();
    this.readStates(this.controlNames());
  }

  async saveAs(path) {
    const [lines] = await this.act([{ cmd: 'save', path }]);
    if (lines?.at(-1)?.ok === undefined) return false;
    this.status(`Saved ${path}`);
    this.currentFile = path;
    this.isDirty = false;
    if (!this.session.files.includes(path)) {
      this.session.files.push(path);
      this.showFiles();
    }
    return true;
  }

  wireToolbar() {
    $('reconnect').addEventListener('click', () => this.reconnect());
    $('mode').addEventListener('click', () => this.setMode(!this.isRunMode()));
    $('save').addEventListener('click', () => this.fileCommand('save'));
    $('open').addEventListener('click', () => this.fileCommand('open'));
    $('pages-open').addEventListener('click', () => this.openPages());
    for (const cmd of ['apply', 'ok', 'cancel'])
      $(`pages-${cmd}`).addEventListener('click', () => this.act([{ cmd }]).then(() => this.selectionChanged(this.selected)));
    $('form-file').addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      // The key is spent here: a question it raises takes the focus, and must not get it too.
      event.preventDefault();
      this.fileCommand('open');
    });
  }

  wireDesignTools() {
    $('undo').addEventListener('click', () => this.undo());
    $('redo').addEventListener('click', () => this.redo());
    $('grid').addEventListener('change', () => {
      this.designer.isGridShown = $('grid').checked;
      this.designer.drawFrame();
    });
    $('property-order').addEventListener('change', () => this.browser.setOrder($('property-order').value));
    for (const [id, how] of [['align-left', 'left'], ['align-top', 'top'], ['same-size', 'size']])
      $(id).addEventListener('click', () => this.designer.align(how));
    this.showHistory();
  }

  // The usual shortcuts, wherever the focus is on the page: Ctrl+S saves, Ctrl+O opens; in design
  // mode Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) undo and redo, except inside a text field.
  wireShortcuts() {
    document.addEventListener('keydown', (event) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey || document.querySelector('dialog[open]')) return;
      const key = event.key.toLowerCase();
      const isTextField = event.target instanceof HTMLInputElement && event.target.type === 'text';
      if (key === 's') this.fileCommand('save');
      else if (key === 'o') $('form-file').value.trim() ? this.fileCommand('open') : $('form-file').focus();
      else if (!this.isRunMode() && !isTextField && !this.keysGoToHost() && key === 'z') event.shiftKey ? this.redo() : this.undo();
      else if (!this.isRunMode() && !isTextField && !this.keysGoToHost() && key === 'y') this.redo();
      else return;
      event.preventDefault();
      event.stopPropagation();
    });
  }

  // F6 moves the keyboard between the regions of the page: toolbar, form, panes.
  wireRegions() {
    const regions = ['toolbar', 'screen', 'panes'].map($);
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'F6') return;
      event.preventDefault();
      const at = regions.findIndex((region) => region.contains(document.activeElement));
      const next = regions[(at + (event.shiftKey ? -1 : 1) + regions.length) % regions.length];
      const stops = [...next.querySelectorAll('button, input, select, [tabindex]')].filter((element) => element.checkVisibility() && !element.disabled);
      const first = next === this.screen ? next : stops[0];
      (first || next).focus();
    });
  }
}

const token = document.querySelector('meta[name="taviform-token"]')?.content ?? '';
const app = new App(token);
window.taviform = app;
app.start();
