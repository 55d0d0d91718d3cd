// Typed values of the host protocol ({"vt": "I2", "v": 8}) shown as text and read from text.

// How a typed value reads in the panes: texts in quotes, Booleans as True and False.
export function formatValue(value) {
  if (value === null || value === undefined) return '';
  if (typeof value !== 'object') return String(value);
  switch (value.vt) {
    case 'EMPTY': return 'Empty';
    case 'NULL': return 'Null';
    case 'BSTR': return JSON.stringify(value.v);
    case 'BOOL': return value.v ? 'True' : 'False';
    case 'DATE': return `Date ${value.v}`;
    case 'ERROR': return `Error ${value.v}`;
    case undefined: return JSON.stringify(value);
    default: return String(value.v);
  }
}

// The text to put in an editing field for a value (texts without their quotes).
export function editText(value) {
  if (value && typeof value === 'object' && value.vt === 'BSTR') return value.v;
  return formatValue(value);
}

// The whole numbers each integer type holds; an OLE colour goes as a 32-bit integer.
const WHOLE_RANGES = { I2: [-32768, 32767], I4: [-2147483648, 2147483647] };
WHOLE_RANGES.OLE_COLOR = WHOLE_RANGES.I4;

function parseNumber(text, range) {
  const trimmed = text.trim();
  const hex = /^&H([0-9a-f]+)&?$/i.exec(trimmed);
  const number = hex ? parseInt(hex[1], 16) : Number(trimmed);
  if (trimmed === '' || !Number.isFinite(number)) throw new Error(`"${text}" is not a number`);
  if (range && !Number.isInteger(number)) throw new Error(`"${text}" is not a whole number`);
  if (range && (number < range[0] || number > range[1])) throw new Error(`${trimmed} is out of range: ${range[0]} to ${range[1]}`);
  return number;
}

// The value to put for a property of the given type from what the person wrote; texts go as
// texts, so that the control converts them by its own rules.
export function typedValue(type, text) {
  switch (type) {
    case 'I2':
    case 'I4':
    case 'OLE_COLOR':
      return { vt: type === 'I2' ? 'I2' : 'I4', v: parseNumber(text, WHOLE_RANGES[type]) };
    case 'R4':
    case 'R8':
      return { vt: type, v: parseNumber(text, null) };
    case 'BOOL':
      return { vt: 'BOOL', v: /^(true|-1|1|yes)$/i.test(text.trim()) };
    default:
      return { vt: 'BSTR', v: text };
  }
}

// A font as the host answers it (an object reference holding its properties) and as it is put by
// reference: {Name, Size, Bold, Italic, Underline, Strikethrough}.
export function fontOf(value) {
  return value && typeof value === 'object' && value.vt === 'DISPATCH' ? value.v : value;
}
