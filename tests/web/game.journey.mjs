// Browser journeys: plays build/web in Debian's headless Chromium (SwiftShader's WebGL 2) as a player
// does, and prints the page's size and speed. Usage: node journeys.mjs URL SHOTS_DIR WEB_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import {PNG} from 'pngjs';

const [url, shots, webDir] = process.argv.slice(2);
fs.mkdirSync(shots, {recursive: true});
const failures = [];
const consoleErrors = [];

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function shot(page, name) {
  const file = path.join(shots, `${name}.png`);
  await page.screenshot({path: file});
  return PNG.sync.read(fs.readFileSync(file));
}

// Share of pixels in a box (fractions of the picture) near a colour.
function share(png, box, rgb, tolerance = 60) {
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

// Mean absolute difference of two pictures, 0..255.
function difference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.data.length; i += 16) sum += Math.abs(a.data[i] - b.data[i]);
  return sum / (a.data.length / 16);
}

// How far the view rolls about the tube's axis in degrees while `hold` is kept up, wrapped into
// (-180, 180]: the page's camera, read as the desktop journeys read it.
async function rollWhile(page, hold, ms = 400) {
  const viewRoll = () => page.evaluate(() => Module._spiralrun_view_roll());
  await hold();
  await sleep(100);
  const from = await viewRoll();
  await sleep(ms);
  const turn = (await viewRoll()) - from;
  return Number.isNaN(turn) ? 0 : turn - 360 * Math.round(turn / 360);
}

async function open(browser, viewport, query = '') {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(e.message));
  await page.goto(url + query);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, {timeout: 60000});
  // The menu's first frames fade in.
  await sleep(3000);
  return page;
}

async function click(page, fx, fy) {
  const v = page.viewport();
  await page.mouse.click(Math.round(fx * v.width), Math.round(fy * v.height));
}

async function tap(page, fx, fy, holdMs = 50) {
  const v = page.viewport();
  await page.touchscreen.touchStart(Math.round(fx * v.width), Math.round(fy * v.height));
  await sleep(holdMs);
  await page.touchscreen.touchEnd();
}

