// The page's figures (make bench), each beside its peer measured in the same browser in the
// same run: a blank page, and a page showing the same first frame as a PNG <img>.
//   - the transfer of a first visit (gzipped, as a web server sends it);
//   - the first frame after navigation start, online and offline (from the service worker);
//   - the idle page's processor time over 10 s;
//   - how late each tick of a reveal comes after it is due.
import {createRequire} from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';

import {headlessFrames, launch, serve, siteDir, sourceDir} from './support.mjs';

const {chunk} = createRequire(import.meta.url)('../../tools/web/compress-png.js');
const runs = 7;
const interval = 41;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function png({width, height, rgba}) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; y++) {
    rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(rows, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}

// What the pages report of themselves: every drawing on the canvas, when the stylus was last
// lifted, and when the picture of an <img> was there to paint.
function measure() {
  const seen = window.oraculixSeen = {presents: [], up: null};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    seen.presents.push(performance.now());
    return put.apply(this, args);
  };
  window.addEventListener('pointerup', () => {
    seen.up = performance.now();
  }, true);
  // A picture's load reaches the document, not the window.
  document.addEventListener('load', event => {
    if (event.target instanceof HTMLImageElement) {
      seen.image = performance.now();
    }
  }, true);
}

async function newPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(measure);
  page.closeContext = () => context.close();
  return page;
}

// Bytes on the wire of everything the page loads, as the network reports them.
async function firstVisitBytes(browser, url) {
  const page = await newPage(browser);
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  const bytes = {};
  const names = {};
  session.on('Network.responseReceived', e => {
    names[e.requestId] = path.basename(new URL(e.response.url).pathname) || 'index.html';
  });
  session.on('Network.loadingFinished', e => {
    bytes[names[e.requestId]] = e.encodedDataLength;
  });
  await page.goto(url, {waitUntil: 'networkidle0'});
  await page.closeContext();
  return bytes;
}

async function firstFrame(page, url, what) {
  await page.goto(url);
  await page.waitForFunction(what === 'canvas' ? () => window.oraculixSeen.presents.length > 0
                                               : () => window.oraculixSeen.image > 0);
  return page.evaluate(what => (what === 'canvas' ? window.oraculixSeen.presents[0]
                                                  : window.oraculixSeen.image), what);
}

async function firstFrames(browser, site, imagePage) {
  const online = [];
  const image = [];
  for (let i = 0; i < runs; i++) {
    const page = await newPage(browser);
    online.push(await firstFrame(page, site.url, 'canvas'));
    await page.closeContext();
    const other = await newPage(browser);
    image.push(await firstFrame(other, site.url + imagePage, 'image'));
    await other.closeContext();
  }
  // Offline: the worker installed by a first visit serves every later one, the server gone.
  const offlineSite = await serve(siteDir);
  const page = await newPage(browser);
  await firstFrame(page, offlineSite.url, 'canvas');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await offlineSite.close();
  const offline = [];
  for (let i = 0; i < runs; i++) {
    offline.push(await firstFrame(page, offlineSite.url, 'canvas'));
  }
  await page.closeContext();
  return {online: median(online), offline: median(offline), image: median(image)};
}

async function taskSeconds(page) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  return async () => {
    const {metrics} = await session.send('Performance.getMetrics');
    return metrics.find(m => m.name === 'TaskDuration').value;
  };
}

// Both pages side by side, idle for 10 s from 3 s after their first frame.
async function idleTimes(browser, site) {
  const program = await newPage(browser);
  await firstFrame(program, site.url, 'canvas');
  const blank = await newPage(browser);
  await blank.goto(site.url + 'blank.html');
  // Past what follows a load: the worker's first copies, the first collections of garbage.
  await new Promise(resolve => setTimeout(resolve, 3000));
  const programTasks = await taskSeconds(program);
  const blankTasks = await taskSeconds(blank);
  const before = [await programTasks(), await blankTasks()];
  await new Promise(resolve => setTimeout(resolve, 10000));
  const after = [await programTasks(), await blankTasks()];
  await program.closeContext();
  await blank.closeContext();
  return {program: (after[0] - before[0]) * 1000, blank: (after[1] - before[1]) * 1000};
}

