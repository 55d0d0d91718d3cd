// The designer's rules of places, in twips: the grid, keeping controls inside the form, and the
// first free place for a new control.

// The least width and height of a control the designer makes.
export const MIN_SIZE = 15;

export function snap(value, step) {
  return Math.round(value / step) * step;
}

// The place moved back inside the form's inner area (as far as its size lets it).
export function clampPlace(place, inner) {
  const left = Math.max(0, Math.min(place.left, inner.width - place.width));
  const top = Math.max(0, Math.min(place.top, inner.height - place.height));
  return { ...place, left, top };
}

// The values of Left, Top, Width or Height that keep a control at this place inside the form.
export function placeLimits(member, place, inner) {
  switch (member) {
    case 'Left': return [0, inner.width - place.width];
    case 'Top': return [0, inner.height - place.height];
    case 'Width': return [MIN_SIZE, inner.width - place.left];
    default: return [MIN_SIZE, inner.height - place.top];
  }
}

function overlaps(a, b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// The first place on the grid, row by row, where a control of that size touches no other one and
// lies inside the form; null on a form without such room.
export function freePlace(size, others, inner, step) {
  const margin = step;
  for (let top = margin; top + size.height <= inner.height; top += step) {
    for (let left = margin; left + size.width <= inner.width; left += step) {
      const place = { left, top, ...size };
      const padded = { left: left - margin / 2, top: top - margin / 2, width: size.width + margin, height: size.height + margin };
      if (!others.some((other) => overlaps(padded, other))) return place;
    }
  }
  return null;
}

// Where a new control goes on a full form: a grid step further down and right for each control
// there, so that it does not cover the last one exactly.
export function cascadePlace(size, count, inner, step) {
  const cascade = step * (count + 1);
  return clampPlace({ left: cascade, top: cascade, ...size }, inner);
}
