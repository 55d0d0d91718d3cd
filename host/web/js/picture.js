// Pictures of the snapshot (rows of OLE colours) drawn into canvases.
import { resolveColour } from './colour.js';

// A canvas of the picture at one canvas pixel per picture pixel; pixels of the mask colour show
// the face colour when the mask is in use, so the button face shows through them.
export function pictureCanvas(picture, { mask = null, face = null } = {}) {
  const canvas = document.createElement('canvas');
  canvas.width = picture.width;
  canvas.height = picture.height;
  const context = canvas.getContext('2d');
  const image = context.createImageData(picture.width, picture.height);
  const maskRgb = mask === null ? null : resolveColour(mask);
  picture.pixels.forEach((row, y) => {
    row.forEach((colour, x) => {
      const isMasked = maskRgb !== null && resolveColour(colour) === maskRgb;
      const at = (y * picture.width + x) * 4;
      if (isMasked && face === null) return;
      const shown = isMasked ? resolveColour(face) : resolveColour(colour);
      image.data[at] = shown & 0xff;
      image.data[at + 1] = (shown >> 8) & 0xff;
      image.data[at + 2] = (shown >> 16) & 0xff;
      image.data[at + 3] = 255;
    });
  });
  context.putImageData(image, 0, 0);
  return canvas;
}
