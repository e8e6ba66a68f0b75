// The page's figures (make bench), each beside its peer measured in the same browser in the
// same run: a blank page, and a page showing the same first frame as a PNG <img>.
//   - the transfer of a first visit (gzipped, as a web server sends it), and unpacked;
//   - the first frame after navigation start: a first visit, a visit with the site kept, a
//     visit offline (from the service worker), and a first visit on a slow network;
//   - the processor time of the page idle for 20 s after an answer, the browser's audio
//     process included;
//   - how late each tick of a reveal comes after it is due.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';

import {headlessFrames, launch, serve, siteDir, sourceDir, wireBytes} from './support.mjs';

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
  // The stages of the program's start: compiled (the instance made), its static objects
  // built (the main form and its skin, before main), then main up to the first frame.
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const make = WebAssembly[name];
    WebAssembly[name] = function(...args) {
      return make.apply(this, args).then(result => {
        seen.compiled = performance.now();
        return result;
      });
    };
  }
  let module;
  Object.defineProperty(window, 'Module', {configurable: true, get: () => module, set: value => {
    module = value;
    if (value && !value.oraculixTimed) {
      value.oraculixTimed = true;
      const ready = value.onRuntimeInitialized;
      value.onRuntimeInitialized = function() {
        seen.built = performance.now();
        return ready?.apply(this, arguments);
      };
    }
  }});
}

// When each stage of a start ended, in ms after navigation start: the files arrived (the
// last byte of each of the program, its script, the skin's data and script), compiled,
// static objects built, first frame.
function stagesOf() {
  const seen = window.oraculixSeen;
  const arrived = {};
  for (const entry of performance.getEntriesByType('resource')) {
    const name = new URL(entry.name).pathname.split('/').pop();
    const kind = /\.wasm/.test(name) ? 'wasm' : /^oraculix\.js/.test(name) ? 'script'
               : /\.data/.test(name) ? 'data' : /^skin-.*\.js/.test(name) ? 'skinScript' : null;
    if (kind) {
      arrived[kind] = Math.max(arrived[kind] ?? 0, entry.responseEnd);
    }
  }
  return {...arrived, compiled: seen.compiled, built: seen.built, frame: seen.presents[0]};
}

async function newPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(measure);
  page.closeContext = () => context.close();
  return page;
}

// Bytes on the wire of everything the page loads, as the network reports them, by name.
async function firstVisitBytes(browser, url) {
  const page = await newPage(browser);
  const bytes = await wireBytes(page);
  await page.goto(url, {waitUntil: 'networkidle0'});
  await page.closeContext();
  return bytes;
}

// The size of a file of the site as the program uses it: a .gz unpacked.
function unpackedSize(name) {
  const file = path.join(siteDir, name.replace(/\.gz$/, ''));
  return fs.existsSync(file) ? fs.statSync(file).size : 0;
}

async function firstFrame(page, url, what, stages) {
  await page.goto(url);
  await page.waitForFunction(what === 'canvas' ? () => window.oraculixSeen.presents.length > 0
                                               : () => window.oraculixSeen.image > 0);
  if (stages) {
    stages.push(await page.evaluate(stagesOf));
  }
  return page.evaluate(what => (what === 'canvas' ? window.oraculixSeen.presents[0]
                                                  : window.oraculixSeen.image), what);
}

// The median of each stage over the starts.
function medianStages(starts) {
  const names = [...new Set(starts.flatMap(Object.keys))];
  return Object.fromEntries(names.map(name => [name, median(starts.map(s => s[name] ?? NaN))]));
}

// A 150 ms round trip at 1.6 Mbit/s each way.
const slowNetwork = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8};

// The first frame of the program's page and of the PNG <img> page, each in a fresh browser
// context: a first visit, the next visit (what the first kept), and for the program a visit
// with the server gone; on a slow network, a first visit.
async function firstFrames(browser, imagePage) {
  const times = {first: [], kept: [], offline: [], slow: [], imageFirst: [], imageKept: [], imageSlow: []};
  const stages = {first: [], kept: []};
  const visits = async (url, what, first, kept, slow) => {
    const page = await newPage(browser);
    const canvas = what === 'canvas';
    first.push(await firstFrame(page, url, what, canvas ? stages.first : null));
    if (canvas) {
      await page.evaluate(() => navigator.serviceWorker.ready);
    }
    kept.push(await firstFrame(page, url, what, canvas ? stages.kept : null));
    await page.closeContext();
    const slowPage = await newPage(browser);
    const session = await slowPage.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', slowNetwork);
    slow.push(await firstFrame(slowPage, url, what));
    await slowPage.closeContext();
  };
  for (let i = 0; i < runs; i++) {
    const site = await serve(siteDir, pages);
    await visits(site.url, 'canvas', times.first, times.kept, times.slow);
    await visits(site.url + imagePage, 'image', times.imageFirst, times.imageKept, times.imageSlow);
    // Offline: the worker installed by a first visit serves the next, the server gone.
    const page = await newPage(browser);
    await firstFrame(page, site.url, 'canvas');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await site.close();
    times.offline.push(await firstFrame(page, site.url, 'canvas'));
    await page.closeContext();
  }
  const medians = Object.fromEntries(Object.entries(times).map(([name, values]) => [name, median(values)]));
  return {...medians, stages: {first: medianStages(stages.first), kept: medianStages(stages.kept)}};
}

