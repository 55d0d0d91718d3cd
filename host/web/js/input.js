// Run mode: the person's mouse and keyboard on the drawn form, sent as host commands.
import { parseCaption } from './caption.js';

// Browser key names to the host's named keys.
const NAMED_KEYS = {
  Tab: 'Tab', Enter: 'Enter', Escape: 'Escape', Backspace: 'Backspace', Delete: 'Delete',
  ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Home: 'Home', End: 'End',
  PageUp: 'PageUp', PageDown: 'PageDown', F4: 'F4', F9: 'F9', F10: 'F10', ContextMenu: 'Apps',
};

export function hostKey(event) {
  return NAMED_KEYS[event.key] ?? null;
}

// A text box's own Ctrl shortcuts that go to the host as keys: select all, undo, redo. Copy, cut
// and paste (Ctrl+C/X/V, Ctrl+Insert, Shift+Delete, Shift+Insert) stay the browser's, whose
// clipboard events carry them to the host with the page's clipboard.
const BOX_KEYS = new Set(['a', 'z', 'y']);
const CLIPBOARD_KEYS = new Set(['c', 'x', 'v']);

function isClipboardKey(event) {
  if (event.altKey) return false;
  if (event.ctrlKey && CLIPBOARD_KEYS.has(event.key.toLowerCase())) return true;
  if (event.key === 'Insert') return event.ctrlKey !== event.shiftKey;
  return event.key === 'Delete' && event.shiftKey && !event.ctrlKey;
}

// The text a drawn line holds before the point, in UTF-16 units: where the pointer is in it.
function offsetAt(line, x, y) {
  const at = document.caretRangeFromPoint(x, y);
  if (!at || !line.contains(at.startContainer)) return x < line.getBoundingClientRect().left ? 0 : line.textContent.length;
  const before = document.createRange();
  before.setStart(line, 0);
  before.setEnd(at.startContainer, at.startOffset);
  return before.toString().length;
}

const graphemes = new Intl.Segmenter(undefined, { granularity: 'grapheme' });

// The host measures each character (grapheme cluster) of a text box as half an em of its font.
export function hostColumnX(text, offset, fontSize) {
  return [...graphemes.segment(text.slice(0, offset))].length * fontSize * 10;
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
    screen.addEventListener('copy', (event) => this.takesKeys() && this.copy(event, 'C'));
    screen.addEventListener('cut', (event) => this.takesKeys() && this.copy(event, 'X'));
    // The focused box is editable only so that an input method composes in it: the page changes
    // none of its text itself, but for the composition, which the next drawing replaces.
    screen.addEventListener('beforeinput', (event) => event.inputType !== 'insertCompositionText' && event.preventDefault());
    // An input method's composition reaches the host as the text it ends with, its keys never.
    screen.addEventListener('compositionstart', () => { this.isComposing = true; });
    screen.addEventListener('compositionend', (event) => this.compositionEnd(event));
    this.isComposing = false;
    this.textPress = null;
  }

  compositionEnd(event) {
    this.isComposing = false;
    const path = this.app.snapshot?.focus;
    if (path) this.app.renderer.invalidate(path);
    if (this.takesKeys() && event.data) this.app.send([{ cmd: 'type', text: event.data }]);
    if (this.app.snapshot) this.app.draw(this.app.snapshot);
  }

  // The host's focused text box as the snapshot has it, if the focus is in one.
  focusedBox() {
    const path = this.app.snapshot?.focus;
    const node = path ? this.app.renderer.widget(path) : null;
    return node && (node.kind === 'TextBox' || node.kind === 'ComboBox') ? node : null;
  }

  // Where the pointer is in a drawn text box, as the host's twips from its left edge.
  textBoxX(widget, event) {
    const node = this.app.renderer.widget(widget.path);
    const line = widget.element.querySelector('.tf-line');
    if (!node || !line) return 0;
    return hostColumnX(node.text, offsetAt(line, event.clientX, event.clientY), node.font?.size ?? 8.25);
  }

  // The host form's caption label with this access letter, if one shows.
  accessLabel(letter) {
    const form = this.app.snapshot.forms.find((entry) => entry.path === this.app.snapshot.active_form);
    const key = letter.toLowerCase();
    const find = (widgets) => widgets.some((widget) =>
      (widget.kind === 'Label' && widget.visible && widget.enabled && parseCaption(widget.caption || '').accessKey === key) ||
      find(widget.widgets || []));
    return Boolean(form) && find(form.widgets);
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
    const widget = widgetAt(event.target);
    this.textPress = widget?.kind === 'TextBox' && event.button === 0 ? { path: widget.path, x: this.textBoxX(widget, event) } : null;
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
    if (widget.kind === 'TextBox') {
      // A press and a release at different characters is a drag, which selects.
      const x = this.textBoxX(widget, event);
      const press = this.textPress;
      this.textPress = null;
      if (press && press.path === widget.path && press.x !== x) return [{ cmd: 'drag', target, x: press.x, to_x: x }];
      return [event.shiftKey ? { cmd: 'click', target, x, shift: true } : { cmd: 'click', target, x }];
    }
    return [{ cmd: 'click', target }];
  }

  dblClick(event) {
    const widget = widgetAt(event.target);
    if (!widget || widget.kind === 'Form' || this.app.snapshot.menu) return;
    const modal = this.modalForm();
    if (modal && !widget.path.startsWith(modal.path + '.')) return;
    const command = { cmd: 'dblclick', target: this.app.targetOf(widget.path) };
    if (widget.kind === 'TextBox') command.x = this.textBoxX(widget, event);
    this.app.send([command]);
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
  // Ctrl or Alt stays the browser's, but for a text box's own shortcuts while one has the focus
  // and Alt with a caption label's access letter.
  keyDown(event) {
    if (event.key === 'F6' || event.target.closest('.tf-menu') || event.metaKey) return;
    if (this.isComposing || event.isComposing) return;
    const box = this.focusedBox();
    if (box && isClipboardKey(event)) return;
    const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
    if (box && event.ctrlKey && !event.altKey && BOX_KEYS.has(letter)) {
      this.app.send([event.shiftKey ? { cmd: 'key', key: letter.toUpperCase(), shift: true, ctrl: true }
        : { cmd: 'key', key: letter.toUpperCase(), ctrl: true }]);
      event.preventDefault();
      return;
    }
    if (event.altKey && !event.ctrlKey && /^[a-z]$/.test(letter) && this.accessLabel(letter)) {
      this.app.send([{ cmd: 'key', key: letter.toUpperCase(), alt: true }]);
      event.preventDefault();
      return;
    }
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

  // A copy or cut in the focused box: the page's clipboard gets the selection as the page drew it,
  // and the host copies (a locked box does not cut) with the key that asks for it.
  copy(event, letter) {
    const box = this.focusedBox();
    if (!box) return;
    event.preventDefault();
    const start = Math.min(box.sel_start, box.text.length);
    const selected = box.text.slice(start, start + box.sel_length);
    if (!selected) return;
    event.clipboardData.setData('text/plain', selected);
    this.app.send([{ cmd: 'key', key: letter, ctrl: true }]);
  }

  paste(event) {
    const text = event.clipboardData?.getData('text/plain') ?? '';
    event.preventDefault();
    if (text) this.app.send([{ cmd: 'paste', text }]);
  }
}
