// Writes FILE.gz and FILE.br beside each FILE, at the best compression: the page fetches the
// .gz of the program and of the skins' data itself (any host serves them as they are), and a
// host that sends pre-compressed files (nginx's gzip_static, brotli_static) finds the rest.
//   node compress-site.js FILE...
'use strict';
const fs = require('fs');
const zlib = require('zlib');

for (const name of process.argv.slice(2)) {
  const bytes = fs.readFileSync(name);
  fs.writeFileSync(name + '.gz', zlib.gzipSync(bytes, {level: 9}));
  fs.writeFileSync(name + '.br', zlib.brotliCompressSync(bytes, {
    params: {[zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
             [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}));
}