function printStages(what, stages) {
  const at = name => (Number.isFinite(stages[name]) ? stages[name].toFixed(1).padStart(6) : '     -');
  console.log(`  ${what.padEnd(11)} wasm ${at('wasm')}  oraculix.js ${at('script')}  skin data ${at('data')}` +
              `  skin script ${at('skinScript')}  compiled ${at('compiled')}  static objects ${at('built')}` +
              `  first frame ${at('frame')} ms`);
}

async function taskSeconds(page) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  return async () => {
    const {metrics} = await session.send('Performance.getMetrics');
    return metrics.find(m => m.name === 'TaskDuration').value;
  };
}

// The processor time (user and system, ms) of the browser's audio process so far: the
// utility process of Chromium's AudioService among the browser's children, 0 for none.
function audioProcessMs(browser) {
  const browserPid = browser.process()?.pid;
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter(name => /^[0-9]+$/.test(name))) {
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1');
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (/audio\.mojom\.AudioService/.test(command) && Number(fields[1]) === browserPid) {
        total += (Number(fields[11]) + Number(fields[12])) * 10;  // clock ticks of 10 ms
      }
    } catch (e) {
      // a process that ended meanwhile
    }
  }
  return total;
}

const idleSeconds = 20;

// The processor time of a page idle for 20 s, from 3 s after it is ready: its main thread's
// tasks and the audio process's time over the same 20 s.
async function idleTime(browser, page) {
  await new Promise(resolve => setTimeout(resolve, 3000));
  const tasks = await taskSeconds(page);
  const before = [await tasks(), audioProcessMs(browser)];
  await new Promise(resolve => setTimeout(resolve, idleSeconds * 1000));
  const after = [await tasks(), audioProcessMs(browser)];
  return {page: (after[0] - before[0]) * 1000, audio: after[1] - before[1]};
}

// The program's page after an answer (its chime played), then a blank page, one at a time so
// that the audio process's time is each page's own.
async function idleTimes(browser, site) {
  const program = await newPage(browser);
  await firstFrame(program, site.url, 'canvas');
  const box = await program.$eval('canvas', c => {
    const b = c.getBoundingClientRect();
    return {x: b.left + b.width / 2, y: b.top + b.height * 145 / 320};
  });
  await program.mouse.click(box.x, box.y);
  const programTime = await idleTime(browser, program);
  await program.closeContext();
  const blank = await newPage(browser);
  await blank.goto(site.url + 'blank.html');
  const blankTime = await idleTime(browser, blank);
  await blank.closeContext();
  return {program: programTime, blank: blankTime};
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
  '/image.html': '<!doctype html><title>image</title><link rel="stylesheet" href="image.css">' +
                 '<img src="first-frame.png" width="240" height="320">',
  '/image.css': 'body { margin: 0; background: #000; }',
};
const site = await serve(siteDir, pages);
const browser = await launch();
try {
  console.log(`The web page (headless Chromium, ${runs} runs each where timed, medians)`);
  const visit = await firstVisitBytes(browser, site.url);
  const program = Object.entries(visit).filter(([name]) => /\.(js|wasm|data|gz)$/.test(name));
  const programBytes = program.reduce((sum, [, n]) => sum + n, 0);
  const unpacked = program.reduce((sum, [name]) => sum + unpackedSize(name), 0);
  const all = Object.values(visit).reduce((sum, n) => sum + n, 0);
  const blank = Object.values(await firstVisitBytes(browser, site.url + 'blank.html'))
                      .reduce((sum, n) => sum + n, 0);
  line('first visit: wasm, JavaScript, skin (compressed)', programBytes / 1024, 'KB', 200,
       `unpacked ${(unpacked / 1024).toFixed(1)} KB; the whole page ${(all / 1024).toFixed(1)} KB, ` +
       `a blank page ${(blank / 1024).toFixed(1)} KB`);
  const frames = await firstFrames(browser, 'image.html');
  const image = (name, ms) => `the frame as a PNG <img> ${ms.toFixed(1)} ms (${name})`;
  line('first frame after navigation start, first visit', frames.first, 'ms', 2 * frames.imageFirst,
       image('first visit', frames.imageFirst));
  line('first frame, the site kept', frames.kept, 'ms', 1.5 * frames.imageKept,
       image('kept', frames.imageKept));
  line('first frame, offline', frames.offline, 'ms', 1.5 * frames.imageKept,
       image('kept', frames.imageKept));
  line('first frame, first visit at 150 ms and 1.6 Mbit/s', frames.slow, 'ms', 2 * frames.imageSlow,
       image('first visit there', frames.imageSlow));
  console.log('where a start spends its time: each stage\'s end after navigation start (medians)');
  printStages('first visit', frames.stages.first);
  printStages('site kept', frames.stages.kept);
  const idle = await idleTimes(browser, site);
  const idleProgram = idle.program.page + idle.program.audio;
  const idleBlank = idle.blank.page + idle.blank.audio;
  line(`processor time idle ${idleSeconds} s after an answer`, idleProgram, 'ms',
       Math.max(1.2 * idleBlank, 10),
       `the audio process ${idle.program.audio.toFixed(0)} ms of it; a blank page ` +
       `${idleBlank.toFixed(1)} ms (audio ${idle.blank.audio.toFixed(0)} ms); at least 10 ms, ` +
       'the audio process\'s clock tick');
  const ticks = await tickLateness(browser, site);
  line(`a reveal's ticks after due, the latest of ${ticks.ticks}`, ticks.most, 'ms', 2,
       `median ${ticks.median.toFixed(1)} ms`);
} finally {
  await browser.close();
  await site.close();
}
