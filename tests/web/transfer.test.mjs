// What a visit moves over the network: the program and the skin's data compressed from a
// host that compresses nothing, and make web-run's server (scripts/serve-web.py) sending
// every file with no-cache, compressed, its pre-compressed file where the site has one.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {launch, openPage, serve, siteDir, sourceDir, start, wireBytes} from './support.mjs';

// Each file the page loaded: the bytes on the wire, by name.
async function visit(browser, url) {
  const page = await openPage(browser);
  const bytes = await wireBytes(page);
  await start(page, url);
  await page.closeContext();
  return bytes;
}

function get(port, name, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port, path: name, headers}, response => {
      const chunks = [];
      response.on('data', chunk => chunks.push(chunk));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
                                        body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

describe('the transfer', () => {
  let browser;
  before(async () => {
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
  });

  test('the program and the skin arrive compressed from a host that compresses nothing', async () => {
    const server = await serve(siteDir, {}, {common: true});
    try {
      const bytes = await visit(browser, server.url);
      for (const name of ['oraculix.wasm', 'skin-default.data']) {
        assert.equal(bytes[name], undefined, `${name} is not fetched as it is`);
        const size = fs.statSync(path.join(siteDir, name)).size;
        assert.ok(bytes[name + '.gz'] < size / 2, `${name}.gz: ${bytes[name + '.gz']} bytes of ${size}`);
      }
    } finally {
      await server.close();
    }
  });

  test('make web-run\'s server: no-cache, compressed, pre-compressed files first', async () => {
    const port = 20000 + (process.pid % 20000);
    const server = spawn('python3', [path.join(sourceDir, 'scripts', 'serve-web.py'), '--port', String(port),
                                     siteDir], {stdio: ['ignore', 'pipe', 'inherit']});
    try {
      await new Promise(resolve => server.stdout.once('data', resolve));
      const page = await get(port, '/', {'accept-encoding': 'gzip, br'});
      assert.equal(page.status, 200);
      assert.equal(page.headers['cache-control'], 'no-cache');
      assert.equal(page.headers['content-encoding'], 'br', 'the site\'s index.html.br');
      assert.deepEqual(page.body, fs.readFileSync(path.join(siteDir, 'index.html.br')));
      const again = await get(port, '/', {'accept-encoding': 'gzip, br', 'if-none-match': page.headers.etag});
      assert.equal(again.status, 304);
      const icon = await get(port, '/icon-192.png', {'accept-encoding': 'gzip'});
      assert.equal(icon.headers['content-encoding'], undefined, 'a PNG as it is');
      const packed = await get(port, '/oraculix.wasm.gz', {'accept-encoding': 'gzip'});
      assert.equal(packed.headers['content-encoding'], undefined, 'a .gz as it is');
      assert.deepEqual(packed.body, fs.readFileSync(path.join(siteDir, 'oraculix.wasm.gz')));
      assert.equal((await get(port, '/../../etc/passwd')).status, 404);
      const plain = await get(port, '/oraculix.wasm');
      assert.equal(plain.headers['content-type'], 'application/wasm');
      assert.equal(plain.body.length, fs.statSync(path.join(siteDir, 'oraculix.wasm')).size);
    } finally {
      server.kill();
    }
  });
});
