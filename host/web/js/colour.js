// OLE colours to CSS: plain 0x00BBGGRR colours and system colours through the default table.

// The default RGB of system colours 0 to 24 (the classic grey scheme), as 0xRRGGBB.
const SYSTEM_COLOURS = [
  0xc0c0c0, // 0 scroll bar
  0x008080, // 1 desktop
  0x000080, // 2 active title bar
  0x808080, // 3 inactive title bar
  0xc0c0c0, // 4 menu bar
  0xffffff, // 5 window background
  0x000000, // 6 window frame
  0x000000, // 7 menu text
  0x000000, // 8 window text
  0xffffff, // 9 active title bar text
  0xc0c0c0, // 10 active border
  0xc0c0c0, // 11 inactive border
  0x808080, // 12 application workspace
  0x000080, // 13 highlight
  0xffffff, // 14 highlight text
  0xc0c0c0, // 15 button face
  0x808080, // 16 button shadow
  0x808080, // 17 disabled text
  0x000000, // 18 button text
  0xc0c0c0, // 19 inactive title bar text
  0xffffff, // 20 button highlight
  0x000000, // 21 button dark shadow
  0xdfdfdf, // 22 button light
  0x000000, // 23 tool tip text
  0xffffe1, // 24 tool tip background
];

export const SYSTEM = Object.freeze({
  activeTitle: 0x80000002,
  inactiveTitle: 0x80000003,
  windowBackground: 0x80000005,
  windowText: 0x80000008,
  activeTitleText: 0x80000009,
  inactiveTitleText: 0x80000013,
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
  const rgb = SYSTEM_COLOURS[value & 0x7fffffff];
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
