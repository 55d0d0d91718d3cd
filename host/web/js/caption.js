// Captions with access keys: "&OK" shows the O underlined, "&&" a literal ampersand.

// The caption's parts: [{text, isAccess}] and the access key (lower case), if any.
export function parseCaption(caption) {
  const parts = [];
  let accessKey = null;
  let plain = '';
  for (let i = 0; i < caption.length; ++i) {
    const char = caption[i];
    if (char !== '&' || i + 1 >= caption.length) {
      plain += char;
      continue;
    }
    const next = caption[++i];
    if (next === '&') {
      plain += '&';
      continue;
    }
    if (plain) parts.push({ text: plain, isAccess: false });
    plain = '';
    parts.push({ text: next, isAccess: accessKey === null });
    if (accessKey === null) accessKey = next.toLowerCase();
  }
  if (plain) parts.push({ text: plain, isAccess: false });
  return { parts, accessKey };
}

// The caption as it reads (no ampersands), for labels of assistive technology.
export function captionText(caption) {
  return parseCaption(caption).parts.map((part) => part.text).join('');
}

// Fills the element with the caption, the access letter underlined.
export function setCaption(element, caption) {
  element.replaceChildren();
  for (const part of parseCaption(caption).parts) {
    if (part.isAccess) {
      const letter = document.createElement('u');
      letter.textContent = part.text;
      element.append(letter);
    } else {
      element.append(document.createTextNode(part.text));
    }
  }
}
