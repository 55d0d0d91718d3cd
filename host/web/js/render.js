// The renderer: draws a snapshot into the screen element, redrawing only what changed (by path).
import { cssColour, SYSTEM } from './colour.js';
import { View, createWidget, updateWidget, idFor } from './widgets.js';

// A widget's own fields, without its children: when they are unchanged, so is its drawing.
function signature(widget, extra) {
  const { widgets, ...own } = widget;
  return JSON.stringify(own) + extra;
}

export class Renderer {
  constructor(screen) {
    this.screen = screen;
    this.records = new Map();
    this.state = { openCombo: null };
    this.view = null;
    this.last = { created: [], updated: [], removed: [] };
    this.snapshot = null;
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
    const forms = snapshot.forms.map((form) => this.drawTree(form, this.screen, seen, stats, isNewScale));
    this.order(this.screen, forms, '.tf-Form');
    for (const [path, record] of this.records) {
      if (seen.has(path)) continue;
      record.element.remove();
      this.records.delete(path);
      stats.removed.push(path);
    }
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
    const extra = widget.kind === 'ComboBox' ? String(this.state.openCombo === widget.path) : '';
    const own = signature(widget, extra);
    if (own !== record.signature || isNewScale) {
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
    if (isChildDrawn && widget.widgets.some((child) => child.name === 'CdateC')) this.gridRoles(record, widget);
    return record.element;
  }

  // Keeps the children in the snapshot's order (later ones drawn above earlier ones).
  order(container, elements, selector) {
    const current = [...container.children].filter((child) => child.matches(selector));
    if (current.length === elements.length && current.every((child, i) => child === elements[i])) return;
    for (const element of elements) container.append(element);
  }

  // A month grid (day cells in a control array) reads as an ARIA grid: a header row and six weeks.
  gridRoles(record, widget) {
    const client = record.content;
    client.setAttribute('role', 'grid');
    const caption = widget.widgets.find((child) => child.name === 'Command2');
    client.setAttribute('aria-label', caption ? caption.caption : widget.name);
    const headers = widget.widgets.filter((child) => child.name === 'Label1');
    const cells = widget.widgets.filter((child) => child.name === 'CdateC');
    const rows = [headers.map((child) => idFor(child.path))];
    for (let week = 0; week * 7 < cells.length; ++week)
      rows.push(cells.slice(week * 7, week * 7 + 7).map((child) => idFor(child.path)));
    let holders = [...client.querySelectorAll(':scope > .tf-row')];
    while (holders.length < rows.length) {
      const row = document.createElement('div');
      row.className = 'tf-row';
      row.setAttribute('role', 'row');
      client.append(row);
      holders.push(row);
    }
    rows.forEach((ids, i) => holders[i].setAttribute('aria-owns', ids.join(' ')));
    headers.forEach((child) => this.records.get(child.path).element.setAttribute('role', 'columnheader'));
    for (const child of cells) {
      const element = this.records.get(child.path).element;
      element.setAttribute('role', 'gridcell');
      element.setAttribute('aria-selected', String(child.border_style === 1));
      element.setAttribute('aria-label', child.caption || 'no day');
    }
  }

  element(path) {
    const record = this.records.get(path);
    return record ? record.element : null;
  }
}