const playButton = [0.38, 0.36, 0.62, 0.47];
const cyan = [0, 188, 212];
// The difficulty panel's HARD button, which a run never shows.
const hardButton = [0.52, 0.36, 0.65, 0.47];
const phoneHardButton = [0.53, 0.43, 0.8, 0.49];
const hardColour = [160, 16, 80];

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: 'new',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=user-gesture-required'],
});
try {
  const desktop = {width: 1280, height: 720};
  const page = await open(browser, desktop);
  const menu = await shot(page, 'menu');
  check(share(menu, playButton, cyan) > 0.5, 'the menu shows the PLAY button');
  check(share(menu, [0.22, 0.16, 0.78, 0.24], [0, 220, 240], 90) > 0.05, 'the menu shows the title');
  console.log(`     sound before the first click: ${await page.evaluate(() => Module.SDL2.audioContext.state)}`);

  // Sound switch and theme button: each press changes what the menu shows.
  await click(page, 0.27, 0.59);
  await sleep(800);
  const soundOff = await shot(page, 'menu-sound-off');
  check(difference(menu, soundOff) > 0.3, 'the sound switch changes the menu');
  check(await page.evaluate(() => Module.SDL2.audioContext.state === 'running'), 'the sound starts after the first click');
  await click(page, 0.27, 0.59);
  await sleep(500);
  await click(page, 0.67, 0.59);
  await sleep(1500);
  const themed = await shot(page, 'menu-theme');
  check(difference(menu, themed) > 2, 'the theme button changes the tube');

  // PLAY, then MEDIUM: the run starts and the picture moves; the keyboard steers, and Escape pauses
  // (the picture then stands still) before the first obstacle ends the run.
  await click(page, 0.5, 0.415);
  await sleep(1200);
  const difficulty = await shot(page, 'difficulty');
  check(share(difficulty, hardButton, hardColour) > 0.5, 'PLAY opens the difficulty panel');
  // MEDIUM is the second of four.
  await click(page, 0.414, 0.415);
  // The cover fades off the run by then.
  await sleep(1500);
  const runA = await shot(page, 'run');
  const keyRoll = await rollWhile(page, () => page.keyboard.down('ArrowLeft'), 300);
  await page.keyboard.up('ArrowLeft');
  const runB = await shot(page, 'run-steered');
  check(difference(runA, runB) > 1, 'the run moves');
  console.log(`     roll: ArrowLeft held ${keyRoll.toFixed(1)}°`);
  check(Math.abs(keyRoll) >= 6, 'ArrowLeft held rolls the craft');
  check(share(runA, playButton, cyan) < 0.2 && share(runA, hardButton, hardColour) < 0.2,
        'the menu and the difficulty panel are gone in the run');
  await page.keyboard.press('Escape');
  await sleep(700);
  const pausedA = await shot(page, 'paused');
  await sleep(800);
  const pausedB = await shot(page, 'paused-later');
  check(difference(pausedA, pausedB) < 0.5, 'Escape pauses the run');
  await page.keyboard.press('Escape');
  await sleep(6000);

  // What the run stored is in IndexedDB: after a reload the same data folder is back.
  await page.waitForFunction(() => Module.dataFolderFlushes > 0, {timeout: 30000});
  const listFiles = () => {
    const found = {};
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const full = dir + '/' + name;
        const stat = FS.stat(full);
        if (FS.isDir(stat.mode)) walk(full); else found[full] = stat.size;
      }
    };
    walk('/data');
    return found;
  };
  const before = await page.evaluate(listFiles);
  await sleep(1000);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, {timeout: 60000});
  const after = await page.evaluate(listFiles);
  const stored = Object.keys(before).filter((f) => f.endsWith('prefs.sqlite3'));
  check(stored.length === 1 && after[stored[0]] > 0, `the preference store survives a reload (${JSON.stringify(after)})`);

  // F11 takes the canvas fullscreen, drawn at the screen's size; once the browser has left it (its
  // Escape, as a player leaves) the next F11 goes fullscreen again, and the one after leaves.
  const screenState = () => page.evaluate(() => ({
    fullscreen: document.fullscreenElement === Module.canvas,
    atScreenSize: Module.canvas.width === Math.round(screen.width * devicePixelRatio),
    atWindowSize: Module.canvas.width === Math.round(innerWidth * devicePixelRatio),
  }));
  // The state once `wanted` holds of it, or as it is after 5 s.
  const settled = async (wanted) => {
    for (let waited = 0; waited < 5000; waited += 50) {
      const state = await screenState();
      if (wanted(state)) return state;
      await sleep(50);
    }
    return screenState();
  };
  const inFullscreen = (state) => state.fullscreen && state.atScreenSize;
  const windowed = (state) => !state.fullscreen && state.atWindowSize;
  // Held across frames, as a player's press is: the game asks in the frame after the key went down,
  // and a browser carries a fullscreen request out only inside an input event, here the key's release.
  const pressF11 = async () => {
    const frames = await page.evaluate(() => Module.framesDrawn);
    await page.keyboard.down('F11');
    await page.waitForFunction((n) => Module.framesDrawn >= n + 2, {timeout: 10000}, frames);
    await page.keyboard.up('F11');
  };
  await pressF11();
  const entered = await settled(inFullscreen);
  check(entered.fullscreen && entered.atScreenSize, `F11 takes the game fullscreen at the screen's size ${JSON.stringify(entered)}`);
  await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
  const leftByBrowser = await settled(windowed);
  check(!leftByBrowser.fullscreen && leftByBrowser.atWindowSize,
        `left by the browser, the game draws at the window's size again ${JSON.stringify(leftByBrowser)}`);
  await pressF11();
  check((await settled(inFullscreen)).fullscreen, 'F11 after the browser left fullscreen goes fullscreen again');
  await pressF11();
  const leftByKey = await settled(windowed);
  check(!leftByKey.fullscreen && leftByKey.atWindowSize, `F11 again leaves fullscreen ${JSON.stringify(leftByKey)}`);
  await page.close();

  // A phone: touch steering on a phone-sized viewport.
  const phone = await open(browser, {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2});
  await shot(phone, 'phone-menu');
  check(await phone.evaluate(() => window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0),
        'the phone viewport has a touch screen');
  const phoneMenu = await shot(phone, 'phone-menu');
  // The menu keeps its reference layout, centred: on a tall screen PLAY sits at 46 % of the height.
  const phonePlay = [0.3, 0.43, 0.7, 0.49];
  check(share(phoneMenu, phonePlay, cyan) > 0.5, 'the phone shows the PLAY button');
  await tap(phone, 0.5, 0.458);
  await sleep(1200);
  check(await phone.evaluate(() => document.fullscreenElement === Module.canvas), 'the first touch takes the phone\'s page fullscreen');
  const phoneDifficulty = await shot(phone, 'phone-difficulty');
  check(share(phoneDifficulty, phoneHardButton, hardColour) > 0.5, 'a tap on PLAY opens the difficulty panel');
  // The panel is wider than a phone held upright: MEDIUM sits left of the middle.
  await tap(phone, 0.33, 0.458);
  await sleep(700);
  const phoneRun = await shot(phone, 'phone-run');
  check(share(phoneRun, phonePlay, cyan) < 0.2 && share(phoneRun, phoneHardButton, hardColour) < 0.2 &&
        difference(phoneMenu, phoneRun) > 1, 'taps on PLAY and MEDIUM start the run on the phone');
  const v = phone.viewport();
  await phone.touchscreen.touchStart(Math.round(0.15 * v.width), Math.round(0.7 * v.height));
  await sleep(400);
  const steering = await shot(phone, 'phone-touch-steer');
  const touchRoll = await rollWhile(phone, async () => {});
  await phone.touchscreen.touchEnd();
  check(difference(phoneRun, steering) > 1, 'a touch on the left half steers');
  console.log(`     roll: a finger on the left ${touchRoll.toFixed(1)}°`);
  check(Math.abs(touchRoll) >= 6, 'a finger held on the left half rolls the craft');
  await phone.close();

  // Tilt on the phone: the controls switch chooses it, the device's motion then rolls the craft
  // (as a phone's browser reports it: m/s², the reaction to gravity, on the device's axes) and a
  // finger on the screen no longer does. The page plays on the browser's clock, on a course of its own
  // each launch: a run that meets an obstacle or leaves the tube's inside while the phone is tilted
  // rolls no further, so a run whose rolls fall short is played once more, up to three runs.
  // Each run in a profile of its own: the controls switch is stored, and a second run in the same
  // profile would switch tilt off again.
  const tiltRun = async (attempt) => {
    const profile = await browser.createIncognitoBrowserContext();
    const tilted = await open(profile, {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2});
    const touchMenu = await shot(tilted, 'phone-menu-touch');
    const tiltButton = [0.35, 0.52, 0.65, 0.57];
    await tap(tilted, 0.5, 0.547);
    await sleep(800);
    const tiltMenu = await shot(tilted, 'phone-menu-tilt');
    const switched = difference(touchMenu, tiltMenu) > 0.2 && share(tiltMenu, tiltButton, cyan) > share(touchMenu, tiltButton, cyan);
    await tilted.evaluate(() => {
      // A phone's browser reports device motion about 60 times a second.
      window.tilt = {x: 0, y: 0, z: 9.81};
      setInterval(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
        accelerationIncludingGravity: window.tilt, acceleration: {x: 0, y: 0, z: 0},
        rotationRate: {alpha: 0, beta: 0, gamma: 0}, interval: 16})), 16);
    });
    await tap(tilted, 0.5, 0.458);
    await sleep(1200);
    await tap(tilted, 0.33, 0.458);
    await sleep(1000);
    // Held at 15° to the right, then the same with a finger on the left half, then to the left.
    const setTilt = (x, z) => tilted.evaluate((tx, tz) => { window.tilt = {x: tx, y: 0, z: tz}; }, x, z);
    const sideways = 9.81 * Math.sin(Math.PI / 12);
    const upright = 9.81 * Math.cos(Math.PI / 12);
    const size = tilted.viewport();
    const right = await rollWhile(tilted, () => setTilt(-sideways, upright));
    await shot(tilted, 'phone-tilt-right');
    const finger = await rollWhile(tilted,
                                   () => tilted.touchscreen.touchStart(Math.round(0.15 * size.width), Math.round(0.7 * size.height)));
    await tilted.touchscreen.touchEnd();
    const left = await rollWhile(tilted, () => setTilt(sideways, upright));
    await shot(tilted, 'phone-tilt-run');
    await profile.close();
    console.log(`     roll (run ${attempt}): right edge down ${right.toFixed(1)}°, the same with a finger on the left ${finger.toFixed(1)}°, left edge down ${left.toFixed(1)}°`);
    // A finger on the left half rolls one way: the right edge down rolls the other, as a finger on the right.
    return {
      switched,
      eitherWay: Math.abs(right) >= 6 && Math.abs(left) >= 6 && Math.sign(right) === -Math.sign(touchRoll) &&
                 Math.sign(left) === Math.sign(touchRoll),
      fingerIgnored: Math.abs(finger) >= 6 && Math.sign(finger) === Math.sign(right),
    };
  };
  let tilt = await tiltRun(1);
  check(tilt.switched, 'the controls switch turns to tilt');
  for (let attempt = 2; attempt <= 3 && !(tilt.eitherWay && tilt.fingerIgnored); ++attempt) tilt = await tiltRun(attempt);
  check(tilt.eitherWay, 'tilting the phone either way rolls the craft that way');
  check(tilt.fingerIgnored, 'a finger does not steer in tilt mode');

  // Size and speed: the first menu frame, the autopilot's frames, the page's compressed size.
  const bench = await open(browser, desktop, '?arg=--autopilot&arg=--difficulty&arg=medium');
  const firstFrameMs = await bench.evaluate(() => Module.firstFrameMs);
  await sleep(4000);
  await bench.evaluate(() => { Module.frameMs.length = 0; });
  await bench.waitForFunction(() => Module.frameMs.length >= 600, {timeout: 300000, polling: 500});
  const frames = await bench.evaluate(() => Module.frameMs.slice(0, 600));
  await shot(bench, 'autopilot');
  await bench.close();
  const meanFrameMs = frames.reduce((a, b) => a + b, 0) / frames.length;
  let compressed = 0;
  for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    compressed += zlib.gzipSync(fs.readFileSync(path.join(webDir, name)), {level: 9}).length;
  }
  console.log(`figures: first menu frame ${(firstFrameMs / 1000).toFixed(2)} s from navigation; ` +
              `mean frame ${meanFrameMs.toFixed(2)} ms over ${frames.length} autopilot frames (1280x720, SwiftShader); ` +
              `page ${(compressed / 1e6).toFixed(2)} MB gzip-compressed`);
  // A figure, not a check: on a busy machine the same page takes longer, and CI must not fail for it.
  console.log(`     first menu frame ${firstFrameMs <= 3000 ? 'within' : 'OVER'} the 3 s budget`);
  check(compressed <= 15e6, 'the page within 15 MB compressed');
  check(consoleErrors.length === 0, `the console shows no error ${JSON.stringify(consoleErrors)}`);
} finally {
  await browser.close();
}
if (failures.length) {
  console.log(`web journeys: ${failures.length} failed`);
  process.exit(1);
}
console.log('web journeys: all passed');
