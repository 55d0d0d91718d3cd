// Drawing one widget of the snapshot: an element per widget, made once and updated in place.
import { setCaption, captionText } from './caption.js';
import { cssColour, SYSTEM } from './colour.js';
import { pictureCanvas } from './picture.js';

// The snapshot's places are twips; the screen's twips per pixel turn them into CSS pixels.
export class View {
  constructor(screen) {
    this.tppX = screen.twips_per_pixel_x || 15;
    this.tppY = screen.twips_per_pixel_y || 15;
  }
  x(twips) { return twips / this.tppX; }
  y(twips) { return twips / this.tppY; }
  // Points to pixels: a point is 20 twips.
  fontPx(points) { return (points * 20) / this.tppY; }
}

function place(element, widget, view) {
  element.style.left = `${view.x(widget.left)}px`;
  element.style.top = `${view.y(widget.top)}px`;
  element.style.width = `${view.x(widget.width)}px`;
  element.style.height = `${view.y(widget.height)}px`;
}

function applyFont(element, font, view) {
  element.style.fontFamily = `"${font.name}", "DejaVu Sans", sans-serif`;
  element.style.fontSize = `${view.fontPx(font.size)}px`;
  element.style.fontWeight = font.bold ? 'bold' : 'normal';
  element.style.fontStyle = font.italic ? 'italic' : 'normal';
  const lines = [font.underline && 'underline', font.strikethrough && 'line-through'].filter(Boolean);
  element.style.textDecoration = lines.length ? lines.join(' ') : 'none';
}

// What every widget shares: place, visibility, colours, font, enabled state, focus, tool tip.
function applyCommon(element, widget, view) {
  place(element, widget, view);
  element.hidden = !widget.visible;
  element.style.backgroundColor = cssColour(widget.back_colour);
  element.style.color = widget.enabled ? cssColour(widget.fore_colour) : cssColour(SYSTEM.grayText);
  applyFont(element, widget.font, view);
  element.classList.toggle('tf-disabled', !widget.enabled);
  element.classList.toggle('tf-focus', Boolean(widget.focus));
  element.classList.toggle('tf-sunken', widget.border_style === 1 && widget.appearance === 1);
  element.classList.toggle('tf-single', widget.border_style === 1 && widget.appearance !== 1);
  element.setAttribute('aria-disabled', String(!widget.enabled));
  if (widget.tool_tip) element.title = widget.tool_tip;
  else element.removeAttribute('title');
}

function labelOf(widget) {
  return widget.tool_tip || widget.name;
}

function alignment(value) {
  return ['left', 'right', 'center'][value] ?? 'left';
}

function drawTextBox(element, widget) {
  element.setAttribute('role', 'textbox');
  element.setAttribute('aria-label', labelOf(widget));
  element.setAttribute('aria-readonly', String(Boolean(widget.locked)));
  // Editable while it has the focus, so that an input method composes in it (input.js).
  if (widget.focus && !widget.locked) {
    element.setAttribute('contenteditable', 'plaintext-only');
    element.setAttribute('spellcheck', 'false');
  } else {
    element.removeAttribute('contenteditable');
  }
  element.style.textAlign = alignment(widget.alignment);
  const text = widget.text;
  const start = Math.min(widget.sel_start, text.length);
  const end = Math.min(start + widget.sel_length, text.length);
  const line = document.createElement('span');
  line.className = 'tf-line';
  const selection = document.createElement('span');
  selection.className = 'tf-selection';
  selection.textContent = text.slice(start, end);
  // The caret stands at the end of the selection the person moves: before it after Shift+Left.
  const caret = document.createElement('span');
  caret.className = 'tf-caret';
  const isCaretFirst = widget.caret === start && end > start;
  line.append(text.slice(0, start));
  if (widget.focus && isCaretFirst) line.append(caret);
  line.append(selection);
  if (widget.focus && !isCaretFirst) line.append(caret);
  line.append(text.slice(end));
  // The box's hint, grey, while it is empty.
  if (widget.placeholder) element.setAttribute('aria-placeholder', widget.placeholder);
  else element.removeAttribute('aria-placeholder');
  if (!text && widget.placeholder) {
    const hint = document.createElement('span');
    hint.className = 'tf-placeholder';
    hint.textContent = widget.placeholder;
    line.append(hint);
  }
  element.replaceChildren(line);
  element.dataset.text = text;
}

