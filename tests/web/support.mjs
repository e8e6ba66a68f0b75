// What the page's tests and figures share: the built site served on 127.0.0.1, headless
// Chromium driven by puppeteer-core, the page's clock and randomness in the test's hands, the
// canvas read back, and the headless device's frames of the same moments to compare with.
import {spawnSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import puppeteer from 'puppeteer-core';

const here = path.dirname(new URL(import.meta.url).pathname);
export const sourceDir = path.resolve(here, '../..');
export const buildDir = process.env.ORACULIX_WEB_BUILD || path.join(sourceDir, 'build-web');
export const siteDir = path.join(buildDir, 'site');
const headlessFramesProgram = path.join(buildDir, 'web', 'headless_frames.js');

// --- the site on a local server ---------------------------------------------------------------

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.gz': 'application/gzip', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves folder on 127.0.0.1 at a free port; extra maps paths to bodies of pages of the test's
// own, headers to headers added to every answer. As the project's own server does: gzipped
// where the browser takes it, no-cache and a tag for revalidation. With common, as common servers
// do by default (Python's http.server, nginx): the file's Last-Modified, no Cache-Control and no
// compression, which lets the browser's cache keep a file for a tenth of its age unasked.
export async function serve(folder, extra = {}, {common = false, headers: added = {}} = {}) {
  const gzipped = new Map();  // compressed once, as a server keeps them
  const started = new Date();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let body = extra[name];
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    let modified = started;
    if (body === undefined) {
      if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404).end();
        return;
      }
      body = fs.readFileSync(file);
      modified = fs.statSync(file).mtime;
    }
    const headers = {'content-type': types[path.extname(file)] || 'text/html; charset=utf-8',
                     ...added};
    if (common) {
      headers['last-modified'] = modified.toUTCString();
      const since = Date.parse(request.headers['if-modified-since'] || '');
      if (since >= Math.floor(modified.getTime() / 1000) * 1000) {
        response.writeHead(304, headers).end();
        return;
      }
      response.writeHead(200, headers).end(body);
      return;
    }
    const tag = '"' + crypto.createHash('sha1').update(body).digest('hex') + '"';
    headers['cache-control'] = 'no-cache';
    headers['etag'] = tag;
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      headers['content-encoding'] = 'gzip';
      if (!gzipped.has(tag)) {
        gzipped.set(tag, zlib.gzipSync(body));
      }
      body = gzipped.get(tag);
    }
    response.writeHead(200, headers).end(body);
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  const sockets = new Set();
  server.on('connection', socket => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise(resolve => {
      sockets.forEach(socket => socket.destroy());
      server.close(resolve);
    }),
  };
}

// --- the browser ---------------------------------------------------------------------------

function findChromium() {
  if (process.env.ORACULIX_CHROMIUM) {
    return process.env.ORACULIX_CHROMIUM;
  }
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) {
        return candidate;
      }
    }
  }
  throw new Error('no Chromium on PATH: run make deps, or set ORACULIX_CHROMIUM');
}

// Headless Chromium with a profile of its own, that stays off the network but for the test's
// server. Its sandbox does not start as root, so only root goes without it. With ratio, its
// display has that many pixels per page pixel, and its screenshots show them: a ratio only
// emulated (a viewport's deviceScaleFactor) lays the page out for it but shows page pixels.
export async function launch({ratio} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'oraculix-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (ratio) {
    args.push(`--force-device-scale-factor=${ratio}`);
  }
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({executablePath: findChromium(), headless: true, args});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// Put into the page before any of its scripts: the clock the program reads
// (performance.now()) moves only when the test says, the random start of the device clock is
// 0 as the headless device's is, and the page's timers, canvas and sound are watched.
function takeTheClock() {
  let now = 0;
  const test = window.oraculixTest = {timersRun: 0, presents: 0, set: ms => { now = ms; }};
  performance.now = () => now;
  crypto.getRandomValues = array => array.fill(0);
  const setTimer = window.setTimeout;
  window.setTimeout = (callback, ms, ...rest) => setTimer(() => {
    try {
      callback(...rest);
    } finally {
      test.timersRun++;
    }
  }, ms);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    test.presents++;
    return put.apply(this, args);
  };
  const Audio = window.AudioContext;
  window.AudioContext = class extends Audio {
    constructor(...args) {
      super(...args);
      test.audio = this;
    }
  };
  test.sounds = [];  // 'start' and 'stop' of each sound, in order
  for (const call of ['start', 'stop']) {
    const original = AudioBufferSourceNode.prototype[call];
    AudioBufferSourceNode.prototype[call] = function(...args) {
      test.sounds.push(call);
      return original.apply(this, args);
    };
  }
}

