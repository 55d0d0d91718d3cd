// Design mode: selecting, adding, moving, resizing, aligning, copying and deleting controls and
// caption labels, each action undoable.
import { widgetAt } from './input.js';
import { cascadePlace, clampPlace, freePlace, MIN_SIZE, snap } from './layout.js';

// The handles of the selection frame, by the edges each one moves.
const HANDLES = { nw: 'lt', n: 't', ne: 'rt', e: 'r', se: 'rb', s: 'b', sw: 'lb', w: 'l' };

export class Designer {
  // app: {snapshot, renderer, isRunMode(), isDesignTarget(node), keysGoToHost(), hostFormPath(),
  // hostForm(), send(commands), act(commands), selectionChanged(name), announce(text), status(text),
  // history, classOf(name), recreation(names)}
  constructor(screen, app, frame) {
    this.screen = screen;
    this.app = app;
    this.frame = frame;
    this.selection = [];
    this.drag = null;
    this.planned = new Map();
    this.isGridShown = true;
    this.grid = 120;
    this.clipboard = [];
    this.extraFrames = [];
    this.band = document.createElement('div');
    this.band.className = 'tf-band';
    this.band.hidden = true;
    screen.append(this.band);
    for (const [handle] of Object.entries(HANDLES)) {
      const grip = document.createElement('span');
      grip.className = `tf-grip tf-grip-${handle}`;
      grip.dataset.handle = handle;
      frame.append(grip);
    }
    screen.addEventListener('mousedown', (event) => this.app.isDesignTarget(event.target) && event.button === 0 && this.pointerDown(event));
    screen.addEventListener('contextmenu', (event) => this.app.isDesignTarget(event.target) && this.contextMenu(event));
    window.addEventListener('mousemove', (event) => this.drag && this.pointerMove(event));
    window.addEventListener('mouseup', (event) => this.drag && this.pointerUp(event));
    screen.addEventListener('keydown', (event) => this.isActive() && !this.app.keysGoToHost() && this.keyDown(event));
  }

  // The control the browser and the pages work on: the one chosen last.
  get selected() {
    return this.selection.at(-1) ?? null;
  }

  isActive() {
    return !this.app.isRunMode() && this.app.snapshot !== null;
  }

  form() {
    return this.app.hostForm();
  }

  // The snapshot entry of a control or caption label on the host form, by its name.
  control(name) {
    return this.form()?.widgets.find((widget) => widget.name === name) ?? null;
  }

  // Where a control is, or will be once the commands sent for it are done: keyboard nudges build
  // on each other even before the host's answer is drawn.
  placeOf(control) {
    const planned = this.planned.get(control.name);
    return planned ?? { left: control.left, top: control.top, width: control.width, height: control.height };
  }

  controlOf(path) {
    const parts = path.split('.');
    return parts[0] === this.app.hostFormPath() && parts.length > 1 ? parts[1] : null;
  }

  select(names) {
    const list = names === null ? [] : Array.isArray(names) ? names : [names];
    this.selection = list.filter((name, i) => list.indexOf(name) === i);
    this.drawFrame();
    const selected = this.selected;
    if (selected) this.app.announce(this.selection.length > 1 ? `${this.selection.length} controls selected, ${selected} last` : `${selected} selected`);
    this.app.selectionChanged(selected);
  }

  pointerDown(event) {
    const grip = event.target.closest('.tf-grip');
    event.preventDefault();
    this.screen.focus({ preventScroll: true });
    if (grip) {
      this.startDrag(event, HANDLES[grip.dataset.handle]);
      return;
    }
    const widget = widgetAt(event.target);
    const name = widget ? this.controlOf(widget.path) : null;
    if (!name) {
      this.startBand(event);
      return;
    }
    if (event.shiftKey || event.ctrlKey) {
      const isIn = this.selection.includes(name);
      this.select(isIn ? this.selection.filter((item) => item !== name) : [...this.selection, name]);
      return;
    }
    if (!this.selection.includes(name)) this.select(name);
    else if (name !== this.selected) this.select([...this.selection.filter((item) => item !== name), name]);
    this.startDrag(event, 'move');
  }

  startDrag(event, edges) {
    const controls = this.selection.map((name) => this.control(name)).filter(Boolean);
    if (!controls.length) return;
    this.drag = { edges, x: event.clientX, y: event.clientY, controls, dx: 0, dy: 0 };
  }

  // A press on the form's free area draws a band; the controls it touches are selected.
  startBand(event) {
    this.drag = { edges: 'band', x: event.clientX, y: event.clientY, dx: 0, dy: 0, additive: event.shiftKey };
    if (!event.shiftKey) this.select(null);
  }