function listItems(element, widget, idPrefix) {
  element.replaceChildren();
  widget.items.forEach((item, index) => {
    const option = document.createElement('div');
    option.className = 'tf-option';
    option.id = `${idPrefix}-${index}`;
    option.setAttribute('role', 'option');
    option.dataset.index = String(index);
    const isSelected = index === widget.list_index;
    option.setAttribute('aria-selected', String(isSelected));
    option.textContent = item.text || '\u00a0';
    element.append(option);
  });
}

function drawListBox(element, widget) {
  element.setAttribute('role', 'listbox');
  element.setAttribute('aria-label', labelOf(widget));
  const prefix = idFor(widget.path);
  listItems(element, widget, prefix);
  if (widget.list_index >= 0) element.setAttribute('aria-activedescendant', `${prefix}-${widget.list_index}`);
  else element.removeAttribute('aria-activedescendant');
}

function drawComboBox(element, widget, view, state) {
  const isOpen = Boolean(widget.dropped_down) || state.openCombo === widget.path;
  element.setAttribute('role', 'combobox');
  element.setAttribute('aria-label', labelOf(widget));
  element.setAttribute('aria-expanded', String(isOpen));
  const field = document.createElement('div');
  field.className = 'tf-combo-field';
  drawTextBox(field, { ...widget, alignment: 0 });
  for (const name of ['role', 'aria-label', 'aria-readonly', 'contenteditable', 'spellcheck']) field.removeAttribute(name);
  const arrow = document.createElement('div');
  arrow.className = 'tf-combo-arrow';
  arrow.setAttribute('aria-hidden', 'true');
  element.replaceChildren(field, arrow);
  if (!isOpen) return;
  const list = document.createElement('div');
  list.className = 'tf-combo-list';
  list.id = `${idFor(widget.path)}-list`;
  list.setAttribute('role', 'listbox');
  listItems(list, widget, `${idFor(widget.path)}-item`);
  list.style.top = `${view.y(widget.height)}px`;
  element.setAttribute('aria-controls', list.id);
  element.append(list);
}

function drawButton(element, widget) {
  element.setAttribute('role', 'button');
  element.setAttribute('aria-label', captionText(widget.caption) || widget.name);
  element.classList.toggle('tf-default', Boolean(widget.default));
  const face = document.createElement('span');
  face.className = 'tf-face';
  if (widget.style === 1 && widget.picture) {
    const mask = widget.mask_colour_used ? widget.mask_colour : null;
    face.append(pictureCanvas(widget.picture, { mask, face: widget.back_colour }));
  }
  if (widget.caption) {
    const caption = document.createElement('span');
    caption.className = 'tf-caption';
    setCaption(caption, widget.caption);
    face.append(caption);
  }
  element.replaceChildren(face);
}

function drawLabel(element, widget) {
  element.style.textAlign = alignment(widget.alignment);
  setCaption(element, widget.caption);
}

function drawCheckBox(element, widget) {
  element.setAttribute('role', 'checkbox');
  element.setAttribute('aria-checked', widget.value === 1 ? 'true' : widget.value === 2 ? 'mixed' : 'false');
  element.setAttribute('aria-label', captionText(widget.caption) || widget.name);
  element.classList.toggle('tf-right', widget.alignment === 1);
  const box = document.createElement('span');
  box.className = 'tf-check';
  box.textContent = widget.value === 1 ? '\u2713' : '';
  const caption = document.createElement('span');
  caption.className = 'tf-caption';
  setCaption(caption, widget.caption);
  element.replaceChildren(box, caption);
}

function drawFrame(element, widget) {
  let caption = element.querySelector(':scope > .tf-frame-caption');
  if (!caption) {
    caption = document.createElement('span');
    caption.className = 'tf-frame-caption';
    element.prepend(caption);
  }
  // A property page's caption is the title of its tab, not drawn on the page.
  caption.hidden = !widget.caption || widget.role === 'property-page';
  setCaption(caption, widget.caption);
  element.setAttribute('role', 'group');
  element.setAttribute('aria-label', captionText(widget.caption) || widget.name);
}

