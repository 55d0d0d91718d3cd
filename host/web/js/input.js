// Run mode: the person's mouse and keyboard on the drawn form, sent as host commands.

// Browser key names to the host's named keys.
const NAMED_KEYS = {
  Tab: 'Tab', Enter: 'Enter', Escape: 'Escape', Backspace: 'Backspace', Delete: 'Delete',
  ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Home: 'Home', End: 'End',
  PageUp: 'PageUp', PageDown: 'PageDown', F4: 'F4', F9: 'F9', F10: 'F10', ContextMenu: 'Apps',
};

export function hostKey(event) {
  return NAMED_KEYS[event.key] ?? null;
}

// The widget element under a DOM node, as {element, path, kind, name, role}.
export function widgetAt(node) {
  const element = node instanceof Element ? node.closest('[data-path]') : null;
  if (!element) return null;
  const { path, kind, name, role } = element.dataset;
  return { element, path, kind, name, role };
}

export class RunInput {
  // app: {snapshot, renderer, isDesignTarget(node), keysGoToHost(), hostFormPath(), targetOf(path),
  // send(commands), screenPoint(event)}
  constructor(screen, app) {
    this.screen = screen;
    this.app = app;
    screen.addEventListener('mousedown', (event) => this.takesPointer(event) && this.mouseDown(event));
    screen.addEventListener('click', (event) => this.takesPointer(event) && this.click(event));
    screen.addEventListener('dblclick', (event) => this.takesPointer(event) && this.dblClick(event));
    screen.addEventListener('mousemove', (event) => this.takesPointer(event) && this.mouseMove(event));
    screen.addEventListener('keydown', (event) => this.takesKeys() && this.keyDown(event));
    screen.addEventListener('paste', (event) => this.takesKeys() && this.paste(event));
  }

  // The pointer goes to the host except over the form being designed.
  takesPointer(event) {
    return this.app.snapshot !== null && !this.app.isDesignTarget(event.target);
  }

  takesKeys() {
    return this.app.snapshot !== null && this.app.keysGoToHost();
  }

  // A press in the form brings the keyboard there (the drawing then hands it to the host's
  // focused widget); the browser's own text selection stays off.
  mouseDown(event) {
    event.preventDefault();
    if (!this.screen.contains(document.activeElement)) this.screen.focus({ preventScroll: true });
  }

  // The modal form that takes all input while it shows, if one does.
  modalForm() {
    return this.app.snapshot.forms.filter((form) => form.modal && form.visible).at(-1) ?? null;
  }

  click(event) {
    if (event.detail > 1) return;
    const snapshot = this.app.snapshot;
    if (snapshot.menu) {
      if (!event.target.closest('.tf-menu')) this.app.send([{ cmd: 'dismiss' }]);
      return;
    }
    const widget = widgetAt(event.target);
    if (!widget) {
      this.activateOutside();
      return;
    }
    const formPath = widget.path.split('.')[0];
    const modal = this.modalForm();
    if (modal && modal.path !== formPath) return;
    const commands = [];
    if (snapshot.active_form !== formPath) commands.push({ cmd: 'activate', target: formPath });
    commands.push(...this.clickCommands(widget, event));
    if (commands.length) this.app.send(commands);
  }

  // A click on the screen outside every form takes the activation from a pop-up: the host form
  // becomes active again, as a click on it would make it.
  activateOutside() {
    const host = this.app.hostFormPath();
    if (host && this.app.snapshot.active_form !== host && !this.modalForm())
      this.app.send([{ cmd: 'activate', target: host }]);
  }

  clickCommands(widget, event) {
    const target = this.app.targetOf(widget.path);
    const renderer = this.app.renderer;
    if (widget.kind === 'Form') return [];
    if (widget.kind === 'ListBox' || widget.kind === 'ComboBox') {
      const option = event.target.closest('.tf-option');
      if (option) {
        renderer.state.openCombo = null;
        renderer.invalidate(widget.path);
        return [{ cmd: 'select', target, index: Number(option.dataset.index) }];
      }
    }
    if (widget.kind === 'ComboBox') {
      const isOpen = renderer.state.openCombo === widget.path;
      renderer.state.openCombo = isOpen ? null : widget.path;
      renderer.invalidate(widget.path);
      return [{ cmd: 'focus', target }];
    }
    if (widget.kind === 'CommandButton') {
      const point = this.app.screenPoint(event);
      return [{ cmd: 'cursor', x: point.x, y: point.y }, { cmd: 'click', target }];
    }
    return [{ cmd: 'click', target }];
  }

  dblClick(event) {
    const widget = widgetAt(event.target);
    if (!widget || widget.kind === 'Form' || this.app.snapshot.menu) return;
    const modal = this.modalForm();
    if (modal && !widget.path.startsWith(modal.path + '.')) return;
    this.app.send([{ cmd: 'dblclick', target: this.app.targetOf(widget.path) }]);
  }

  // Moves over a control's drop button tell the control where the mouse is in it (in twips).
  mouseMove(event) {
    const widget = widgetAt(event.target);
    if (!widget || widget.role !== 'drop-button') return;
    const box = widget.element.getBoundingClientRect();
    const view = this.app.renderer.view;
    const x = Math.round((event.clientX - box.left) * view.tppX);
    const y = Math.round((event.clientY - box.top) * view.tppY);
    this.app.send([{ cmd: 'mousemove', target: this.app.targetOf(widget.path), x, y }]);
  }

  // Named keys go with their modifiers (Alt+Down, Ctrl+PageUp, Shift+F10); a character typed with
  // Ctrl or Alt stays the browser's.
  keyDown(event) {
    if (event.key === 'F6' || event.target.closest('.tf-menu') || event.metaKey) return;
    // Escape closes a combo's list opened on the page; the window it lies in never hears it.
    const renderer = this.app.renderer;
    if (event.key === 'Escape' && renderer.state.openCombo) {
      renderer.invalidate(renderer.state.openCombo);
      renderer.state.openCombo = null;
      this.app.draw(this.app.snapshot);
      event.preventDefault();
      return;
    }
    const key = hostKey(event);
    if (key) {
      const command = { cmd: 'key', key };
      if (event.shiftKey) command.shift = true;
      if (event.ctrlKey) command.ctrl = true;
      if (event.altKey) command.alt = true;
      this.app.send([command]);
    } else if (event.key.length === 1 && !event.ctrlKey && !event.altKey) {
      this.app.send([{ cmd: 'type', text: event.key }]);
    } else {
      return;
    }
    event.preventDefault();
  }

  paste(event) {
    const text = event.clipboardData?.getData('text/plain') ?? '';
    event.preventDefault();
    if (text) this.app.send([{ cmd: 'paste', text }]);
  }
}
