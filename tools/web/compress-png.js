// Rewrites a PNG with its image data deflated at the best compression: the icon generator
// stores its pixels without compression, which a page should not send.
//   node compress-png.js IN.png OUT.png
// Required as a module, it gives chunk(type, data), a PNG chunk with its checksum.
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

module.exports = {chunk};
if (require.main !== module) {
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
// Each row filtered as the PNG format allows, here by the Paeth predictor, which suits a
// picture of smooth shades.
function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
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
