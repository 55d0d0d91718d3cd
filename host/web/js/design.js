// Design mode: selecting, adding, moving, resizing and deleting controls, and the property browser.
import { widgetAt } from './input.js';

const GRID = 15;

export class Designer {
  // app: {snapshot, renderer, isRunMode(), isDesignTarget(node), keysGoToHost(), hostFormPath(),
  // send(commands), selectionChanged(name)}
  constructor(screen, app, frame) {
    this.screen = screen;
    this.app = app;
    this.frame = frame;
    this.selected = null;
    this.drag = null;
    screen.addEventListener('mousedown', (event) => this.app.isDesignTarget(event.target) && this.pointerDown(event));
    window.addEventListener('mousemove', (event) => this.drag && this.pointerMove(event));
    window.addEventListener('mouseup', (event) => this.drag && this.pointerUp(event));
    screen.addEventListener('keydown', (event) => this.isActive() && !this.app.keysGoToHost() && this.keyDown(event));
  }

  isActive() {
    return !this.app.isRunMode() && this.app.snapshot !== null;
  }

  // The snapshot entry of a control sited on the host form, by its name.
  control(name) {
    const form = this.app.snapshot?.forms.find((entry) => entry.path === this.app.hostFormPath());
    return form?.widgets.find((widget) => widget.name === name) ?? null;
  }

  controlOf(path) {
    const parts = path.split('.');
    return parts[0] === this.app.hostFormPath() && parts.length > 1 ? parts[1] : null;
  }

  select(name) {
    this.selected = name;
    this.drawFrame();
    this.app.selectionChanged(name);
  }

  pointerDown(event) {
    if (event.target.closest('.tf-grip')) {
      this.startDrag(event, 'size');
      return;
    }
    const widget = widgetAt(event.target);
    const name = widget ? this.controlOf(widget.path) : null;
    event.preventDefault();
    this.screen.focus();
    if (name !== this.selected) this.select(name);
    if (name) this.startDrag(event, 'move');
  }

  startDrag(event, kind) {
    const control = this.control(this.selected);
    if (!control) return;
    event.preventDefault();
    this.drag = { kind, x: event.clientX, y: event.clientY, control, dx: 0, dy: 0 };
  }

  pointerMove(event) {
    const view = this.app.renderer.view;
    this.drag.dx = Math.round(((event.clientX - this.drag.x) * view.tppX) / GRID) * GRID;
    this.drag.dy = Math.round(((event.clientY - this.drag.y) * view.tppY) / GRID) * GRID;
    this.drawFrame();
  }

  pointerUp() {
    const { kind, control, dx, dy } = this.drag;
    this.drag = null;
    if (dx === 0 && dy === 0) return;
    if (kind === 'move') this.place(control, control.left + dx, control.top + dy, control.width, control.height);
    else this.place(control, control.left, control.top, Math.max(GRID, control.width + dx), Math.max(GRID, control.height + dy));
  }

  // Moves and sizes a control through the extender's Left, Top, Width and Height.
  place(control, left, top, width, height) {
    const commands = [];
    const put = (member, now, before) => now !== before &&
      commands.push({ cmd: 'put', target: control.name, member, value: { vt: 'R4', v: now } });
    put('Left', left, control.left);
    put('Top', top, control.top);
    put('Width', width, control.width);
    put('Height', height, control.height);
    if (commands.length) this.app.send(commands).then(() => this.app.selectionChanged(this.selected));
  }

  // Arrows move the selected control a pixel, Shift with the arrows resizes it, Delete removes it;
  // Tab selects the next control.
  keyDown(event) {
    const control = this.control(this.selected);
    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }[event.key];
    if (event.key === 'Tab') this.selectNext(event.shiftKey ? -1 : 1);
    else if (control && steps) this.nudge(control, steps, event.shiftKey);
    else if (control && event.key === 'Delete') this.remove(control.name);
    else return;
    event.preventDefault();
  }

  nudge(control, [sx, sy], isResize) {
    const view = this.app.renderer.view;
    const dx = sx * view.tppX;
    const dy = sy * view.tppY;
    if (isResize) this.place(control, control.left, control.top, Math.max(GRID, control.width + dx), Math.max(GRID, control.height + dy));
    else this.place(control, control.left + dx, control.top + dy, control.width, control.height);
  }

  selectNext(step) {
    const form = this.app.snapshot.forms.find((entry) => entry.path === this.app.hostFormPath());
    const names = (form?.widgets || []).filter((widget) => widget.kind !== 'Timer').map((widget) => widget.name);
    if (!names.length) return;
    const at = names.indexOf(this.selected);
    this.select(names[(at + step + names.length) % names.length]);
  }

  remove(name) {
    this.app.send([{ cmd: 'delete', name }]).then(() => this.select(null));
  }

  // A name not yet used on the form: the class name and the first free number.
  freeName(className) {
    for (let n = 1; ; ++n) if (!this.control(`${className}${n}`)) return `${className}${n}`;
  }

  add(entry) {
    const name = this.freeName(entry.name);
    const form = this.app.snapshot?.forms.find((item) => item.path === this.app.hostFormPath());
    const count = form ? form.widgets.length : 0;
    this.app.send([{ cmd: 'create', progid: entry.progid, name, left: 120 + 120 * (count % 8), top: 120 + 120 * (count % 8) }])
      .then(() => this.select(name));
  }

  // The selection frame over the selected control, with its size grip; follows a drag.
  drawFrame() {
    // Hidden while another window (the page frame) is active: it would show through it.
    const control = this.isActive() && !this.app.keysGoToHost() ? this.control(this.selected) : null;
    const element = control && this.app.renderer.element(control.path);
    if (!element) {
      this.frame.hidden = true;
      return;
    }
    const screenBox = this.screen.getBoundingClientRect();
    const box = element.getBoundingClientRect();
    const view = this.app.renderer.view;
    const drag = this.drag || { kind: 'move', dx: 0, dy: 0 };
    const dx = drag.dx / view.tppX;
    const dy = drag.dy / view.tppY;
    const isMove = drag.kind === 'move';
    this.frame.hidden = false;
    this.frame.style.left = `${box.left - screenBox.left + (isMove ? dx : 0)}px`;
    this.frame.style.top = `${box.top - screenBox.top + (isMove ? dy : 0)}px`;
    this.frame.style.width = `${box.width + (isMove ? 0 : dx)}px`;
    this.frame.style.height = `${box.height + (isMove ? 0 : dy)}px`;
    this.frame.setAttribute('aria-label', `${control.name} selected`);
  }
}
