// OLE colours to CSS: plain 0x00BBGGRR colours and system colours through the default table.

// The default RGB of system colours 0 to 24 (the classic grey scheme), as 0xRRGGBB, and their names.
const SYSTEM_COLOURS = [
  [0xc0c0c0, 'Scroll bar'], // 0
  [0x008080, 'Desktop'], // 1
  [0x000080, 'Active title bar'], // 2
  [0x808080, 'Inactive title bar'], // 3
  [0xc0c0c0, 'Menu bar'], // 4
  [0xffffff, 'Window background'], // 5
  [0x000000, 'Window frame'], // 6
  [0x000000, 'Menu text'], // 7
  [0x000000, 'Window text'], // 8
  [0xffffff, 'Active title bar text'], // 9
  [0xc0c0c0, 'Active border'], // 10
  [0xc0c0c0, 'Inactive border'], // 11
  [0x808080, 'Application workspace'], // 12
  [0x000080, 'Highlight'], // 13
  [0xffffff, 'Highlight text'], // 14
  [0xc0c0c0, 'Button face'], // 15
  [0x808080, 'Button shadow'], // 16
  [0x808080, 'Disabled text'], // 17
  [0x000000, 'Button text'], // 18
  [0xc0c0c0, 'Inactive title bar text'], // 19
  [0xffffff, 'Button highlight'], // 20
  [0x000000, 'Button dark shadow'], // 21
  [0xdfdfdf, 'Button light'], // 22
  [0x000000, 'Tool tip text'], // 23
  [0xffffe1, 'Tool tip background'], // 24
];

export const SYSTEM_COLOUR_NAMES = SYSTEM_COLOURS.map(([, name]) => name);

export const SYSTEM = Object.freeze({
  activeTitle: 0x80000002,
  inactiveTitle: 0x80000003,
  windowBackground: 0x80000005,
  windowText: 0x80000008,
  activeTitleText: 0x80000009,
  highlight: 0x8000000d,
  highlightText: 0x8000000e,
  buttonFace: 0x8000000f,
  buttonShadow: 0x80000010,
  grayText: 0x80000011,
  buttonText: 0x80000012,
  buttonHighlight: 0x80000014,
  buttonDarkShadow: 0x80000015,
});

// The colour as the toolkit shows it, 0x00BBGGRR: system colours through the table, unknown
// system indices as black.
export function resolveColour(colour) {
  const value = colour >>> 0;
  if ((value & 0x80000000) === 0) return value & 0xffffff;
  const rgb = SYSTEM_COLOURS[value & 0x7fffffff]?.[0];
  if (rgb === undefined) return 0;
  return ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff);
}

// A 0x00BBGGRR value as a CSS hex colour.
export function bgrToCss(bgr) {
  const red = bgr & 0xff;
  const green = (bgr >> 8) & 0xff;
  const blue = (bgr >> 16) & 0xff;
  return '#' + [red, green, blue].map((part) => part.toString(16).padStart(2, '0')).join('');
}

export function cssColour(colour) {
  return bgrToCss(resolveColour(colour));
}