// Each tick is due a whole interval after the device millisecond in which the one before ran
// (the tap's, for the first); its frame is drawn when it runs.
async function tickLateness(browser, site) {
  const page = await newPage(browser);
  await firstFrame(page, site.url, 'canvas');
  const late = [];
  for (let reveal = 0; reveal < 3; reveal++) {
    const box = await page.$eval('canvas', c => {
      const b = c.getBoundingClientRect();
      return {x: b.left + b.width / 2, y: b.top + b.height * 145 / 320};
    });
    const drawn = await page.evaluate(() => window.oraculixSeen.presents.length);
    await page.mouse.click(box.x, box.y);
    await new Promise(resolve => setTimeout(resolve, 1200));
    const seen = await page.evaluate(() => window.oraculixSeen);
    let ran = seen.up;
    for (const time of seen.presents.slice(drawn)) {
      late.push(time - (Math.floor(ran) + interval));
      ran = time;
    }
  }
  await page.closeContext();
  return {median: median(late), most: Math.max(...late), ticks: late.length};
}

function line(name, value, unit, bound, peer) {
  const verdict = value <= bound ? 'within' : 'OVER';
  console.log(`${name.padEnd(44)} ${value.toFixed(1).padStart(8)} ${unit.padEnd(3)} ` +
              `(${verdict} ${bound.toFixed(1)}${peer ? '; ' + peer : ''})`);
}

const first = headlessFrames({skin: path.join(sourceDir, 'skins', 'default'), frameTimes: [20]})[0];
const pages = {
  '/blank.html': '<!doctype html><title>blank</title>',
  '/first-frame.png': png(first),
  '/image.html': '<!doctype html><title>image</title><style>body{margin:0;background:#000}</style>' +
                 '<img src="first-frame.png" width="240" height="320">',
};
const site = await serve(siteDir, pages);
const browser = await launch();
try {
  console.log(`The web page (headless Chromium, ${runs} runs each where timed, medians)`);
  const visit = await firstVisitBytes(browser, site.url);
  const program = Object.entries(visit).filter(([name]) => /\.(js|wasm|data)$/.test(name))
                                       .reduce((sum, [, n]) => sum + n, 0);
  const all = Object.values(visit).reduce((sum, n) => sum + n, 0);
  const blank = Object.values(await firstVisitBytes(browser, site.url + 'blank.html'))
                      .reduce((sum, n) => sum + n, 0);
  line('first visit: wasm, JavaScript, skin (gzipped)', program / 1024, 'KB', 200,
       `the whole page ${(all / 1024).toFixed(1)} KB, a blank page ${(blank / 1024).toFixed(1)} KB`);
  const frames = await firstFrames(browser, site, 'image.html');
  line('first frame after navigation start, online', frames.online, 'ms', 2 * frames.image,
       `the frame as a PNG <img> ${frames.image.toFixed(1)} ms`);
  line('first frame after navigation start, offline', frames.offline, 'ms', 2 * frames.image,
       `the frame as a PNG <img> ${frames.image.toFixed(1)} ms`);
  const idle = await idleTimes(browser, site);
  line('processor time of the idle page over 10 s', idle.program, 'ms', Math.max(1.2 * idle.blank, 1),
       `a blank page ${idle.blank.toFixed(1)} ms`);
  const ticks = await tickLateness(browser, site);
  line(`a reveal's ticks after due, the latest of ${ticks.ticks}`, ticks.most, 'ms', 2,
       `median ${ticks.median.toFixed(1)} ms`);
} finally {
  await browser.close();
  await site.close();
}
