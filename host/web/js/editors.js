// The property browser's editors, one per kind of value: a list for enumerated members, a check
// for Booleans, colours with the system colours and a picker, fonts, dates, and text for the rest.
import { cssColour, SYSTEM_COLOUR_NAMES } from './colour.js';
import { editText, fontOf, typedValue } from './values.js';

// Each editor: {element, field (what takes the focus), show(value, note), setInvalid(bool)};
// `commit(value)` puts a typed value.
export function propertyEditor(property, id, commit) {
  if (property.values?.length) return choiceEditor(property, id, commit);
  switch (property.type) {
    case 'BOOL': return checkEditor(property, id, commit);
    case 'OLE_COLOR': return colourEditor(property, id, commit);
    case 'Font': return fontEditor(property, id, commit);
    case 'DATE': return dateEditor(property, id, commit);
    default: return textEditor(property, id, commit);
  }
}

function invalidSetter(field) {
  return (isInvalid) => {
    if (isInvalid) field.setAttribute('aria-invalid', 'true');
    else field.removeAttribute('aria-invalid');
  };
}

function textEditor(property, id, commit) {
  const input = document.createElement('input');
  input.type = 'text';
  input.id = id;
  input.readOnly = Boolean(property.readonly);
  let shown = '';
  // The text last sent or refused: Enter and the change event that follows it, or the focus
  // leaving after a refusal, do not send it again.
  let tried = null;
  const apply = () => {
    const text = input.value;
    if (text === shown || text === tried) return;
    tried = text;
    let value;
    try {
      value = typedValue(property.type, text);
    } catch (error) {
      input.setAttribute('aria-invalid', 'true');
      input.nextElementSibling.textContent = error.message;
      return;
    }
    commit(value).then((isApplied) => { if (isApplied) shown = text; });
  };
  input.addEventListener('change', apply);
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') apply();
    // Escape takes back what was typed and not yet applied.
    if (event.key === 'Escape' && input.value !== shown) {
      input.value = shown;
      event.preventDefault();
    }
  });
  return {
    element: input,
    field: input,
    // A field being edited keeps what the person wrote.
    show(value, note) {
      const text = value === null ? '' : editText(value);
      const isEditing = document.activeElement === input && input.value !== shown;
      if (text !== shown) tried = null;
      shown = text;
      if (!isEditing) input.value = text;
      input.placeholder = value === null ? note ?? '' : '';
    },
    setInvalid: invalidSetter(input),
  };
}

function choiceEditor(property, id, commit) {
  const select = document.createElement('select');
  select.id = id;
  for (const choice of property.values) {
    const option = document.createElement('option');
    option.value = String(parseInt(choice, 10));
    option.textContent = choice;
    select.append(option);
  }
  select.disabled = Boolean(property.readonly);
  select.addEventListener('change', () => commit({ vt: property.type === 'I4' ? 'I4' : 'I2', v: Number(select.value) }));
  return {
    element: select,
    field: select,
    show(value) { select.value = value ? String(value.v) : ''; },
    setInvalid: invalidSetter(select),
  };
}

function checkEditor(property, id, commit) {
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.id = id;
  box.disabled = Boolean(property.readonly);
  box.addEventListener('change', () => commit({ vt: 'BOOL', v: box.checked }));
  return {
    element: box,
    field: box,
    show(value) { box.checked = Boolean(value?.v); },
    setInvalid: invalidSetter(box),
  };
}

// The system colours by name in a list, and any other colour from the picker.
function colourEditor(property, id, commit) {
  const group = document.createElement('span');
  group.className = 'prop-colour';
  const select = document.createElement('select');
  select.id = id;
  const custom = document.createElement('option');
  custom.value = 'custom';
  custom.textContent = 'Custom colour';
  select.append(custom);
  SYSTEM_COLOUR_NAMES.forEach((name, index) => {
    const option = document.createElement('option');
    option.value = String(0x80000000 + index);
    option.textContent = name;
    select.append(option);
  });
  const picker = document.createElement('input');
  picker.type = 'color';
  picker.setAttribute('aria-label', `${property.name}: custom colour`);
  const swatch = document.createElement('span');
  swatch.className = 'prop-swatch';
  swatch.setAttribute('aria-hidden', 'true');
  group.append(swatch, select, picker);
  const asLong = (colour) => ({ vt: 'I4', v: colour > 0x7fffffff ? colour - 0x100000000 : colour });
  select.addEventListener('change', () => {
    if (select.value !== 'custom') commit(asLong(Number(select.value)));
  });
  picker.addEventListener('change', () => {
    const rgb = parseInt(picker.value.slice(1), 16);
    // The picker gives 0xRRGGBB; an OLE colour is 0x00BBGGRR.
    commit(asLong(((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)));
  });
  select.disabled = picker.disabled = Boolean(property.readonly);
  return {
    element: group,
    field: select,
    show(value) {
      const colour = value ? (value.v >>> 0) : 0;
      const isSystem = colour >= 0x80000000 && colour - 0x80000000 < SYSTEM_COLOUR_NAMES.length;
      select.value = isSystem ? String(colour) : 'custom';
      swatch.style.backgroundColor = cssColour(colour);
      picker.value = cssColour(colour);
    },
    setInvalid: invalidSetter(select),
  };
}

// A font: its name, size in points, bold and italic, put by reference as a whole.
function fontEditor(property, id, commit) {
  const group = document.createElement('span');
  group.className = 'prop-font';
  group.setAttribute('role', 'group');
  group.setAttribute('aria-label', property.name);
  const name = document.createElement('input');
  name.type = 'text';
  name.id = id;
  name.setAttribute('aria-label', `${property.name} name`);
  const size = document.createElement('input');
  size.type = 'number';
  size.min = '1';
  size.max = '200';
  size.step = '0.5';
  size.setAttribute('aria-label', `${property.name} size in points`);
  const flags = ['Bold', 'Italic', 'Underline'].map((flag) => {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    label.append(box, flag[0]);
    label.title = flag;
    box.setAttribute('aria-label', flag);
    return { flag, box, label };
  });
  group.append(name, size, ...flags.map((item) => item.label));
  const send = () => {
    const font = { Name: name.value, Size: Number(size.value) };
    for (const { flag, box } of flags) font[flag] = box.checked;
    commit(font);
  };
  for (const field of [name, size, ...flags.map((item) => item.box)]) field.addEventListener('change', send);
  return {
    element: group,
    field: name,
    show(value) {
      const font = fontOf(value);
      if (!font || typeof font !== 'object') return;
      if (document.activeElement !== name) name.value = font.Name ?? '';
      if (document.activeElement !== size) size.value = String(font.Size ?? '');
      for (const { flag, box } of flags) box.checked = Boolean(font[flag]);
    },
    setInvalid: invalidSetter(name),
  };
}

// Dates are serials (days from 30 December 1899); the editor shows a calendar date.
const EPOCH = Date.UTC(1899, 11, 30);
const DAY = 86400000;

function dateEditor(property, id, commit) {
  const input = document.createElement('input');
  input.type = 'date';
  input.id = id;
  input.readOnly = Boolean(property.readonly);
  input.addEventListener('change', () => {
    if (!input.value) return;
    commit({ vt: 'DATE', v: Math.round((Date.parse(input.value) - EPOCH) / DAY) });
  });
  return {
    element: input,
    field: input,
    show(value) {
      input.value = value?.vt === 'DATE' ? new Date(EPOCH + Math.floor(value.v) * DAY).toISOString().slice(0, 10) : '';
    },
    setInvalid: invalidSetter(input),
  };
}
