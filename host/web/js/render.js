// The renderer: draws a snapshot into the screen element, redrawing only what changed (by path).
import { captionText } from './caption.js';
import { cssColour, SYSTEM } from './colour.js';
import { View, createWidget, updateWidget, idFor } from './widgets.js';

const ENTRY_KINDS = new Set(['TextBox', 'ListBox', 'ComboBox']);

// How far (twips) a caption may lie from its control: to its left on the same line, or just above.
const CAPTION_REACH = 360;

// The caption label of a control: the nearest label ending just left of it on its line, or lying
// just above it; it stays with the control wherever the two are moved together.
export function captionLabel(control, labels) {
  let best = null;
  let bestGap = Infinity;
  for (const label of labels) {
    const overlapsLine = label.top < control.top + control.height && control.top < label.top + label.height;
    const overlapsColumn = label.left < control.left + control.width && control.left < label.left + label.width;
    const leftGap = control.left - (label.left + label.width);
    const aboveGap = control.top - (label.top + label.height);
    const gap = overlapsLine && leftGap >= -15 ? leftGap : overlapsColumn && aboveGap >= -15 ? aboveGap : Infinity;
    if (gap <= CAPTION_REACH && gap < bestGap) {
      best = label;
      bestGap = gap;
    }
  }
  return best;
}

function setAttributeIf(element, name, value) {
  if (value === null) {
    if (element.hasAttribute(name)) element.removeAttribute(name);
  } else if (element.getAttribute(name) !== value) {
    element.setAttribute(name, value);
  }
}

// A widget's own fields, without its children: when they are unchanged, so is its drawing.
function signature(widget) {
  const { widgets, ...own } = widget;
  return JSON.stringify(own);
}

export class Renderer {
  constructor(screen) {
    this.screen = screen;
    this.records = new Map();
    this.state = { openCombo: null };
    this.view = null;
    this.last = { created: [], updated: [], removed: [] };
    this.snapshot = null;
    // Per control of a form: {DataOK, Required}, as the control last told them.
    this.controlStates = new Map();
    this.orders = new WeakMap();
  }

  // Draws the snapshot; returns (and keeps in `last`) the paths created, updated and removed.
  render(snapshot) {
    const stats = { created: [], updated: [], removed: [] };
    const view = new View(snapshot.screen);
    const isNewScale = !this.view || this.view.tppX !== view.tppX || this.view.tppY !== view.tppY;
    this.view = view;
    this.snapshot = snapshot;
    this.drawScreen(snapshot.screen);
    const seen = new Set();
    const redrawn = new Set();
    const forms = snapshot.forms.map((form) => {
      const drawnBefore = stats.created.length + stats.updated.length;
      const element = this.drawTree(form, this.screen, seen, stats, isNewScale);
      if (stats.created.length + stats.updated.length > drawnBefore) redrawn.add(form);
      return element;
    });
    this.order(this.screen, forms, '.tf-Form');
    for (const [path, record] of this.records) {
      if (seen.has(path)) continue;
      record.element.remove();
      this.records.delete(path);
      stats.removed.push(path);
    }
    // The names and states of a form's entries follow its widgets: a form drawn as it was keeps them.
    for (const form of snapshot.forms) if (stats.removed.length || redrawn.has(form)) this.nameControls(form);
    this.last = stats;
    return stats;
  }

  // Forces the widget at the path to redraw at the next render (page-side state changed).
  invalidate(path) {
    const record = this.records.get(path);
    if (record) record.signature = null;
  }

  drawScreen(screen) {
    const view = this.view;
    this.screen.style.width = `${view.x(screen.width)}px`;
    this.screen.style.height = `${view.y(screen.height)}px`;
    this.screen.style.backgroundColor = cssColour(0x8000000c);
    this.screen.style.color = cssColour(SYSTEM.windowText);
  }

  drawTree(widget, parentContent, seen, stats, isNewScale) {
    seen.add(widget.path);
    let record = this.records.get(widget.path);
    if (record && record.kind !== widget.kind) {
      record.element.remove();
      record = null;
    }
    if (!record) {
      record = { ...createWidget(widget), kind: widget.kind, signature: null };
      this.records.set(widget.path, record);
      stats.created.push(widget.path);
    }
    // A widget object the page got before is unchanged: its signature is the one made then.
    if (record.node !== widget) {
      record.node = widget;
      record.fields = signature(widget);
    }
    const extra = widget.kind === 'ComboBox' ? String(this.state.openCombo === widget.path) : '';
    const own = record.fields + extra;
    const isOwnDrawn = own !== record.signature || isNewScale;
    if (isOwnDrawn) {
      updateWidget(record, widget, this.view, this.state);
      if (record.signature !== null) stats.updated.push(widget.path);
      record.signature = own;
    }
    if (record.element.parentNode !== parentContent) parentContent.append(record.element);
    const drawnBefore = stats.created.length + stats.updated.length;
    const children = (widget.widgets || []).map((child) =>
      this.drawTree(child, record.content || record.element, seen, stats, isNewScale));
    if (record.content) this.order(record.content, children, '.tf-w');
    const isChildDrawn = stats.created.length + stats.updated.length > drawnBefore;
    if ((isChildDrawn || isOwnDrawn) && widget.widgets.some((child) => child.role === 'day')) this.gridRoles(record, widget);
    if ((isChildDrawn || isOwnDrawn) && widget.role === 'property-page') this.nameFields(widget);
    return record.element;
  }

