// The property browser of design mode: every property of the selected control's class and the
// extender's, each with an editor of its type, kept current in place as the control changes.
import { propertyEditor } from './editors.js';
import { placeLimits } from './layout.js';
import { fontOf } from './values.js';

// What the container keeps for every control beside the control's own properties.
const EXTENDER_PROPERTIES = [
  { name: 'Name', type: 'BSTR', readonly: true, help: 'The name the form knows the control by' },
  { name: 'Left', type: 'R4', isPlace: true, help: 'The distance from the form\'s left edge, in twips' },
  { name: 'Top', type: 'R4', isPlace: true, help: 'The distance from the form\'s top edge, in twips' },
  { name: 'Width', type: 'R4', isPlace: true, help: 'The width, in twips' },
  { name: 'Height', type: 'R4', isPlace: true, help: 'The height, in twips' },
  { name: 'TabIndex', type: 'I2', readonly: true, snapshot: 'tab_index', help: 'The place in the tab order' },
  { name: 'DataField', type: 'BSTR', help: 'The data field the control is bound to' },
];

// A caption label is the toolkit's own: its caption and its place.
export const LABEL_CLASS = {
  name: 'Label', help: 'A caption label for the control beside it',
  properties: [{ name: 'Caption', type: 'BSTR', help: 'The text; & marks the access letter' }],
};

const CATEGORIES = [
  ['Position', /^(Left|Top|Width|Height|TabIndex)$/],
  ['Data', /^(Name|DataField|Data_Type|Value|Text|Min|Max|Required|LimitToList|MaxLength|SQL_.*|DataOK|List.*|ItemData|NewIndex|SelDate|VisibleDate|Appointment|Sel.*)$/],
  ['Appearance', /Colou?r$|^(Font|BorderStyle|Appearance|Alignment|Caption|DisplayFormat|Button_Style|ShowErrors|NavBar|Show_Time|MultiLine|ScrollBars|MousePointer)$/],
];

function categoryOf(name) {
  return CATEGORIES.find(([, pattern]) => pattern.test(name))?.[0] ?? 'Behaviour';
}

// The properties of a class as the browser lists them: the class's own (the enumerated ones with
// the property pages' list items, which the server gives as their values) and the extender's,
// sorted by name or by category.
function listedProperties(classInfo, isControl, order) {
  const own = classInfo.properties.filter((property) => !property.hidden);
  const extender = isControl ? EXTENDER_PROPERTIES : EXTENDER_PROPERTIES.filter((property) => property.name !== 'DataField' && property.name !== 'TabIndex');
  const all = [...extender.filter((property) => !own.some((item) => item.name === property.name)), ...own];
  const byName = (a, b) => a.name.localeCompare(b.name);
  if (order === 'category')
    return all.sort((a, b) => categoryOf(a.name).localeCompare(categoryOf(b.name)) || byName(a, b));
  return all.sort(byName);
}

export class PropertyBrowser {
  // app: {send(commands), act(commands), history}; table: a <table>; help: where the focused
  // property's help shows.
  constructor(title, table, help, app) {
    this.title = title;
    this.table = table;
    this.help = help;
    this.app = app;
    this.name = null;
    this.classInfo = null;
    this.order = 'name';
    this.properties = [];
    this.values = new Map();
    this.rows = new Map();
  }

  setOrder(order) {
    this.order = order;
    const { name, classInfo } = this;
    this.name = null;
    this.show(name, classInfo);
  }

  // Lists the class's properties and reads their values; for the control already shown only the
  // values are read again and changed in place, so the focus and the scroll stay where they were.
  async show(name, classInfo) {
    const isSame = name === this.name && classInfo === this.classInfo && this.rows.size > 0;
    this.name = name;
    this.classInfo = classInfo;
    this.title.textContent = name ? `Properties of ${name}` : 'Properties';
    if (!isSame) {
      this.properties = classInfo ? listedProperties(classInfo, classInfo !== LABEL_CLASS, this.order) : [];
      this.table.replaceChildren();
      this.rows.clear();
      this.help.textContent = '';
    }
    if (!name || !this.properties.length) return;
    const read = this.properties.filter((property) => !property.snapshot);
    const answers = await this.app.send(read.map((property) => ({ cmd: 'get', target: name, member: property.name })));
    if (this.name !== name) return;
    const drawn = this.app.designer.control(name);
    this.properties.forEach((property) => {
      const answer = property.snapshot ? { ok: { vt: 'I2', v: drawn?.[property.snapshot] ?? 0 } } : answers[read.indexOf(property)]?.at(-1);
      const value = answer && 'ok' in answer ? answer.ok : null;
      this.values.set(property.name, value);
      if (!this.rows.has(property.name)) this.addRow(property, value, answer?.error);
      else this.rows.get(property.name).show(value);
    });
  }

  addRow(property, value, error) {
    const row = this.table.insertRow();
    row.dataset.property = property.name;
    const head = document.createElement('th');
    head.scope = 'row';
    const id = `prop-${property.name}`;
    const label = document.createElement('label');
    label.htmlFor = id;
    label.textContent = property.name;
    head.append(label);
    row.append(head);
    const cell = row.insertCell();
    const editor = propertyEditor(property, id, (newValue) => this.put(property, newValue, editor));
    editor.field.title = property.help || '';
    if (property.help) editor.field.setAttribute('aria-description', property.help);
    editor.field.addEventListener('focusin', () => { this.help.textContent = `${property.name}: ${property.help || ''}`; });
    const message = document.createElement('span');
    message.className = 'prop-error';
    message.id = `${id}-error`;
    message.setAttribute('role', 'alert');
    editor.field.setAttribute('aria-describedby', message.id);
    cell.append(editor.element, message);
    editor.show(value, error?.description);
    this.rows.set(property.name, { show: (shown) => editor.show(shown), editor, message });
  }

  // Puts the value; a value the control refuses, or a place outside the form, stays in the field
  // with the reason beside it, and nothing is applied. An applied change can be undone.
  async put(property, value, editor) {
    const row = this.rows.get(property.name);
    const before = this.values.get(property.name);
    const isFont = property.type === 'Font';
    const command = (shown) => ({ cmd: isFont ? 'putref' : 'put', target: this.name, member: property.name, value: isFont ? fontOf(shown) : shown });
    const refusal = property.isPlace ? this.placeRefusal(property.name, value.v) : null;
    const failure = refusal ?? (await this.app.send([command(value)]))[0]?.at(-1)?.error;
    row.message.textContent = failure ? failure.description || `Error ${failure.number}` : '';
    editor.setInvalid(Boolean(failure));
    if (failure) return false;
    if (before !== null && before !== undefined && !property.readonly)
      this.app.history.record(`${property.name} of ${this.name}`, [command(before)], [command(value)]);
    this.app.selectionChanged(this.name);
    return true;
  }

  // The designer keeps controls inside the form, in the browser as when they are dragged.
  placeRefusal(member, value) {
    const designer = this.app.designer;
    const control = designer.control(this.name);
    if (!control) return null;
    const [least, most] = placeLimits(member, designer.placeOf(control), designer.innerSize());
    if (value >= least && value <= most) return null;
    return { description: `${member} from ${least} to ${most} keeps ${this.name} inside the form` };
  }
}