  pointerMove(event) {
    const view = this.app.renderer.view;
    this.drag.dx = (event.clientX - this.drag.x) * view.tppX;
    this.drag.dy = (event.clientY - this.drag.y) * view.tppY;
    if (this.drag.edges === 'band') this.drawBand(event);
    else this.drawFrame();
  }

  pointerUp() {
    const drag = this.drag;
    this.drag = null;
    if (drag.edges === 'band') {
      this.finishBand(drag);
      this.band.hidden = true;
      return;
    }
    this.drawFrame();
    if (drag.dx === 0 && drag.dy === 0) return;
    const places = drag.controls.map((control) => [control, this.dragged(control, drag)]);
    this.place(places, drag.edges === 'move' ? 'Move' : 'Size');
  }

  // A control's place after the drag: moved or sized by the edges the drag holds, on the grid when
  // snapping, kept inside the form.
  dragged(control, drag) {
    const place = this.placeOf(control);
    const inner = this.innerSize();
    const step = this.isGridShown ? this.grid : MIN_SIZE;
    if (drag.edges === 'move') {
      const moved = {
        ...place,
        left: drag.dx ? snap(place.left + drag.dx, step) : place.left,
        top: drag.dy ? snap(place.top + drag.dy, step) : place.top,
      };
      return clampPlace(moved, inner);
    }
    let { left, top, width, height } = place;
    const right = left + width;
    const bottom = top + height;
    // Only the edges the pointer moved go to the grid.
    const isX = drag.dx !== 0;
    const isY = drag.dy !== 0;
    if (isX && drag.edges.includes('l')) left = Math.min(snap(left + drag.dx, step), right - MIN_SIZE);
    if (isY && drag.edges.includes('t')) top = Math.min(snap(top + drag.dy, step), bottom - MIN_SIZE);
    const newRight = isX && drag.edges.includes('r') ? Math.max(snap(right + drag.dx, step), left + MIN_SIZE) : right;
    const newBottom = isY && drag.edges.includes('b') ? Math.max(snap(bottom + drag.dy, step), top + MIN_SIZE) : bottom;
    left = Math.max(0, left);
    top = Math.max(0, top);
    width = Math.min(newRight, inner.width) - left;
    height = Math.min(newBottom, inner.height) - top;
    return { left, top, width, height };
  }

  innerSize() {
    const form = this.form();
    return { width: form?.inner_width ?? Infinity, height: form?.inner_height ?? Infinity };
  }

  // Moves and sizes controls through the extender's Left, Top, Width and Height, as one action.
  place(places, what) {
    const redo = [];
    const undo = [];
    for (const [control, after] of places) {
      const before = this.placeOf(control);
      for (const member of ['Left', 'Top', 'Width', 'Height']) {
        const key = member.toLowerCase();
        if (after[key] === before[key]) continue;
        redo.push({ cmd: 'put', target: control.name, member, value: { vt: 'R4', v: after[key] } });
        undo.push({ cmd: 'put', target: control.name, member, value: { vt: 'R4', v: before[key] } });
      }
      this.planned.set(control.name, after);
    }
    if (!redo.length) return;
    this.app.history.record(`${what} ${places.map(([control]) => control.name).join(', ')}`, undo, redo);
    this.app.act(redo).then(() => {
      for (const [control] of places) this.forgetPlanIfDrawn(control.name);
      this.app.selectionChanged(this.selected);
    });
  }

  forgetPlanIfDrawn(name) {
    const planned = this.planned.get(name);
    const control = this.control(name);
    if (!planned || !control) {
      this.planned.delete(name);
      return;
    }
    const isDrawn = ['left', 'top', 'width', 'height'].every((key) => control[key] === planned[key]);
    if (isDrawn || !this.app.queue.isBusy) this.planned.delete(name);
  }

