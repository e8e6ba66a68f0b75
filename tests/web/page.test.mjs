// The page in headless Chromium: every frame it shows is the headless device's frame of the
// same moment, pixel for pixel, read back from the canvas; the page's clock is the test's.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';
import fs from 'node:fs';
import path from 'node:path';

import {canvasPixels, clockTo, difference, displayPixels, headlessFrames, launch, openPage, pagePoint, serve,
        servers, setClock, siteDir, sourceDir, start, tap, waitFor, wireBytes,
        zoomedDifference} from './support.mjs';

const defaultSkin = path.join(sourceDir, 'skins', 'default');
const vgaSkin = path.join(sourceDir, 'skins', 'vga');
const answerArea = {x: 120, y: 145};  // in the default skin's MessageRect
const cancel = {x: 120, y: 294};      // the middle of its Cancel button
const interval = 41;                  // the answer area's timer
const tapAt = 100;
// The headless device's script of a tap on the answer area at tapAt.
const tapOnAnswerArea = [`down ${answerArea.x} ${answerArea.y} ${tapAt}`,
                         `up ${answerArea.x} ${answerArea.y} ${tapAt}`];
const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// The moments between the ticks of a reveal that the test reads: half an interval after each.
const tickTimes = ticks => ticks.map(k => tapAt + interval * k + 20);

async function expectFrame(page, expected, what) {
  const problem = difference(await canvasPixels(page), expected);
  assert.equal(problem, null, `${what}: ${problem}`);
}

// Steps the page's clock tick by tick to the last of times, comparing at each of them.
async function expectReveal(page, expectedFrames, times) {
  for (let t = tapAt + interval + 20, i = 0; i < times.length; t += interval) {
    await clockTo(page, t);
    if (t === times[i]) {
      await expectFrame(page, expectedFrames[i], `the frame at ${t} ms`);
      i++;
    }
  }
}