function drawImage(element, widget) {
  element.style.backgroundColor = 'transparent';
  element.replaceChildren();
  if (!widget.picture) return;
  const canvas = pictureCanvas(widget.picture);
  if (widget.stretch) canvas.classList.add('tf-stretch');
  element.append(canvas);
  element.setAttribute('role', 'img');
  element.setAttribute('aria-label', widget.name);
}

function drawShape(element, widget) {
  element.style.backgroundColor = 'transparent';
  element.style.border = `${widget.border_width}px solid ${cssColour(widget.border_colour)}`;
  element.style.boxSizing = 'border-box';
  element.setAttribute('aria-hidden', 'true');
}

function drawForm(element, widget, view) {
  let title = element.querySelector(':scope > .tf-title');
  const hasTitle = widget.border_style !== 0 && widget.inner_top > widget.inner_left;
  if (hasTitle && !title) {
    title = document.createElement('div');
    title.className = 'tf-title';
    element.prepend(title);
  }
  if (title) {
    title.hidden = !hasTitle;
    title.style.left = `${view.x(widget.inner_left)}px`;
    title.style.top = `${view.x(widget.inner_left)}px`;
    title.style.width = `${view.x(widget.inner_width)}px`;
    title.style.height = `${view.y(widget.inner_top - widget.inner_left) - 2}px`;
    title.style.backgroundColor = cssColour(widget.active ? SYSTEM.activeTitle : SYSTEM.inactiveTitle);
    // The inactive title's own text colour reads at 2.2:1 on its bar; the window text reads.
    title.style.color = cssColour(widget.active ? SYSTEM.activeTitleText : SYSTEM.windowText);
    title.textContent = widget.caption;
  }
  element.classList.toggle('tf-bordered', widget.border_style !== 0);
  element.classList.toggle('tf-active', Boolean(widget.active));
  element.setAttribute('role', widget.modal ? 'dialog' : hasTitle ? 'form' : 'dialog');
  if (widget.modal) element.setAttribute('aria-modal', 'true');
  else element.removeAttribute('aria-modal');
  element.setAttribute('aria-label', widget.caption || widget.name);
}

const DRAW = {
  Form: drawForm,
  TextBox: drawTextBox,
  ListBox: drawListBox,
  ComboBox: drawComboBox,
  CommandButton: drawButton,
  Label: drawLabel,
  CheckBox: drawCheckBox,
  Frame: drawFrame,
  Image: drawImage,
  Shape: drawShape,
};

// An id usable in the document for a widget path ("Form1.Cal.CdateC(3)").
export function idFor(path) {
  return 'w-' + path.replace(/[^A-Za-z0-9_-]/g, '_');
}

// Makes the element of a widget; `content` is where its children go (null: it has none).
export function createWidget(widget) {
  const element = document.createElement('div');
  element.className = `tf-w tf-${widget.kind}`;
  element.dataset.path = widget.path;
  element.dataset.kind = widget.kind;
  element.dataset.name = widget.name;
  if (widget.role) element.dataset.role = widget.role;
  element.id = idFor(widget.path);
  let content = null;
  if (widget.kind === 'UserControl' || widget.kind === 'Form') {
    content = document.createElement('div');
    content.className = 'tf-client';
    element.append(content);
  } else if (widget.kind === 'Frame') {
    content = element;
  }
  if (widget.kind === 'Timer' || widget.kind === 'Menu') element.classList.add('tf-unseen');
  return { element, content };
}

// Redraws the widget's own element (never its children) from its snapshot entry.
export function updateWidget(record, widget, view, state) {
  const { element } = record;
  applyCommon(element, widget, view);
  if (record.content && record.content !== element) {
    record.content.style.left = `${view.x(widget.inner_left ?? 0)}px`;
    record.content.style.top = `${view.y(widget.inner_top ?? 0)}px`;
    record.content.style.width = `${view.x(widget.inner_width ?? widget.width)}px`;
    record.content.style.height = `${view.y(widget.inner_height ?? widget.height)}px`;
  }
  if (widget.kind === 'UserControl') {
    element.setAttribute('role', 'group');
    element.setAttribute('aria-label', `${widget.name} (${widget.class})`);
    element.dataset.class = widget.class;
  }
  const draw = DRAW[widget.kind];
  if (draw) draw(element, widget, view, state);
}