  // Arrows move the selection a pixel (a grid step with Ctrl), Shift with the arrows resizes it,
  // Delete removes it; Tab selects the next control; Ctrl+Z, Ctrl+Y, Ctrl+C, Ctrl+X, Ctrl+V and
  // Ctrl+D undo, redo, copy, cut, paste and duplicate; Shift+F10 or the menu key opens the menu.
  keyDown(event) {
    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }[event.key];
    const controls = this.selection.map((name) => this.control(name)).filter(Boolean);
    const isCtrl = event.ctrlKey || event.metaKey;
    const key = event.key.toLowerCase();
    if (event.key === 'Tab') this.selectNext(event.shiftKey ? -1 : 1);
    else if (controls.length && steps) this.nudge(controls, steps, event.shiftKey, isCtrl);
    else if (controls.length && event.key === 'Delete') this.remove(this.selection);
    else if (event.key === 'Escape' && this.selection.length) this.select(null);
    else if (isCtrl && key === 'c' && controls.length) this.copy();
    else if (isCtrl && key === 'x' && controls.length) this.cut();
    else if (isCtrl && key === 'v') this.paste();
    else if (isCtrl && key === 'd' && controls.length) this.duplicate();
    else if (isCtrl && key === 'a') this.select(this.names());
    else if ((event.shiftKey && event.key === 'F10') || event.key === 'ContextMenu') this.contextMenu(null);
    else return;
    event.preventDefault();
    event.stopPropagation();
  }

  nudge(controls, [sx, sy], isResize, isGridStep) {
    const view = this.app.renderer.view;
    const dx = sx * (isGridStep ? this.grid : view.tppX);
    const dy = sy * (isGridStep ? this.grid : view.tppY);
    const inner = this.innerSize();
    const places = controls.map((control) => {
      const place = this.placeOf(control);
      const after = isResize
        ? { ...place, width: Math.max(MIN_SIZE, Math.min(place.width + dx, inner.width - place.left)), height: Math.max(MIN_SIZE, Math.min(place.height + dy, inner.height - place.top)) }
        : clampPlace({ ...place, left: place.left + dx, top: place.top + dy }, inner);
      return [control, after];
    });
    this.place(places, isResize ? 'Size' : 'Move');
    this.drawFrame();
  }

  names() {
    return (this.form()?.widgets || []).filter((widget) => widget.kind !== 'Timer').map((widget) => widget.name);
  }

  selectNext(step) {
    const names = this.names();
    if (!names.length) return;
    const at = names.indexOf(this.selected);
    this.select(names[(at + step + names.length) % names.length]);
  }

  // Deletes the controls; undo creates them again with their saved properties.
  async remove(names) {
    const recreation = await this.app.recreation(names);
    const commands = names.map((name) => ({ cmd: 'delete', name }));
    await this.app.act(commands);
    this.app.history.record(`Delete ${names.join(', ')}`, recreation.flat(), commands);
    this.select(null);
  }

  async copy() {
    this.clipboard = await this.app.recreation(this.selection);
    this.app.announce(`${this.selection.length} copied`);
  }

  async cut() {
    await this.copy();
    await this.remove(this.selection);
  }

  async duplicate() {
    await this.copy();
    await this.paste();
  }

  // Pastes the copied controls under free names, a grid step away from where they were copied.
  async paste() {
    if (!this.clipboard.length) return;
    const taken = new Set(this.names().map((name) => name.toLowerCase()));
    const names = [];
    const commands = [];
    for (const group of this.clipboard) {
      const [first, ...rest] = group;
      const base = first.name.replace(/\d+$/, '');
      let n = 1;
      while (taken.has(`${base}${n}`.toLowerCase())) ++n;
      const name = `${base}${n}`;
      taken.add(name.toLowerCase());
      names.push(name);
      commands.push({ ...first, name, left: first.left + this.grid, top: first.top + this.grid },
        ...rest.map((command) => ({ ...command, target: name })));
    }
    await this.app.act(commands);
    this.app.history.record(`Paste ${names.join(', ')}`, names.map((name) => ({ cmd: 'delete', name })), commands);
    this.clipboard = this.clipboard.map((group) => [{ ...group[0], left: group[0].left + this.grid, top: group[0].top + this.grid }, ...group.slice(1)]);
    this.select(names);
  }

  // Lines up the selection with the control chosen last, or gives it the same size.
  align(how) {
    const anchor = this.control(this.selected);
    if (!anchor || this.selection.length < 2) return;
    const target = this.placeOf(anchor);
    const places = this.selection.filter((name) => name !== anchor.name).map((name) => this.control(name)).filter(Boolean)
      .map((control) => {
        const place = this.placeOf(control);
        if (how === 'left') return [control, { ...place, left: target.left }];
        if (how === 'top') return [control, { ...place, top: target.top }];
        return [control, { ...place, width: target.width, height: target.height }];
      });
    this.place(places, how === 'size' ? 'Same size' : 'Align');
  }

  // A new control lies in the first free place of the form, and the person is told when there is
  // none; a new entry box is a Text box.
  async add(entry) {
    const name = this.freeName(entry.name === 'TaviText' || entry.name === 'TCalXT' ? entry.name : 'Label');
    const size = entry.name === 'TCalXT' ? { width: 2145, height: 2415 } : entry.isLabel ? { width: 1695, height: 255 } : { width: 2400, height: 315 };
    // Shapes are outlines drawn around controls; they take no room.
    const others = (this.form()?.widgets || []).filter((widget) => widget.kind !== 'Shape').map((widget) => this.placeOf(widget));
    const free = freePlace(size, others, this.innerSize(), this.grid);
    const { left, top } = free ?? cascadePlace(size, others.length, this.innerSize(), this.grid);
    const create = entry.isLabel
      ? { cmd: 'label', name, caption: `${name}:`, left, top, ...size }
      : { cmd: 'create', progid: entry.progid, name, left, top, ...size };
    const commands = [create];
    if (entry.name === 'TaviText') commands.push({ cmd: 'put', target: name, member: 'Data_Type', value: { vt: 'I2', v: 0 } });
    await this.app.act(commands);
    this.app.history.record(`Add ${name}`, [{ cmd: 'delete', name }], commands);
    this.select(name);
    if (!free) this.app.status(`The form has no free room for ${name}: it lies over other controls until it is moved.`);
  }

  // A name not yet used on the form: the class name and the first free number.
  freeName(className) {
    for (let n = 1; ; ++n) if (!this.control(`${className}${n}`)) return `${className}${n}`;
  }

  contextMenu(event) {
    if (event) {
      event.preventDefault();
      const widget = widgetAt(event.target);
      const name = widget ? this.controlOf(widget.path) : null;
      if (name && !this.selection.includes(name)) this.select(name);
    }
    this.app.designMenu.open(event ? this.app.screenPoint(event) : this.menuPoint());
  }

  menuPoint() {
    const element = this.selected && this.app.renderer.element(this.control(this.selected)?.path);
    const screenBox = this.screen.getBoundingClientRect();
    const box = element ? element.getBoundingClientRect() : screenBox;
    return { x: box.left - screenBox.left + 8, y: box.bottom - screenBox.top };
  }

  // The selection frames: the last chosen control's with its eight handles, the others plain;
  // a drag shows where they will go.
  drawFrame() {
    // Hidden while another window (the page frame) is active: it would show through it.
    const isShown = this.isActive() && !this.app.keysGoToHost();
    const controls = isShown ? this.selection.map((name) => this.control(name)).filter(Boolean) : [];
    const primary = controls.find((control) => control.name === this.selected);
    this.frame.hidden = !primary;
    if (primary) this.placeFrame(this.frame, primary);
    const others = controls.filter((control) => control !== primary);
    while (this.extraFrames.length < others.length) {
      const extra = document.createElement('div');
      extra.className = 'tf-selection-extra';
      extra.setAttribute('aria-hidden', 'true');
      this.screen.append(extra);
      this.extraFrames.push(extra);
    }
    this.extraFrames.forEach((extra, i) => {
      extra.hidden = i >= others.length;
      if (i < others.length) this.placeFrame(extra, others[i]);
    });
    const client = this.form() && this.app.renderer.element(this.form().path)?.querySelector(':scope > .tf-client');
    if (client) {
      client.classList.toggle('tf-design-grid', this.isActive() && this.isGridShown);
      client.style.setProperty('--grid', `${this.grid / this.app.renderer.view.tppX}px`);
    }
  }

  placeFrame(frame, control) {
    const element = this.app.renderer.element(control.path);
    if (!element) return;
    const view = this.app.renderer.view;
    const screenBox = this.screen.getBoundingClientRect();
    const box = element.getBoundingClientRect();
    const place = this.drag && this.drag.edges !== 'band' && this.drag.controls.includes(control)
      ? this.dragged(control, this.drag) : this.placeOf(control);
    const dx = (place.left - control.left) / view.tppX;
    const dy = (place.top - control.top) / view.tppY;
    frame.style.left = `${box.left - screenBox.left + this.screen.scrollLeft + dx}px`;
    frame.style.top = `${box.top - screenBox.top + this.screen.scrollTop + dy}px`;
    frame.style.width = `${place.width / view.tppX}px`;
    frame.style.height = `${place.height / view.tppY}px`;
  }

  drawBand(event) {
    const screenBox = this.screen.getBoundingClientRect();
    const x = Math.min(this.drag.x, event.clientX) - screenBox.left;
    const y = Math.min(this.drag.y, event.clientY) - screenBox.top;
    this.band.hidden = false;
    this.band.style.left = `${x}px`;
    this.band.style.top = `${y}px`;
    this.band.style.width = `${Math.abs(event.clientX - this.drag.x)}px`;
    this.band.style.height = `${Math.abs(event.clientY - this.drag.y)}px`;
  }

  finishBand(drag) {
    const band = this.band.getBoundingClientRect();
    if (band.width < 2 && band.height < 2) return;
    const touched = this.names().filter((name) => {
      const element = this.app.renderer.element(this.control(name).path);
      const box = element?.getBoundingClientRect();
      const touches = box && box.left < band.right && band.left < box.right && box.top < band.bottom && band.top < box.bottom;
      // A band drawn inside an outline does not take the outline.
      const holdsBand = box && box.left <= band.left && box.top <= band.top && band.right <= box.right && band.bottom <= box.bottom;
      return touches && !holdsBand;
    });
    this.select(drag.additive ? [...this.selection, ...touched] : touched);
  }
}