// A page in a fresh context (its own storage and service worker), with its clock taken. An
// installed page cannot come from such a context, which is a private window: installable
// takes the browser's own.
export async function openPage(browser, {viewport, languages, installable} = {}) {
  const context = installable ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.lines = [];  // every line of the page's console
  page.on('pageerror', error => page.errors.push(error.message));
  page.on('console', message => {
    page.lines.push(message.text());
    if (message.type() === 'error') {
      page.errors.push(message.text());
    }
  });
  if (viewport) {
    await page.setViewport(viewport);
  }
  if (languages) {
    const session = await page.createCDPSession();
    await session.send('Emulation.setUserAgentOverride',
                       {userAgent: await browser.userAgent(), acceptLanguage: languages});
  }
  await page.evaluateOnNewDocument(takeTheClock);
  page.closeContext = () => (installable ? page.close() : context.close());
  return page;
}

// Bytes on the wire of every file the page loads from now on, as the network reports them,
// by name: filled in as they arrive.
export async function wireBytes(page) {
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  const names = {};
  const bytes = {};
  session.on('Network.responseReceived', e => {
    names[e.requestId] = path.basename(new URL(e.response.url).pathname) || 'index.html';
  });
  session.on('Network.loadingFinished', e => {
    bytes[names[e.requestId]] = e.encodedDataLength;
  });
  return bytes;
}

export async function waitFor(page, test, what) {
  await page.waitForFunction(test, {timeout: 15000, polling: 10}).catch(() => {
    throw new Error(`timed out waiting for ${what}; page errors: ${page.errors.join(' | ')}`);
  });
}

// Opens url and waits for the first frame.
export async function start(page, url) {
  await page.goto(url);
  await waitFor(page, () => window.oraculixTest.presents > 0, 'the first frame');
}

// Moves the page's clock to ms, for what the page does next.
export async function setClock(page, ms) {
  await page.evaluate(ms => window.oraculixTest.set(ms), ms);
}

// Moves the page's clock to ms while a timer of the program runs, and lets the program run
// until it waits again: the program's timed wait ends after the move, and the program runs
// within the end of that wait.
export async function clockTo(page, ms) {
  const before = await page.evaluate(ms => {
    window.oraculixTest.set(ms);
    return window.oraculixTest.timersRun;
  }, ms);
  await waitFor(page, `window.oraculixTest.timersRun > ${before}`, `the clock at ${ms} ms`);
}

// The page point (CSS pixels) at the middle of device pixel (x, y) of a screen of that size.
export async function pagePoint(page, x, y, screen = {width: 240, height: 320}) {
  return page.evaluate((x, y, screen) => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return {x: box.left + (x + 0.5) * box.width / screen.width,
            y: box.top + (y + 0.5) * box.height / screen.height};
  }, x, y, screen);
}

export async function tap(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.mouse.click(point.x, point.y);
}

// The canvas, one RGBA quadruple per device pixel.
export async function canvasPixels(page) {
  const encoded = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return {width: canvas.width, height: canvas.height, pixels: btoa(text)};
  });
  return {width: encoded.width, height: encoded.height,
          rgba: Buffer.from(encoded.pixels, 'base64')};
}

// --- the headless device -----------------------------------------------------------------

// The headless device's frames for a script of input (lines of tools/web/headless_frames.cpp)
// at the times of frameTimes, each as RGBA widened from RGB565 by the rule of the screen.
export function headlessFrames({skin, screen = '240x320', language = 'en', script = [], frameTimes}) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'oraculix-frames-'));
  try {
    const input = [...script, ...frameTimes.map(t => `frame ${t}`)].join('\n') + '\n';
    const run = spawnSync(process.execPath, ['--no-experimental-fetch', headlessFramesProgram, 'frames',
                                             skin, screen, language, out], {input});
    if (run.status !== 0) {
      throw new Error(`headless_frames failed: ${run.stderr}`);
    }
    const [width, height] = screen.split('x').map(Number);
    return frameTimes.map(t => ({width, height,
                                 rgba: widen(fs.readFileSync(path.join(out, `frame-${t}.bin`)))}));
  } finally {
    fs.rmSync(out, {recursive: true, force: true});
  }
}

// RGB565 widened to 8 bits a channel: v * 255 / 31 (green v * 255 / 63), alpha 255.
export function widen(rgb565) {
  const rgba = Buffer.alloc(rgb565.length * 2);
  for (let i = 0; i < rgb565.length / 2; i++) {
    const p = rgb565.readUInt16LE(i * 2);
    rgba[i * 4] = Math.floor((p >> 11) * 255 / 31);
    rgba[i * 4 + 1] = Math.floor((p >> 5 & 0x3F) * 255 / 63);
    rgba[i * 4 + 2] = Math.floor((p & 0x1F) * 255 / 31);
    rgba[i * 4 + 3] = 255;
  }
  return rgba;
}