  // Keeps the children in the snapshot's order (later ones drawn above earlier ones). The order
  // put last is kept with the container, so that an unchanged one costs no look at the document.
  order(container, elements, selector) {
    const last = this.orders.get(container);
    if (last && last.length === elements.length && last.every((element, i) => element === elements[i] && element.parentNode === container)) return;
    this.orders.set(container, elements);
    const current = [...container.children].filter((child) => child.matches(selector));
    if (current.length === elements.length && current.every((child, i) => child === elements[i])) return;
    for (const element of elements) container.append(element);
  }

  // A month grid (the day cells) reads as an ARIA grid: a header row and six weeks. The grid is an
  // element of its own, so that the navigation buttons beside the cells are no part of it. The cell
  // the calendar names as its focus cell carries the focus ring.
  gridRoles(record, widget) {
    const client = record.content;
    let grid = client.querySelector(':scope > .tf-grid');
    if (!grid) {
      grid = document.createElement('div');
      grid.className = 'tf-grid';
      grid.setAttribute('role', 'grid');
      client.append(grid);
    }
    const caption = widget.widgets.find((child) => child.role === 'month-caption');
    grid.setAttribute('aria-label', caption ? captionText(caption.caption) : widget.name);
    const headers = widget.widgets.filter((child) => child.role === 'weekday');
    const cells = widget.widgets.filter((child) => child.role === 'day');
    const rows = [headers.map((child) => idFor(child.path))];
    for (let week = 0; week * 7 < cells.length; ++week)
      rows.push(cells.slice(week * 7, week * 7 + 7).map((child) => idFor(child.path)));
    const holders = [...grid.children];
    while (holders.length < rows.length) {
      const row = document.createElement('div');
      row.className = 'tf-row';
      row.setAttribute('role', 'row');
      grid.append(row);
      holders.push(row);
    }
    rows.forEach((ids, i) => holders[i].setAttribute('aria-owns', ids.join(' ')));
    headers.forEach((child) => this.records.get(child.path).element.setAttribute('role', 'columnheader'));
    for (const child of cells) {
      const element = this.records.get(child.path).element;
      element.setAttribute('role', 'gridcell');
      element.setAttribute('aria-selected', String(child.border_style === 1));
      element.setAttribute('aria-label', child.caption ? `${child.caption} ${grid.getAttribute('aria-label')}` : 'no day');
      element.classList.toggle('tf-focus-ring', child.path === widget.focus_cell);
    }
    if (widget.focus_cell) grid.setAttribute('aria-activedescendant', idFor(widget.focus_cell));
    else grid.removeAttribute('aria-activedescendant');
  }

  // Each control's entry (its box, list or combo) is named by its caption label, else by the
  // control's name, and carries the control's state.
  nameControls(form) {
    const labels = form.widgets.filter((widget) => widget.kind === 'Label');
    for (const control of form.widgets) {
      const entry = control.kind === 'UserControl' ? this.entryOf(control) : null;
      if (!entry) continue;
      const caption = captionLabel(control, labels);
      const element = this.records.get(entry.path).element;
      setAttributeIf(element, 'aria-labelledby', caption ? idFor(caption.path) : null);
      setAttributeIf(element, 'aria-label', caption ? null : control.name);
      const state = this.controlStates.get(control.name) || {};
      setAttributeIf(element, 'aria-invalid', state.DataOK === false && entry.text ? 'true' : null);
      setAttributeIf(element, 'aria-required', state.Required === true ? 'true' : null);
    }
  }

  // A property page's fields are named by their caption labels, as a form's controls are.
  nameFields(page) {
    const labels = page.widgets.filter((widget) => widget.kind === 'Label');
    for (const field of page.widgets.filter((widget) => ENTRY_KINDS.has(widget.kind))) {
      const caption = captionLabel(field, labels);
      if (caption) this.records.get(field.path).element.setAttribute('aria-labelledby', idFor(caption.path));
    }
  }

  // The first visible widget of a control that a person types into or chooses from.
  entryOf(control) {
    return control.widgets.find((child) => child.visible && ENTRY_KINDS.has(child.kind)) ?? null;
  }

  element(path) {
    const record = this.records.get(path);
    return record ? record.element : null;
  }

  // The snapshot's fields of the widget drawn at the path.
  widget(path) {
    return this.records.get(path)?.node ?? null;
  }
}
