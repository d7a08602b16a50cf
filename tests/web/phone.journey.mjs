// A phone held upright (390x844) and sideways (844x390), 3x pixels and touch, tapped as a player taps:
// the menus where the layout puts them, SCORES opening the leaderboard on a touch screen, and the
// browser's back gesture acting as the game's back key without ever leaving the page, a run holding
// the screen awake, the saves' storage asked to be kept, and the menus clear of a notch.
import {check, difference, finish, launch, open, run, shot, sleep, step, tap, waitFor} from './lib/page.mjs';

// The canvas fits its 1920x1080 reference turned to the screen: a place in interface units (from the
// screen's centre, y up) is a fraction of the viewport that follows from its short side alone.
function fractionOf(viewport, [unitsX, unitsY]) {
  const pointsPerUnit = Math.min(viewport.width, viewport.height) / 1080;
  return [0.5 + (unitsX * pointsPerUnit) / viewport.width, 0.5 - (unitsY * pointsPerUnit) / viewport.height];
}

// Where the controls sit, in interface units: the scene's portrait and landscape arrangements.
const places = {
  portrait: {play: [0, 300], settings: [380, 300], scores: [250, -397], easy: [-170, 170]},
  landscape: {play: [0, 90], settings: [420, 90], scores: [330, -215], easy: [-495, 90]},
};

// Share of pixels near PLAY's cyan in a small box about a fraction of the picture.
function cyanAt(png, [fx, fy], half = 0.02) {
  let hits = 0;
  let all = 0;
  for (let y = Math.floor((fy - half) * png.height); y < (fy + half) * png.height; y += 2) {
    for (let x = Math.floor((fx - half) * png.width); x < (fx + half) * png.width; x += 2) {
      const i = (y * png.width + x) * 4;
      if (png.data[i] < 60 && png.data[i + 1] > 150 && png.data[i + 2] > 170) hits++;
      all++;
    }
  }
  return hits / all;
}

// The browser's back gesture or button; the page hears it as a history step before the next frame.
async function back(page, frames = 60) {
  await run(page, 'history.back()');
  await sleep(200);
  await step(page, frames);
}

// Still over a second of the game's frames: paused, or a menu over a stopped run.
async function standsStill(page, name) {
  const before = await shot(page, `${name}-a`);
  await step(page, 60);
  return difference(before, await shot(page, `${name}-b`)) < 0.5;
}

async function phoneJourney(browser, shape, size) {
  const viewport = {...size, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
  const at = (name) => fractionOf(viewport, places[shape][name]);
  const profile = await browser.createIncognitoBrowserContext();
  // The player comes from another page, to which a back that leaves the game would go (one that
  // asks the server for nothing, such as a favicon the console would report missing).
  const page = await open(profile, viewport, '', (p) => p.goto('data:text/html,<p>another page</p>'));
  const startUrl = page.url();
  const onPage = () => page.url() === startUrl;
  const menu = await shot(page, `${shape}-menu`);
  check(cyanAt(menu, at('play')) > 0.5, `${shape}: the main menu shows PLAY where its arrangement puts it`);

  await tap(page, ...at('settings'));
  await step(page, 72);
  check(await waitFor(page, 'Module.storageKept !== undefined', 5000),
        `${shape}: the first touch asks the browser to keep the saves`);
  // The panel takes the menu's place (the tube behind scrolls either way).
  const settings = await shot(page, `${shape}-settings`);
  check(cyanAt(settings, at('play')) < 0.2 && difference(menu, settings) > 2, `${shape}: SETTINGS opens the settings panel`);
  await back(page);
  check(cyanAt(await shot(page, `${shape}-back-from-settings`), at('play')) > 0.5 && onPage(),
        `${shape}: the back gesture closes the settings panel and stays on the page`);

  await tap(page, ...at('scores'));
  await step(page, 72);
  const board = await shot(page, `${shape}-leaderboard`);
  check(cyanAt(board, at('play')) < 0.2 && difference(menu, board) > 2, `${shape}: a tap on SCORES opens the leaderboard`);
  await back(page);
  check(cyanAt(await shot(page, `${shape}-back-from-board`), at('play')) > 0.5 && onPage(),
        `${shape}: the back gesture closes the leaderboard`);

  await back(page);
  check(cyanAt(await shot(page, `${shape}-back-at-menu`), at('play')) > 0.5 && onPage() && (await step(page, 1)) === 1,
        `${shape}: at the main menu the back gesture leaves neither the menu nor the page`);

  await tap(page, ...at('play'));
  await step(page, 72);
  await tap(page, ...at('easy'));
  await step(page, 60);
  const running = await shot(page, `${shape}-run`);
  check(!(await standsStill(page, `${shape}-running`)) && cyanAt(running, at('play')) < 0.2,
        `${shape}: PLAY and EASY start a run`);
  check(await run(page, '!!(window.heldWakeLock = Module.wakeLock)'), `${shape}: the run holds a screen wake lock`);
  await back(page);
  check(onPage() && (await standsStill(page, `${shape}-paused`)), `${shape}: the back gesture pauses the run and stays on the page`);
  // As the browser sees it: the lock the run held is released.
  check(await run(page, '!Module.wakeLock && window.heldWakeLock.released'), `${shape}: the pause lets the wake lock go`);
  await back(page, 240);  // and the resume countdown
  check(!(await standsStill(page, `${shape}-resumed`)), `${shape}: the back gesture again resumes the run`);
  check(page.consoleErrors.length === 0, `${shape}: the console shows no error ${JSON.stringify(page.consoleErrors)}`);
  await profile.close();
}

// The middle row of PLAY's solid cyan fill, in pixels from the top: a band left of its caption.
function playRow(png) {
  const rows = [];
  for (let y = 0; y < png.height; y++) {
    let solid = 0;
    let all = 0;
    for (let x = Math.floor(0.30 * png.width); x < 0.34 * png.width; x++, all++) {
      const i = (y * png.width + x) * 4;
      if (png.data[i] < 60 && png.data[i + 1] > 150 && png.data[i + 2] > 170) solid++;
    }
    if (solid > 0.9 * all) rows.push(y);
  }
  return rows.length ? (rows[0] + rows[rows.length - 1]) / 2 : NaN;
}

// A notch and a home indicator as the browser gives them (env(safe-area-inset-*)): the menus keep
// clear of them, moved down by half of what the top keeps beyond the bottom.
async function notchJourney(browser) {
  const viewport = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
  const insets = {top: 140, bottom: 20, left: 0, right: 0};
  const profile = await browser.createIncognitoBrowserContext();
  const plain = playRow(await shot(await open(profile, viewport), 'portrait-no-notch'));
  const notched = await open(profile, viewport, '', async (page) => {
    const cdp = await page.target().createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets});
  });
  const moved = (playRow(await shot(notched, 'portrait-notch')) - plain) / viewport.deviceScaleFactor;
  const expected = (insets.top - insets.bottom) / 2;
  check(Math.abs(moved - expected) < 4, `the menu keeps clear of the notch: moved ${moved} points, ${expected} expected`);
  check(notched.consoleErrors.length === 0, `notch: the console shows no error ${JSON.stringify(notched.consoleErrors)}`);
  await profile.close();
}

const browser = await launch();
try {
  await phoneJourney(browser, 'portrait', {width: 390, height: 844});
  await phoneJourney(browser, 'landscape', {width: 844, height: 390});
  await notchJourney(browser);
} finally {
  await browser.close();
}
finish('phone journeys');
