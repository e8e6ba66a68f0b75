// The user's own folder in the browser's storage, when the storage is shared: every tab's
// change is kept.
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
    });
  }
});
