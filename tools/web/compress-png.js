// Rewrites a PNG with its image data deflated at the best compression: the icon generator
// stores its pixels without compression, which a page should not send.
//   node compress-png.js IN.png OUT.png
// With --maskable, an icon that a phone may cut to any shape: IN.png in the middle of a square
// of SIZE pixels filled with the colour #RRGGBB, inside the circle that every shape keeps.
//   node compress-png.js --maskable IN.png SIZE '#RRGGBB' OUT.png
// Required as a module, it gives chunk(type, data), a PNG chunk with its checksum, and
// decode(png), the pixels of an 8-bit RGB or RGBA picture as {width, height, rgba}.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) {
    c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) {
    c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  }
  return (c ^ 0xFFFFFFFF) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// Each row filtered as the PNG format allows, here by the Paeth predictor, which suits a
// picture of smooth shades.
function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function decode(file) {
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) {
        throw new Error('not an 8-bit RGB or RGBA picture without interlacing');
      }
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const rows = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const plain = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = rows[y * (stride + 1)];
    const line = rows.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? plain[y * stride + i - channels] : 0;
      const b = y > 0 ? plain[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? plain[(y - 1) * stride + i - channels] : 0;
      const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      plain[y * stride + i] = (line[i] + predicted) & 0xFF;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    plain.copy(rgba, i * 4, i * channels, i * channels + 3);
    rgba[i * 4 + 3] = channels === 4 ? plain[i * channels + 3] : 255;
  }
  return {width, height, rgba};
}

module.exports = {chunk, decode};
if (require.main !== module) {
  return;
}

// The icon over the colour, its middle at the square's: the icon's corners lie within the
// circle of 40% of the square that every mask keeps when the icon is at most 56% of it.
function maskable(icon, size, colour) {
  const [r, g, b] = [1, 3, 5].map(i => parseInt(colour.slice(i, i + 2), 16));
  const left = Math.floor((size - icon.width) / 2);
  const top = Math.floor((size - icon.height) / 2);
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const at = y * (size * 4 + 1) + 1 + x * 4;
      const ix = x - left;
      const iy = y - top;
      let alpha = 0;
      let pixel = [0, 0, 0];
      if (ix >= 0 && iy >= 0 && ix < icon.width && iy < icon.height) {
        const from = (iy * icon.width + ix) * 4;
        pixel = [...icon.rgba.subarray(from, from + 3)];
        alpha = icon.rgba[from + 3];
      }
      rows[at] = Math.round((pixel[0] * alpha + r * (255 - alpha)) / 255);
      rows[at + 1] = Math.round((pixel[1] * alpha + g * (255 - alpha)) / 255);
      rows[at + 2] = Math.round((pixel[2] * alpha + b * (255 - alpha)) / 255);
      rows[at + 3] = 255;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(rows, {level: 9})),
                        chunk('IEND', Buffer.alloc(0))]);
}

if (process.argv[2] === '--maskable') {
  const [input, size, colour, output] = process.argv.slice(3);
  const icon = decode(fs.readFileSync(input));
  if (icon.width > 0.56 * Number(size) || !/^#[0-9a-fA-F]{6}$/.test(colour)) {
    console.error('compress-png: the icon is too large for the safe circle, or the colour is not #RRGGBB');
    process.exit(2);
  }
  fs.writeFileSync(output, maskable(icon, Number(size), colour));
  return;
}

const [input, output] = process.argv.slice(2);
const png = fs.readFileSync(input);
const signature = png.subarray(0, 8);
const chunks = [];
const image = [];
for (let at = 8; at < png.length;) {
  const length = png.readUInt32BE(at);
  const type = png.toString('latin1', at + 4, at + 8);
  const data = png.subarray(at + 8, at + 8 + length);
  if (type === 'IDAT') {
    image.push(data);
    if (image.length === 1) {
      chunks.push(null);  // where the image data goes
    }
  } else {
    chunks.push(chunk(type, data));
  }
  at += 12 + length;
}
function refiltered(raw, width, bytesPerPixel) {
  const stride = width * bytesPerPixel;
  const rows = raw.length / (stride + 1);
  const out = Buffer.alloc(raw.length);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < rows; y++) {
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    if (raw[y * (stride + 1)] !== 0) {
      return raw;  // already filtered: kept as it is
    }
    const target = out.subarray(y * (stride + 1), (y + 1) * (stride + 1));
    target[0] = 4;
    for (let x = 0; x < stride; x++) {
      const left = x >= bytesPerPixel ? row[x - bytesPerPixel] : 0;
      const upLeft = x >= bytesPerPixel ? previous[x - bytesPerPixel] : 0;
      target[x + 1] = (row[x] - paeth(left, previous[x], upLeft)) & 0xFF;
    }
    previous = row;
  }
  return out;
}

const header = png.subarray(16, 29);  // IHDR's data
const width = header.readUInt32BE(0);
const bytesPerPixel = {2: 3, 6: 4}[header[9]];
let raw = zlib.inflateSync(Buffer.concat(image));
if (header[8] === 8 && bytesPerPixel && header[12] === 0) {
  raw = refiltered(raw, width, bytesPerPixel);
}
const deflated = zlib.deflateSync(raw, {level: 9});
fs.writeFileSync(output, Buffer.concat([signature, ...chunks.map(c => c || chunk('IDAT', deflated))]));
