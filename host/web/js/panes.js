// The panes beside the form: the live event log and the selected control's values.
import { formatValue } from './values.js';

const LOG_LIMIT = 500;
// The longest a line waits for an idle moment to be written, in ms.
const LOG_WAIT = 100;

// One log line as the person reads it, or null for lines that are not happenings (answers).
export function describeLine(line) {
  if ('event' in line) return { kind: 'event', text: `${line.source}: ${line.event}(${(line.args || []).map(formatValue).join(', ')})` };
  if ('changed' in line) return { kind: 'changed', text: `${line.source}: ${line.changed} changed` };
  if ('dialog' in line) {
    const text = line.dialog === 'inputbox' ? line.prompt : line.text;
    return { kind: 'dialog', text: `${line.dialog} "${line.title}": ${text}` };
  }
  if ('shown' in line) return { kind: 'shown', text: `${line.shown} shown` };
  if ('closed' in line) return { kind: 'closed', text: `${line.closed} closed` };
  return null;
}

// The log is written when the page is idle, after the frame that draws what its lines came with:
// laying out a long log in that frame would delay a key's box by a millisecond.
export class EventLog {
  constructor(list, clearButton) {
    this.list = list;
    this.waiting = [];
    clearButton.addEventListener('click', () => {
      this.waiting = [];
      this.list.replaceChildren();
    });
  }

  add(lines) {
    const shown = lines.map(describeLine).filter(Boolean);
    if (!shown.length) return;
    if (!this.waiting.length) requestIdleCallback(() => this.write(), { timeout: LOG_WAIT });
    this.waiting.push(...shown);
  }

  write() {
    const entries = this.waiting.map((shown) => {
      const entry = document.createElement('li');
      entry.className = `log-${shown.kind}`;
      entry.textContent = shown.text;
      return entry;
    });
    this.waiting = [];
    this.list.append(...entries);
    while (this.list.children.length > LOG_LIMIT) this.list.firstElementChild.remove();
    this.list.parentElement.scrollTop = this.list.parentElement.scrollHeight;
  }
}

// The members shown for the selected entry box.
export const VALUE_MEMBERS = ['Value', 'DataOK', 'SQL_Value', 'SQL_Phrase', 'ListIndex'];

export class ValuesPane {
  constructor(title, table) {
    this.title = title;
    this.table = table;
  }

  // answers: one line list per member, in VALUE_MEMBERS order; null for a control that has none
  // of these members (a calendar).
  show(name, answers) {
    this.title.textContent = name ? `Values of ${name}` : 'Values';
    this.table.replaceChildren();
    if (!name) return;
    if (!answers) {
      this.table.insertRow().insertCell().textContent = 'not an entry box';
      return;
    }
    VALUE_MEMBERS.forEach((member, i) => {
      const answer = answers[i]?.at(-1);
      const row = this.table.insertRow();
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = member;
      const cell = row.insertCell();
      row.prepend(head);
      cell.dataset.member = member;
      cell.textContent = answer && 'ok' in answer ? formatValue(answer.ok) : '\u2014';
    });
  }
}