describe('the page', () => {
  let browser;
  let site;
  before(async () => {
    browser = await launch();
    site = await serve(siteDir);
  });
  after(async () => {
    await site?.close();
    await browser?.close();
  });

  test('shows the start frame, and a tap reveals the answer frame by frame', async () => {
    const times = tickTimes([1, 2, 3, 10, 19, 20]);
    const expected = headlessFrames({
      skin: defaultSkin,
      script: tapOnAnswerArea,
      frameTimes: [20, ...times]});
    const page = await openPage(browser);
    await start(page, site.url);
    await expectFrame(page, expected[0], 'the start frame');
    await setClock(page, tapAt);
    await tap(page, answerArea.x, answerArea.y);
    await expectReveal(page, expected.slice(1), times);
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('each ask starts the chime again from a tap\'s gesture', async () => {
    const page = await openPage(browser);
    await start(page, site.url);
    await tap(page, answerArea.x, answerArea.y);
    await waitFor(page, () => window.oraculixTest.sounds.length === 1, 'the chime');
    assert.equal(await page.evaluate(() => window.oraculixTest.audio.state), 'running');
    await tap(page, answerArea.x, answerArea.y);
    await waitFor(page, () => window.oraculixTest.sounds.length === 3, 'the chime again');
    assert.deepEqual(await page.evaluate(() => window.oraculixTest.sounds), ['start', 'stop', 'start']);
    await page.closeContext();
  });

  test('the audio output is open only while the chime plays', async () => {
    const page = await openPage(browser);
    await start(page, site.url);
    const state = () => page.evaluate(() => window.oraculixTest.audio?.state);
    for (const ask of [1, 2]) {
      await tap(page, answerArea.x, answerArea.y);
      await waitFor(page, `window.oraculixTest.sounds.length === ${ask}`, `chime ${ask}`);
      await waitFor(page, () => window.oraculixTest.audio.state === 'running', `the output open for chime ${ask}`);
      // The chime lasts 0.45 s of the page's real time.
      await waitFor(page, () => window.oraculixTest.audio.state === 'suspended', `the end of chime ${ask}`);
    }
    // A tap that asks nothing (beside the screen) leaves the output closed.
    await page.mouse.click(2, 2);
    await page.evaluate(() => new Promise(resolve => setTimeout(resolve, 200)));
    assert.equal(await state(), 'suspended', 'after a tap beside the screen');
    assert.equal(await page.evaluate(() => window.oraculixTest.sounds.length), 2);
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('on a phone a firm shake asks and a vibration marks the chime, neither with reduced motion', async () => {
    const shake = page => page.evaluate(() => {
      for (const x of [25, -25, 25]) {
        window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
          accelerationIncludingGravity: {x, y: 9.81, z: 0}, interval: 16}));
      }
    });
    for (const reduced of [false, true]) {
      const page = await openPage(browser, {viewport: phone});
      await page.evaluateOnNewDocument(() => {
        window.vibrations = [];
        navigator.vibrate = pattern => window.vibrations.push(pattern) >= 0;
      });
      if (reduced) {
        await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
      }
      await start(page, site.url);
      // A gesture first, as sound needs one.
      await page.touchscreen.tap(2, 2);
      // A gentle movement does not ask.
      await page.evaluate(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
        accelerationIncludingGravity: {x: 3, y: 9.81, z: 0}, interval: 16})));
      await shake(page);
      if (reduced) {
        await page.evaluate(() => new Promise(resolve => setTimeout(resolve, 300)));
        assert.deepEqual(await page.evaluate(() => window.oraculixTest.sounds), [], 'no ask');
      } else {
        await waitFor(page, () => window.oraculixTest.sounds.length === 1, 'the chime of the shake');
        assert.deepEqual(await page.evaluate(() => window.vibrations), [30]);
      }
      await page.closeContext();
    }
  });

  test('a key asks as a tap does', async () => {
    const space = 32;
    const times = tickTimes([1, 5, 20]);
    const expected = headlessFrames({
      skin: defaultSkin, script: [`keydown ${space} ${tapAt}`, `keyup ${space} ${tapAt}`],
      frameTimes: times});
    const page = await openPage(browser);
    await start(page, site.url);
    await setClock(page, tapAt);
    await page.keyboard.press('Space');
    await expectReveal(page, expected, times);
    await page.closeContext();
  });

  test('Cancel ends the program; a tap starts it again', async () => {
    const page = await openPage(browser);
    await start(page, site.url);
    await tap(page, cancel.x, cancel.y);
    await waitFor(page, () => document.getElementById('closed') !== null, 'the closed line');
    assert.equal(await page.$eval('#closed', line => line.textContent), 'Closed; tap to start again');
    assert.equal(await page.$('canvas'), null, 'no frozen frame is left');
    await Promise.all([page.waitForNavigation(), page.mouse.click(10, 10)]);
    await waitFor(page, () => window.oraculixTest.presents > 0, 'the first frame again');
    await expectFrame(page, headlessFrames({skin: defaultSkin, frameTimes: [20]})[0],
                      'the start frame after starting again');
    await page.closeContext();
  });

  test('on a phone the screen is a whole zoom of display pixels, centred, and a touch asks', async () => {
    const page = await openPage(browser, {viewport: phone});
    await start(page, site.url);
    // 1170 x 2532 display pixels hold the 240 x 320 screen 4 times (960 x 1280), centred.
    const box = await page.$eval('canvas', canvas => {
      const b = canvas.getBoundingClientRect();
      return {left: Math.round(b.left * 3), top: Math.round(b.top * 3),
              width: Math.round(b.width * 3), height: Math.round(b.height * 3),
              rendering: getComputedStyle(canvas).imageRendering};
    });
    assert.deepEqual(box,
                     {left: 105, top: 626, width: 960, height: 1280, rendering: 'pixelated'});
    const times = tickTimes([1, 20]);
    const expected = headlessFrames({
      skin: defaultSkin,
      script: tapOnAnswerArea,
      frameTimes: times});
    await setClock(page, tapAt);
    const point = await pagePoint(page, answerArea.x, answerArea.y);
    await page.touchscreen.tap(point.x, point.y);
    await expectReveal(page, expected, times);
    // Turned to landscape: the zoom follows (2532 x 1170 holds the screen 3 times).
    await page.setViewport({...phone, width: 844, height: 390});
    await waitFor(page, () => Math.round(document.querySelector('canvas').getBoundingClientRect().height * 3) === 960,
                  'the zoom of the turned phone');
    await page.closeContext();
  });

  // Each screen pixel is zoom x zoom display pixels, however the display's pixels fall on the
  // page's: the largest whole zoom that fits, the screen's corner on a whole display pixel.
  const screens = [
    {name: 'a desktop', viewport: {width: 1280, height: 800, deviceScaleFactor: 1}},
    {name: 'a phone at 3', viewport: phone},
    {name: 'a phone at 2.625', viewport: {width: 412, height: 915, deviceScaleFactor: 2.625,
                                          isMobile: true, hasTouch: true}},
    {name: 'a phone at 2, turned', viewport: {width: 740, height: 360, deviceScaleFactor: 2,
                                              isMobile: true, hasTouch: true}},
    {name: 'a tablet at 1.5', viewport: {width: 1024, height: 1366, deviceScaleFactor: 1.5}},
  ];
  for (const {name, viewport} of screens) {
    test(`every screen row and column is zoom display pixels on ${name}`, async () => {
      const display = await launch({ratio: viewport.deviceScaleFactor});
      const page = await openPage(display, {viewport});
      await start(page, site.url);
      const expected = headlessFrames({skin: defaultSkin, frameTimes: [20]})[0];
      const ratio = viewport.deviceScaleFactor;
      const across = Math.floor(viewport.width * ratio);
      const down = Math.floor(viewport.height * ratio);
      const zoom = Math.min(Math.floor(across / 240), Math.floor(down / 320));
      const left = Math.floor((across - 240 * zoom) / 2);
      const top = Math.floor((down - 320 * zoom) / 2);
      // Once the browser has placed the canvas.
      await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const problem = zoomedDifference(await displayPixels(page), expected, zoom, left, top);
      await display.close();
      assert.equal(problem, null, `at zoom ${zoom} from (${left}, ${top}): ${problem}`);
    });
  }

  test('one pointer at a time is the stylus: a second finger does nothing', async () => {
    const page = await openPage(browser, {viewport: phone});
    await start(page, site.url);
    await setClock(page, tapAt);
    const area = await pagePoint(page, answerArea.x, answerArea.y);
    const button = await pagePoint(page, cancel.x, cancel.y);
    const session = await page.createCDPSession();
    const touch = (type, points) => session.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([p, id]) => ({x: p.x, y: p.y, id}))});
    // One finger holds the answer area while another taps Cancel, which would close.
    await touch('touchStart', [[area, 0]]);
    await touch('touchStart', [[area, 0], [button, 1]]);
    await touch('touchMove', [[area, 0]]);
    await touch('touchEnd', []);
    const times = tickTimes([20]);
    const expected = headlessFrames({
      skin: defaultSkin,
      script: tapOnAnswerArea,
      frameTimes: times});
    await expectReveal(page, expected, times);
    assert.equal(await page.$('#closed'), null);
    await page.closeContext();
  });

  test('the browser\'s language is the locale', async () => {
    const expected = headlessFrames({skin: defaultSkin, language: 'de', frameTimes: [20]});
    const page = await openPage(browser, {languages: 'de-DE,de,en'});
    await start(page, site.url);
    await expectFrame(page, expected[0], 'the start frame in German');
    await page.closeContext();
  });

  test('a language of another code page brings its fonts, and only it', async () => {
    for (const [languages, language, fonts] of [['ru-RU,ru', 'ru', 'skin-default-1251.js'],
                                                ['el', 'el', 'skin-default-1253.js'],
                                                ['de-DE,de', 'de', null]]) {
      const expected = headlessFrames({skin: defaultSkin, language, frameTimes: [20]});
      const page = await openPage(browser, {languages});
      const fetched = await wireBytes(page);
      await start(page, site.url);
      await expectFrame(page, expected[0], `the start frame in ${language}`);
      const codePageFonts = Object.keys(fetched).filter(name => /^skin-default-\d+\./.test(name));
      assert.deepEqual(codePageFonts.filter(name => name.endsWith('.js')), fonts ? [fonts] : [],
                       `the fonts fetched for ${languages}`);
      await page.closeContext();
    }
  });

  test('the screen is named and focused, and the page\'s language is the one shown', async () => {
    for (const [languages, lang] of [[undefined, 'en'], ['de-DE,de,en', 'de'], ['xx-YY', 'en']]) {
      const page = await openPage(browser, {languages});
      await start(page, site.url);
      const seen = await page.evaluate(() => ({
        focused: document.activeElement?.id, role: document.getElementById('screen').getAttribute('role'),
        label: document.getElementById('screen').getAttribute('aria-label'), lang: document.documentElement.lang}));
      assert.equal(seen.focused, 'screen', 'the keys go to the screen');
      assert.equal(seen.role, 'img');
      assert.match(seen.label, /^Oraculix: ask a question/);
      assert.equal(seen.lang, lang, `the language of the page for ${languages}`);
      await page.closeContext();
    }
  });

  test('the live region says the version at start, then each answer once its reveal ends', async () => {
    const english = fs.readFileSync(path.join(defaultSkin, 'languages', 'en.mui'), 'latin1');
    const name = english.match(/^Name=(.*)$/m)[1].trim();
    const answers = [...english.matchAll(/^a\d+=(.*)$/gm)].map(m => m[1].trim().replaceAll('&', '\n'));
    const said = page => page.evaluate(() => {
      const region = document.getElementById('said');
      return {live: region.getAttribute('aria-live'), nodes: region.childNodes.length, text: region.textContent,
              width: region.getBoundingClientRect().width};
    });
    const page = await openPage(browser);
    await start(page, site.url);
    const atStart = await said(page);
    assert.deepEqual(atStart, {live: 'polite', nodes: 1, text: `v.0.4 ${name}`, width: 1});
    await setClock(page, tapAt);
    await tap(page, answerArea.x, answerArea.y);
    for (const t of tickTimes([...Array(19).keys()].map(k => k + 1))) {
      await clockTo(page, t);
    }
    assert.equal((await said(page)).text, atStart.text, 'the answer is not said while it fades in');
    await clockTo(page, tickTimes([20])[0]);
    const atEnd = await said(page);
    assert.equal(atEnd.nodes, 1);
    assert.ok(answers.includes(atEnd.text), `an answer of the language: ${JSON.stringify(atEnd.text)}`);
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  // Writes the German language file as the user's current.mui at once and waits for it in the
  // browser's storage.
  const germanFile = fs.readFileSync(path.join(defaultSkin, 'languages', 'de.mui'));
  const keepGerman = async page => {
    await page.evaluate(bytes => {
      Module.FS.mkdirTree('/user/oraculix');
      Module.FS.writeFile('/user/oraculix/current.mui', new Uint8Array(bytes));
    }, [...germanFile]);
    await waitFor(page, () => new Promise(resolve => {
      const open = indexedDB.open('/user');
      open.onsuccess = () => {
        const files = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
        files.count('/user/oraculix/current.mui').onsuccess = event => resolve(event.target.result === 1);
      };
      open.onerror = () => resolve(false);
    }), 'the file written back to the browser\'s storage');
  };

  test('a file of the user\'s own folder is kept in the browser and laid over the skin', async () => {
    const page = await openPage(browser);
    await start(page, site.url);
    await keepGerman(page);
    await page.reload();
    await waitFor(page, () => window.oraculixTest.presents > 0, 'the first frame');
    const german = headlessFrames({skin: defaultSkin, language: 'de', frameTimes: [20]})[0];
    await expectFrame(page, german, 'the start frame with the user\'s German');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de', 'the page\'s language');
    // Without the mark that says the folder holds something, the files are kept all the same
    // and are there again from the start after.
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await waitFor(page, () => localStorage.getItem('oraculix-user-folder') === 'kept',
                  'the folder found full');
    await page.reload();
    await waitFor(page, () => window.oraculixTest.presents > 0, 'the first frame');
    await expectFrame(page, german, 'the start frame with the user\'s German again');
    await page.closeContext();
  });

  test('a kept folder read before the program is compiled is laid out whole', async () => {
    const page = await openPage(browser);
    await start(page, site.url);
    await keepGerman(page);
    // The program compiled a second late: the browser's storage answers long before.
    await page.evaluateOnNewDocument(() => {
      const late = call => (...args) => new Promise(resolve => setTimeout(resolve, 1000)).then(() => call(...args));
      WebAssembly.instantiate = late(WebAssembly.instantiate);
      WebAssembly.instantiateStreaming = late(WebAssembly.instantiateStreaming);
    });
    await page.reload();
    await waitFor(page, () => window.oraculixTest.presents > 0, 'the first frame');
    assert.deepEqual(await page.evaluate(() => [...Module.FS.readFile('/user/oraculix/current.mui')]), [...germanFile],
                     'the user\'s file as it was kept');
    await expectFrame(page, headlessFrames({skin: defaultSkin, language: 'de', frameTimes: [20]})[0],
                      'the start frame with the user\'s German');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('?screen=480x640 shows the VGA skin, an unknown screen the default', async () => {
    const vga = await openPage(browser);
    await start(vga, site.url + '?screen=480x640');
    await expectFrame(vga, headlessFrames({skin: vgaSkin, screen: '480x640', frameTimes: [20]})[0],
                      'the VGA start frame');
    await vga.closeContext();
    const unknown = await openPage(browser);
    await start(unknown, site.url + '?screen=tiny');
    await expectFrame(unknown, headlessFrames({skin: defaultSkin, frameTimes: [20]})[0],
                      'the default start frame');
    await unknown.closeContext();
  });

  // Any host may forbid scripts and styles inside the page, and code made at run time.
  const strict = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'";
  for (const {name, common} of servers) {
    test(`starts under a strict Content-Security-Policy, from ${name}`, async () => {
      const strictSite = await serve(siteDir, {}, {common, headers: {'content-security-policy': strict}});
      const page = await openPage(browser);
      await page.evaluateOnNewDocument(() => {
        window.refused = [];
        document.addEventListener('securitypolicyviolation', event => {
          window.refused.push(`${event.violatedDirective} ${event.blockedURI}`);
        });
      });
      try {
        await start(page, strictSite.url);
        await expectFrame(page, headlessFrames({skin: defaultSkin, frameTimes: [20]})[0], 'the start frame');
        await page.evaluate(() => navigator.serviceWorker.ready);
        assert.deepEqual(await page.evaluate(() => window.refused), []);
      } finally {
        await page.closeContext();
        await strictSite.close();
      }
    });
  }

  test('says why it cannot run: no JavaScript, no WebAssembly, WebAssembly forbidden', async () => {
    const said = page => page.evaluate(() => {
      const line = document.querySelector('noscript p, #cannot-run');
      return line && line.getClientRects().length > 0 ? line.textContent : null;
    });
    const noScript = await openPage(browser);
    await noScript.setJavaScriptEnabled(false);
    await noScript.goto(site.url);
    assert.match(await noScript.evaluate(() => document.querySelector('noscript').textContent),
                 /needs JavaScript/);
    await noScript.closeContext();
    const noWasm = await openPage(browser);
    await noWasm.evaluateOnNewDocument(() => {
      delete window.WebAssembly;
    });
    await noWasm.goto(site.url);
    await waitFor(noWasm, () => document.getElementById('cannot-run') !== null, 'the message');
    assert.match(await said(noWasm), /cannot run in this browser: it has no WebAssembly/);
    await noWasm.closeContext();
    const forbidding = await serve(siteDir, {}, {headers: {'content-security-policy': "script-src 'self'"}});
    const forbidden = await openPage(browser);
    await forbidden.goto(forbidding.url);
    await waitFor(forbidden, () => document.getElementById('cannot-run') !== null, 'the message');
    assert.match(await said(forbidden), /WebAssembly is blocked here/);
    await forbidden.closeContext();
    await forbidding.close();
  });

  test('installs: the manifest has no installability errors', async () => {
    const page = await openPage(browser, {installable: true});
    await start(page, site.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const session = await page.createCDPSession();
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    const first = (await canvasPixels(page)).rgba.subarray(0, 3).toString('hex');
    assert.equal(manifest.theme_color, '#' + first, 'the theme is the colour of the screen\'s top');
    assert.deepEqual(manifest.icons.map(icon => [icon.sizes, icon.purpose ?? 'any']),
                     [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]);
    assert.equal(manifest.id, './');
    assert.equal(manifest.orientation, 'any', 'tablets and turned phones as they are held');
    const maskable = await page.evaluate(async () => (await fetch('icon-maskable-512.png')).ok);
    assert.ok(maskable, 'the maskable icon is there');
    await page.closeContext();
  });
});
