// The property browser of design mode: the selected control's properties from the type
// information, with their help strings, each editable in place.
import { editText, formatValue, typedValue } from './values.js';

export class PropertyBrowser {
  // app: {send(commands)}; table: a <table>; help: where the focused property's help shows.
  constructor(title, table, help, app) {
    this.title = title;
    this.table = table;
    this.help = help;
    this.app = app;
    this.name = null;
    this.properties = [];
  }

  // Lists the class's properties and reads their values from the control.
  async show(name, classInfo) {
    this.name = name;
    this.properties = classInfo ? classInfo.properties.filter((property) => !property.hidden) : [];
    this.title.textContent = name ? `Properties of ${name}` : 'Properties';
    this.table.replaceChildren();
    this.help.textContent = '';
    if (!name || !this.properties.length) return;
    const answers = await this.app.send(this.properties.map((property) =>
      ({ cmd: 'get', target: name, member: property.name })));
    if (this.name !== name) return;
    this.properties.forEach((property, i) => this.addRow(property, answers[i]?.at(-1)));
  }

  addRow(property, answer) {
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
    const hasValue = answer && 'ok' in answer;
    const field = this.field(property, hasValue ? answer.ok : null);
    field.id = id;
    field.title = property.help || '';
    field.setAttribute('aria-description', property.help || '');
    if (!hasValue) field.placeholder = answer?.error?.description ?? '';
    field.addEventListener('focus', () => { this.help.textContent = `${property.name}: ${property.help || ''}`; });
    cell.append(field);
  }

  field(property, value) {
    if (property.values?.length) {
      const select = document.createElement('select');
      for (const choice of property.values) {
        const option = document.createElement('option');
        option.value = String(parseInt(choice, 10));
        option.textContent = choice;
        select.append(option);
      }
      select.value = value ? String(value.v) : '';
      select.disabled = Boolean(property.readonly);
      select.addEventListener('change', () => this.put(property, select.value));
      return select;
    }
    const input = document.createElement('input');
    input.type = 'text';
    input.value = value === null ? '' : editText(value);
    input.dataset.shown = formatValue(value);
    input.readOnly = Boolean(property.readonly);
    input.addEventListener('change', () => this.put(property, input.value));
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') input.blur();
    });
    return input;
  }

  async put(property, text) {
    let value;
    try {
      value = typedValue(property.type, text);
    } catch (error) {
      this.help.textContent = error.message;
      return;
    }
    const [lines] = await this.app.send([{ cmd: 'put', target: this.name, member: property.name, value }]);
    const answer = lines?.at(-1);
    if (answer?.error) this.help.textContent = `${property.name}: ${answer.error.description}`;
    this.app.selectionChanged(this.name);
  }
}
