// The user's own folder in the browser's storage, when the storage is shared, full, cleared or
// silent: every tab's change is kept, a write that fails is said and tried again, and the
// program starts whatever the storage does.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {launch, openPage, serve, servers, siteDir, start, waitFor} from './support.mjs';

const folder = '/user/oraculix';

// Writes a file of the user's folder as the program would.
function write(page, name, text) {
  return page.evaluate((folder, name, text) => {
    Module.FS.mkdirTree(folder);
    Module.FS.writeFile(folder + '/' + name, text);
  }, folder, name, text);
}

// The names of the files the browser's storage holds in the user's folder.
function stored(page) {
  return page.evaluate(folder => new Promise(resolve => {
    const open = indexedDB.open('/user');
    open.onupgradeneeded = () => open.transaction.abort();  // none yet: not made here
    open.onsuccess = () => {
      const names = [];
      if (!open.result.objectStoreNames.contains('FILE_DATA')) {
        open.result.close();
        resolve(names);
        return;
      }
      const cursor = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        if (cursor.result) {
          if (cursor.result.value.contents) {
            names.push(String(cursor.result.key).slice(folder.length + 1));
          }
          cursor.result.continue();
        } else {
          open.result.close();
          resolve(names.sort());
        }
      };
    };
    open.onerror = () => resolve([]);
  }), folder);
}

async function expectStored(page, names, what) {
  const deadline = Date.now() + 10000;
  let now = await stored(page);
  while (JSON.stringify(now) !== JSON.stringify(names) && Date.now() < deadline) {
    await new Promise(resolve => setTimeout(resolve, 50));
    now = await stored(page);
  }
  assert.deepEqual(now, names, what);
}

const noteText = page => page.evaluate(() => document.getElementById('note')?.textContent ?? null);

describe('the user\'s folder in the browser\'s storage', () => {
  let browser;
  before(async () => {
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
  });

  for (const {name, common} of servers) {
    describe(`from ${name}`, () => {
      let site;
      before(async () => {
        site = await serve(siteDir, {}, {common});
      });
      after(async () => {
        await site?.close();
      });

      test('two tabs keep each other\'s files', async () => {
        const first = await openPage(browser);
        await start(first, site.url);
        const context = first.browserContext();
        const second = await context.newPage();
        await second.goto(site.url);
        await waitFor(second, () => typeof Module === 'object' && Module.calledRun, 'the second tab');
        await write(first, 'first.txt', 'of the first tab');
        await expectStored(first, ['first.txt'], 'the first tab\'s file');
        await write(second, 'second.txt', 'of the second tab');
        await expectStored(first, ['first.txt', 'second.txt'], 'both tabs\' files');
        // Removing a file removes that file only.
        await second.evaluate(folder => Module.FS.unlink(folder + '/second.txt'), folder);
        await expectStored(first, ['first.txt'], 'the first tab\'s file after the second removed its own');
        await second.reload();
        await waitFor(second, () => typeof Module === 'object' && Module.calledRun, 'the second tab again');
        assert.equal(await second.evaluate(folder => Module.FS.readFile(folder + '/first.txt', {encoding: 'utf8'}),
                                           folder), 'of the first tab');
        await first.closeContext();
      });

      test('a full storage is said once, the changes kept, and saving resumes', async () => {
        const page = await openPage(browser);
        await page.evaluateOnNewDocument(() => {
          const put = IDBObjectStore.prototype.put;
          IDBObjectStore.prototype.put = function(...args) {
            if (window.storageFull) {
              throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            }
            return put.apply(this, args);
          };
        });
        await start(page, site.url);
        await page.evaluate(() => {
          window.storageFull = true;
        });
        await write(page, 'one.txt', '1');
        await waitFor(page, () => document.getElementById('note') !== null, 'the note');
        assert.equal(await noteText(page), 'Not saved: the browser\'s storage is full');
        await write(page, 'two.txt', '2');
        const said = page.lines.filter(line => /cannot keep your own folder/.test(line));
        assert.equal(said.length, 1, `one line in the console: ${page.lines.join(' | ')}`);
        assert.match(said[0], /QuotaExceededError/);
        await page.evaluate(() => {
          window.storageFull = false;
        });
        await write(page, 'three.txt', '3');
        await expectStored(page, ['one.txt', 'three.txt', 'two.txt'], 'every change once there is room');
        assert.equal(await noteText(page), null, 'the note gone once saved');
        await page.closeContext();
      });

      test('a storage cleared while the page runs gets the whole folder again', async () => {
        const page = await openPage(browser);
        await start(page, site.url);
        await write(page, 'before.txt', 'before');
        await expectStored(page, ['before.txt'], 'the file before');
        const session = await page.createCDPSession();
        await session.send('Storage.clearDataForOrigin',
                           {origin: new URL(site.url).origin, storageTypes: 'indexeddb'});
        await expectStored(page, ['before.txt'], 'the folder written again');
        await write(page, 'after.txt', 'after');
        await expectStored(page, ['after.txt', 'before.txt'], 'the folder with the file after');
        await page.reload();
        await waitFor(page, () => window.oraculixTest.presents > 0, 'the first frame');
        assert.equal(await page.evaluate(folder => Module.FS.readFile(folder + '/before.txt', {encoding: 'utf8'}),
                                         folder), 'before');
        await page.closeContext();
      });

      test('a storage that never answers: the program starts, and says so', async () => {
        const page = await openPage(browser);
        await page.evaluateOnNewDocument(() => {
          localStorage.setItem('oraculix-user-folder', 'kept');  // a folder was kept before
          indexedDB.open = () => ({});  // a request that never answers
        });
        await start(page, site.url);
        assert.equal(await noteText(page), 'Your saved settings could not be read from the browser\'s storage');
        assert.ok(page.lines.some(line => /cannot read your own folder.*does not answer/.test(line)),
                  page.lines.join(' | '));
        await page.closeContext();
      });
    });
  }
});
