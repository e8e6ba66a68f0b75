// The page as a site: it starts again offline from its service worker, takes a new build's
// files when the site changes, shows a site's one skin on any screen, and shows with a skin
// that lacks a file what the program shows without that file.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {canvasPixels, copySite, difference, headlessFrames, launch, openPage, packSkin, serve,
        servers, siteDir, sourceDir, start, waitFor} from './support.mjs';

const defaultSkin = path.join(sourceDir, 'skins', 'default');
const vgaSkin = path.join(sourceDir, 'skins', 'vga');

async function expectStartFrame(page, skin, screen = '240x320') {
  const problem = difference(await canvasPixels(page),
                             headlessFrames({skin, screen, frameTimes: [20]})[0]);
  assert.equal(problem, null, `the start frame: ${problem}`);
}

async function restart(page) {
  await page.reload();
  await waitFor(page, () => window.oraculixTest.presents > 0, 'the first frame');
}

describe('the site', () => {
  let browser;
  const folders = [];
  const running = [];  // servers a failed test left open
  const serveSite = async (...args) => {
    const server = await serve(...args);
    running.push(server);
    return server;
  };
  before(async () => {
    browser = await launch();
  });
  after(async () => {
    await Promise.all(running.map(server => server.close()));
    await browser?.close();
    folders.forEach(folder => fs.rmSync(folder, {recursive: true, force: true}));
  });

  test('starts again with its server gone, from the service worker', async () => {
    const server = await serveSite(siteDir);
    const page = await openPage(browser);
    // The VGA skin is the page's to keep: the worker keeps the default one of its own.
    await start(page, server.url + '?screen=480x640');
    await waitFor(page, async () => {
      const cache = await caches.open((await caches.keys())[0] || 'none');
      return (await cache.keys()).some(request => /\/skin-vga\.data/.test(request.url));
    }, 'the VGA skin kept');
    await server.close();
    await restart(page);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    await expectStartFrame(page, vgaSkin, '480x640');
    await page.goto(server.url);
    await waitFor(page, () => window.oraculixTest.presents > 0, 'the first frame');
    await expectStartFrame(page, defaultSkin);
    await page.closeContext();
  });

  for (const {name, common} of servers) {
    test(`a new build of the site replaces the files the worker keeps, from ${name}`, async () => {
      const site = copySite();
      folders.push(site);
      const server = await serveSite(site, {}, {common});
      const page = await openPage(browser);
      await start(page, server.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const kept = await page.evaluate(() => caches.keys());
      // The files went through the browser's cache too: a reload takes them from there.
      await restart(page);
      // A rebuild: another page, so another digest in the worker.
      const index = path.join(site, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<!-- rebuilt --><title>'));
      const worker = path.join(site, 'service-worker.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/(var CACHE = 'oraculix-[^']*)'/, '$1-new\''));
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await waitFor(page, async () => (await caches.keys()).some(name => name.endsWith('-new')) &&
                                     (await caches.keys()).length === 1, 'the new build kept alone');
      const keptPage = await page.evaluate(async () => (await (await caches.match('index.html')).text()));
      assert.match(keptPage, /rebuilt/, 'the new worker keeps the new page, not the browser\'s copy');
      // The running page says so, once, and restarts when told.
      await waitFor(page, () => document.getElementById('note')?.textContent === 'Updated; tap to restart',
                    'the note of the update');
      assert.equal(await page.$$eval('#note', notes => notes.length), 1);
      await Promise.all([page.waitForNavigation(), page.click('#note')]);
      await waitFor(page, () => window.oraculixTest.presents > 0, 'the first frame');
      assert.match(await page.content(), /rebuilt/);
      assert.equal(await page.$('#note'), null, 'the restarted page has nothing to say');
      assert.notDeepEqual(await page.evaluate(() => caches.keys()), kept);
      await server.close();
      await page.closeContext();
    });
  }

  for (const {name, common} of servers) {
    test(`started offline, any screen shows after one visit online, from ${name}`, async () => {
      const server = await serveSite(siteDir, {}, {common});
      const page = await openPage(browser);
      await start(page, server.url);
      await waitFor(page, async () => {
        const cache = await caches.open((await caches.keys())[0] || 'none');
        return (await cache.keys()).some(request => /\/skin-vga\.data/.test(request.url));
      }, 'the VGA skin kept in the background');
      await server.close();
      await page.goto(server.url + '?screen=480x640');
      await waitFor(page, () => window.oraculixTest.presents > 0, 'the first frame');
      await expectStartFrame(page, vgaSkin, '480x640');
      await page.closeContext();
    });

    test(`started offline without the screen's skin, the page says so, from ${name}`, async () => {
      const site = copySite();
      folders.push(site);
      for (const name of ['skin-vga.data', 'skin-vga.data.gz']) {
        fs.rmSync(path.join(site, name));  // not to be had while online
      }
      const server = await serveSite(site, {}, {common});
      const page = await openPage(browser);
      await start(page, server.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await server.close();
      await page.goto(server.url + '?screen=480x640');
      await waitFor(page, () => /skin \(480x640\) is not on this device/.test(document.getElementById('note')?.textContent),
                    'the note of the missing skin');
      await page.closeContext();
    });
  }

  test('a site of one skin (make web SKIN=DIR) shows it on every screen', async () => {
    const site = copySite();
    folders.push(site);
    for (const name of ['skin-vga.js', 'skin-vga.data']) {
      fs.rmSync(path.join(site, name));
    }
    const script = path.join(site, 'start.js');
    fs.writeFileSync(script, fs.readFileSync(script, 'utf8').replace(/var skins = \[[^\]]*\]/,
                                                                      'var skins = ["default"]'));
    packSkin(site, vgaSkin);
    const server = await serveSite(site);
    const page = await openPage(browser);
    await start(page, server.url + '?screen=480x640');
    await expectStartFrame(page, vgaSkin, '480x640');
    await server.close();
    await page.closeContext();
  });

  test('a skin without its background shows what the program shows without it', async () => {
    const skin = fs.mkdtempSync(path.join(os.tmpdir(), 'oraculix-skin-'));
    folders.push(skin);
    fs.cpSync(defaultSkin, skin, {recursive: true});
    fs.rmSync(path.join(skin, 'background.bmp'));
    const site = copySite();
    folders.push(site);
    packSkin(site, skin);
    const server = await serveSite(site);
    const page = await openPage(browser);
    await start(page, server.url);
    await expectStartFrame(page, skin);
    const whole = headlessFrames({skin: defaultSkin, frameTimes: [20]})[0];
    assert.notEqual(difference(await canvasPixels(page), whole), null, 'the background is missing');
    await server.close();
    await page.closeContext();
  });
});
