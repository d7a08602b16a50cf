// What every browser journey shares: Debian's headless Chromium, a page whose clock the journey steps
// (?clock=steps: Module.stepFrames(n) plays n frames of 1/60 s), pictures and their colours, and the
// list of checks. Each journey file is run as `node FILE URL SHOTS_DIR WEB_DIR` by tests/web/run.
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {PNG} from 'pngjs';

import {faults} from '../faults.mjs';

export const [url, shots, webDir] = process.argv.slice(2);
fs.mkdirSync(shots, {recursive: true});

// Under tests/web/break the page is broken one way (SPIRALRUN_WEB_FAULT names it in faults.mjs): the
// journey ends as soon as the check that fault must fail has failed, and fails if it never does.
const faultName = process.env.SPIRALRUN_WEB_FAULT;
const fault = faultName ? faults[faultName] : undefined;
if (faultName && !fault) throw new Error(`no fault named ${faultName} in tests/web/faults.mjs`);
Object.assign(process.env, fault?.env);

const failures = [];
export function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  if (!ok && fault && what.startsWith(fault.fails)) {
    console.log(`caught: ${faultName} fails "${fault.fails}"`);
    process.exit(0);
  }
}
export function note(what) {
  console.log(`     ${what}`);
}
// Ends the journey file: exit 1 when a check failed.
export function finish(name) {
  if (fault) {
    console.log(`NOT caught: with ${faultName} no check "${fault.fails}" failed`);
    process.exit(1);
  }
  if (failures.length) {
    console.log(`${name}: ${failures.length} failed`);
    process.exit(1);
  }
  console.log(`${name}: all passed`);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Root can start Chromium only without its sandbox; anyone else keeps it.
export async function launch(extraArgs = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--no-first-run', '--disable-sync',
                // As a player's browser: the page's sound waits for the player's first touch, click or key.
                '--autoplay-policy=document-user-activation-required', ...extraArgs, ...(fault?.launch ?? [])];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', args});
}

// Runs `expression` in the page as its own script would, not as a player's gesture (Puppeteer's
// evaluate counts as one, which would let the page play sound before the player acted).
export async function run(page, expression) {
  page.cdp ??= await page.target().createCDPSession();
  const answer = await page.cdp.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
  if (answer.exceptionDetails) throw new Error(`${expression}: ${answer.exceptionDetails.exception?.description}`);
  return answer.result.value;
}

export async function waitFor(page, expression, timeoutMs = 60000) {
  for (let waited = 0; waited < timeoutMs; waited += 100) {
    if (await run(page, expression)) return true;
    await sleep(100);
  }
  return false;
}

// Plays `frames` frames of the game's fixed clock at once.
export async function step(page, frames) {
  return run(page, `Module.stepFrames(${frames})`);
}

// A new page of a browser or profile, with the fault under test, if any, in every document it loads.
export async function newPage(context) {
  const page = await context.newPage();
  if (fault?.page) await page.evaluateOnNewDocument(fault.page);
  return page;
}

// A page of the game on the stepped clock, its menus faded in; its console's errors are collected.
// `prepare` gets the page before it loads (a device's emulation, an address the player was at before).
export async function open(browser, viewport, query = '', prepare = async () => {}) {
  const page = await newPage(browser);
  await page.setViewport(viewport);
  await prepare(page);
  page.consoleErrors = [];
  page.consoleLines = [];
  page.on('console', (m) => {
    page.consoleLines.push({type: m.type(), text: m.text()});
    if (m.type() === 'error') page.consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => page.consoleErrors.push(e.message));
  await page.goto(`${url}?clock=steps${query}`);
  if (!(await waitFor(page, '!!(window.Module && Module.clockReady)'))) throw new Error('the page never started');
  await step(page, 180);
  return page;
}

export async function shot(page, name) {
  const file = path.join(shots, `${name}.png`);
  await page.screenshot({path: file});
  return PNG.sync.read(fs.readFileSync(file));
}

// Share of pixels in a box (fractions of the picture) near a colour.
export function share(png, box, rgb, tolerance = 60) {
  let hits = 0;
  let all = 0;
  for (let y = Math.floor(box[1] * png.height); y < box[3] * png.height; y += 2) {
    for (let x = Math.floor(box[0] * png.width); x < box[2] * png.width; x += 2) {
      const i = (y * png.width + x) * 4;
      const d = Math.abs(png.data[i] - rgb[0]) + Math.abs(png.data[i + 1] - rgb[1]) + Math.abs(png.data[i + 2] - rgb[2]);
      if (d < tolerance) hits++;
      all++;
    }
  }
  return hits / all;
}

// Mean absolute difference of two pictures, 0..255, over a box (fractions) or the whole.
export function difference(a, b, box = [0, 0, 1, 1]) {
  let sum = 0;
  let all = 0;
  for (let y = Math.floor(box[1] * a.height); y < box[3] * a.height; y += 2) {
    for (let x = Math.floor(box[0] * a.width); x < box[2] * a.width; x += 2) {
      const i = (y * a.width + x) * 4;
      sum += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
      all += 3;
    }
  }
  return sum / all;
}

// How far apart the mean colours of two pictures are over a box (fractions), 0..765.
export function colourDistance(a, b, box) {
  const mean = (png) => {
    const sum = [0, 0, 0];
    let all = 0;
    for (let y = Math.floor(box[1] * png.height); y < box[3] * png.height; y += 2) {
      for (let x = Math.floor(box[0] * png.width); x < box[2] * png.width; x += 2) {
        const i = (y * png.width + x) * 4;
        for (let c = 0; c < 3; ++c) sum[c] += png.data[i + c];
        all++;
      }
    }
    return sum.map((v) => v / all);
  };
  const [ma, mb] = [mean(a), mean(b)];
  return ma.reduce((total, v, c) => total + Math.abs(v - mb[c]), 0);
}

export async function click(page, fx, fy) {
  const v = page.viewport();
  await page.mouse.click(Math.round(fx * v.width), Math.round(fy * v.height));
}

// A finger down for `frames` frames of the game.
export async function tap(page, fx, fy, frames = 3) {
  const v = page.viewport();
  await page.touchscreen.touchStart(Math.round(fx * v.width), Math.round(fy * v.height));
  await step(page, frames);
  await page.touchscreen.touchEnd();
}

// How far the view rolls about the tube's axis in degrees over `frames` frames while `hold` is
// kept up, wrapped into (-180, 180]: the page's camera, read as the desktop journeys read it.
export async function rollWhile(page, hold, frames = 24) {
  const viewRoll = () => run(page, 'Module._spiralrun_view_roll()');
  await hold();
  await step(page, 6);
  const from = await viewRoll();
  await step(page, frames);
  const turn = (await viewRoll()) - from;
  return turn === null || Number.isNaN(turn) ? 0 : turn - 360 * Math.round(turn / 360);
}

// Every file under the page's data folder with its size.
export async function dataFiles(page) {
  return run(page, `(() => {
    const found = {};
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const full = dir + '/' + name;
        if (FS.isDir(FS.stat(full).mode)) walk(full); else found[full] = FS.stat(full).size;
      }
    };
    walk('/data');
    return found;
  })()`);
}

// Writes the data folder back to IndexedDB and waits until it is there.
export async function flushDataFolder(page) {
  const before = await run(page, 'Module.dataFolderFlushes');
  await run(page, 'Module.flushDataFolder()');
  return waitFor(page, `Module.dataFolderFlushes > ${before}`, 30000);
}