// How many pixels differ, and where the first is; null when the frames are equal. A canvas
// whose picture is a whole zoom of the screen is compared block by block: every pixel of the
// zoom x zoom block of a screen pixel is that pixel.
export function difference(shown, expected) {
  const zoom = shown.width / expected.width;
  if (!Number.isInteger(zoom) || shown.height !== expected.height * zoom) {
    return `the canvas is ${shown.width}x${shown.height}, the screen ${expected.width}x${expected.height}`;
  }
  let count = 0;
  let first = null;
  for (let y = 0; y < shown.height; y++) {
    for (let x = 0; x < shown.width; x++) {
      const i = (y * shown.width + x) * 4;
      const j = (Math.floor(y / zoom) * expected.width + Math.floor(x / zoom)) * 4;
      if (shown.rgba.readUInt32LE(i) !== expected.rgba.readUInt32LE(j)) {
        if (first === null) {
          first = `(${x}, ${y}) of the canvas at zoom ${zoom}: ` +
                  `${shown.rgba.subarray(i, i + 3).toString('hex')} instead of ` +
                  `${expected.rgba.subarray(j, j + 3).toString('hex')}`;
        }
        count++;
      }
    }
  }
  return count === 0 ? null : `${count} pixels differ, the first at ${first}`;
}

// --- sites of the test's own ---------------------------------------------------------------

// A copy of the built site in a new temporary folder, to change. Its files were last changed
// a day ago, as those of a site deployed yesterday.
export function copySite() {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'oraculix-site-'));
  fs.cpSync(siteDir, copy, {recursive: true});
  const yesterday = new Date(Date.now() - 24 * 3600 * 1000);
  for (const name of fs.readdirSync(copy)) {
    fs.utimesSync(path.join(copy, name), yesterday, yesterday);
  }
  return copy;
}

// The two kinds of server every test of the site runs under.
export const servers = [{name: 'the project\'s server', common: false},
                        {name: 'a common server', common: true}];

// Packs skinFolder as the site's default skin, as the build does.
export function packSkin(site, skinFolder) {
  const cache = fs.readFileSync(path.join(buildDir, 'CMakeCache.txt'), 'utf8');
  const packager = /^FILE_PACKAGER:FILEPATH=(.*)$/m.exec(cache)[1];
  const mount = /\boraculixSkins: '([^']*)'/.exec(fs.readFileSync(path.join(site, 'start.js'), 'utf8'))[1];
  const run = spawnSync(packager, ['skin-default.data', '--preload', `${skinFolder}@${mount}/default`,
                                   '--js-output=skin-default.js'], {cwd: site});
  if (run.status !== 0) {
    throw new Error(`file_packager failed: ${run.stderr}`);
  }
  const data = path.join(site, 'skin-default.data');
  fs.writeFileSync(data + '.gz', zlib.gzipSync(fs.readFileSync(data)));
}

// --- what the display shows ------------------------------------------------------------------

// A PNG of 8-bit RGB or RGBA, not interlaced (as Chromium's screenshots are), as RGBA.
export const decodePng = createRequire(import.meta.url)('../../tools/web/compress-png.js').decode;

// The page as the display shows it, one RGBA quadruple per display pixel, in a browser
// launched with the page's ratio.
export async function displayPixels(page) {
  const session = await page.createCDPSession();
  const {data} = await session.send('Page.captureScreenshot', {format: 'png'});
  await session.detach();
  const shown = decodePng(Buffer.from(data, 'base64'));
  const [width, ratio] = await page.evaluate(() => [innerWidth, devicePixelRatio]);
  if (Math.abs(shown.width - width * ratio) >= 1) {
    throw new Error(`the screenshot is ${shown.width} pixels wide, not the display's ${width * ratio}`);
  }
  return shown;
}

// Where on the display each row and column of the screen is shown: the display pixels of the
// page's canvas compared with expected (the headless device's frame) zoomed by zoom at (left,
// top). Null when every screen pixel is zoom x zoom display pixels of its colour there, else
// which rows or columns are not, and how many display pixels differ.
export function zoomedDifference(display, expected, zoom, left, top) {
  let count = 0;
  const rows = new Set();
  const columns = new Set();
  for (let y = 0; y < expected.height * zoom; y++) {
    for (let x = 0; x < expected.width * zoom; x++) {
      const shown = ((top + y) * display.width + left + x) * 4;
      const want = (Math.floor(y / zoom) * expected.width + Math.floor(x / zoom)) * 4;
      if (left + x >= display.width || top + y >= display.height ||
          display.rgba.readUIntBE(shown, 3) !== expected.rgba.readUIntBE(want, 3)) {
        count++;
        rows.add(Math.floor(y / zoom));
        columns.add(Math.floor(x / zoom));
      }
    }
  }
  if (count === 0) {
    return null;
  }
  const some = set => [...set].slice(0, 8).join(', ') + (set.size > 8 ? ', ...' : '');
  return `${count} of ${expected.width * expected.height * zoom * zoom} display pixels differ, ` +
         `in ${rows.size} screen rows (${some(rows)}) and ${columns.size} columns (${some(columns)})`;
}
