// The game in the page, played as a player does on the stepped clock: the menu, sound, the theme, a
// run steered by keys, pause, game over and back to the menu, the stored settings after a reload,
// fullscreen, a phone's touch and tilt steering; a run played here replays natively to its recorded
// state and a native run replays here.
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {check, click, colourDistance, dataFiles, difference, finish, flushDataFolder, launch, note, open, rollWhile, run, share,
        shot, shots, step, tap, waitFor} from './lib/page.mjs';

const native = process.env.SPIRALRUN_NATIVE;
const playButton = [0.38, 0.36, 0.62, 0.47];
const cyan = [0, 188, 212];
// The difficulty panel's HARD button, which a run never shows.
const hardButton = [0.52, 0.36, 0.65, 0.47];
const phoneHardButton = [0.24, 0.475, 0.44, 0.518];
const hardColour = [160, 16, 80];
// The sound switch's icon: a filled cyan speaker while the sound is on, an outline once it is off.
// (The panel around it shows the tube scrolling behind, which changes whatever the switch does.)
const soundIcon = [0.177, 0.535, 0.208, 0.59];
const soundOn = (png) => share(png, soundIcon, [0, 220, 240], 90) > 0.3;
const belowPanel = [0, 0.9, 1, 1];
// The game over panel's continue button, and its MAIN MENU button's middle.
const continueButton = [0.32, 0.56, 0.68, 0.64];
const mainMenuButton = [0.5, 0.747];
const desktop = {width: 1280, height: 720};
const phoneSize = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2};
const consoleErrors = [];

// Plays frames until the game over panel shows, up to `most`; its picture.
async function playUntilGameOver(page, name, most = 1800) {
  for (let played = 0; played < most; played += 60) {
    await step(page, 60);
    const picture = await shot(page, name);
    if (share(picture, continueButton, cyan) > 0.5) return picture;
  }
  return shot(page, name);
}

// The one replay file under the page's data folder, as bytes.
async function replayIn(page) {
  const files = Object.keys(await dataFiles(page)).filter((f) => f.includes('/replays/') && f.endsWith('.replay'));
  if (files.length !== 1) return null;
  return Buffer.from(await run(page, `Array.from(FS.readFile(${JSON.stringify(files[0])}))`));
}

// A native headless run of the autopilot on a seeded course, in a data folder of its own: its replay.
function nativeReplay(seed) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'spiralrun-native-'));
  execFileSync(native, ['--headless', '--autopilot', '--seed', String(seed), '--seconds', '20'],
               {env: {...process.env, XDG_DATA_HOME: home, SDL_AUDIODRIVER: 'dummy'}, stdio: 'ignore'});
  const folder = path.join(home, 'infinite-spiralrun-3d', 'replays');
  const [file] = fs.readdirSync(folder).filter((f) => f.endsWith('.replay'));
  return fs.readFileSync(path.join(folder, file));
}

const browser = await launch();
try {
  // A seeded course keeps its best run as a replay.
  const page = await open(browser, desktop, '&arg=--seed&arg=5');
  const menu = await shot(page, 'menu');
  check(share(menu, playButton, cyan) > 0.5, 'the menu shows the PLAY button');
  check(share(menu, [0.22, 0.16, 0.78, 0.24], [0, 220, 240], 90) > 0.05, 'the menu shows the title');
  const soundBefore = await run(page, 'Module.SDL2.audioContext.state');
  check(soundBefore === 'suspended', `the page is silent before the player acts (${soundBefore})`);

  // The sound switch, pressed once, stays off for the reload below; the theme button changes the tube.
  // The pointer leaves each control once the game has had its press, so that a control lit up
  // under the pointer does not count as changed.
  const leave = async () => {
    await step(page, 2);
    await page.mouse.move(5, desktop.height - 5);
  };
  await click(page, 0.27, 0.59);
  await leave();
  await step(page, 46);
  const soundOff = await shot(page, 'menu-sound-off');
  check(soundOn(menu) && !soundOn(soundOff), 'the sound switch changes the menu');
  check(await run(page, 'Module.SDL2.audioContext.state') === 'running', 'the sound starts after the first click');
  await click(page, 0.67, 0.59);
  await leave();
  await step(page, 88);
  const themed = await shot(page, 'menu-theme');
  // The tube scrolls past the menu all the while: a new theme shows in its colours, below the panel.
  note(`the tube's colour moved by ${colourDistance(soundOff, themed, belowPanel).toFixed(1)} with the theme`);
  check(colourDistance(soundOff, themed, belowPanel) > 30, 'the theme button changes the tube');

  // PLAY, then MEDIUM: the run starts and moves; ArrowLeft rolls the craft; Escape pauses it (the
  // picture stands still while the game's frames go on) and Escape again plays on.
  await click(page, 0.5, 0.415);
  await step(page, 72);
  const difficulty = await shot(page, 'difficulty');
  check(share(difficulty, hardButton, hardColour) > 0.5, 'PLAY opens the difficulty panel');
  // MEDIUM is the second of four.
  await click(page, 0.414, 0.415);
  // The cover fades off the run by then.
  await step(page, 90);
  const runA = await shot(page, 'run');
  await step(page, 12);
  // Unsteered, so that only the run's own motion changes the picture (a run standing still
  // shimmers by about 4, one flying past the tube's rings by 40 to 70).
  check(difference(runA, await shot(page, 'run-later')) > 15, 'the run moves');
  const keyRoll = await rollWhile(page, () => page.keyboard.down('ArrowLeft'), 18);
  await page.keyboard.up('ArrowLeft');
  const runB = await shot(page, 'run-steered');
  note(`roll: ArrowLeft held 18 frames ${keyRoll.toFixed(1)}°`);
  check(Math.abs(keyRoll) >= 6, 'ArrowLeft held rolls the craft');
  check(share(runA, playButton, cyan) < 0.2 && share(runA, hardButton, hardColour) < 0.2,
        'the menu and the difficulty panel are gone in the run');
  await page.keyboard.press('Escape');
  await step(page, 40);
  const pausedA = await shot(page, 'paused');
  await step(page, 50);
  const pausedB = await shot(page, 'paused-later');
  check(difference(runB, pausedA) > 1 && difference(pausedA, pausedB) < 0.5, 'Escape pauses the run');
  await page.keyboard.press('Escape');
  await step(page, 50);
  check(difference(pausedB, await shot(page, 'unpaused')) > 1, 'Escape again plays on');

  // Unsteered, the craft meets an obstacle: the game over panel, then MAIN MENU back to the menu.
  const gameOver = await playUntilGameOver(page, 'game-over');
  check(share(gameOver, continueButton, cyan) > 0.5, 'the run ends in the game over panel');
  await click(page, ...mainMenuButton);
  await step(page, 120);
  check(share(await shot(page, 'menu-again'), playButton, cyan) > 0.5, 'MAIN MENU goes back to the menu');

  // The run just played, kept as the course's best, replays natively to the state it recorded.
  const browserRun = await replayIn(page);
  check(browserRun !== null, 'the run played in the page is kept as a replay');
  if (browserRun && native) {
    const file = path.join(shots, 'browser-run.replay');
    fs.writeFileSync(file, browserRun);
    const replayed = spawnSync(native, ['--headless', '--replay', file], {encoding: 'utf8', env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
    note(`native replay of the page's run: ${(replayed.stdout.match(/state=\w+/) || ['no summary'])[0]}, exit ${replayed.status}`);
    check(replayed.status === 0, `the page's run replays natively to its recorded state ${replayed.stderr.split('\n').filter((l) => l.includes('replay')).join(' ')}`);
  }

  // What the player set is stored in IndexedDB: after a reload the sound switch is still off.
  check(await flushDataFolder(page), 'the data folder is written back');
  consoleErrors.push(...page.consoleErrors);
  await page.close();
  const reloaded = await open(browser, desktop);
  const menuReloaded = await shot(reloaded, 'menu-reloaded');
  check(!soundOn(menuReloaded), 'the sound switch is still off after a reload');

  // F11 takes the canvas fullscreen, drawn at the screen's size; once the browser has left it (its
  // Escape, as a player leaves) the next F11 goes fullscreen again, and the one after leaves.
  const screenState = () => run(reloaded, `({
    fullscreen: document.fullscreenElement === Module.canvas,
    atScreenSize: Module.canvas.width === Math.round(screen.width * devicePixelRatio),
    atWindowSize: Module.canvas.width === Math.round(innerWidth * devicePixelRatio),
  })`);
  // The state once `wanted` holds of it, or as it is after 60 frames.
  const settled = async (wanted) => {
    for (let frames = 0; frames < 60; ++frames) {
      const state = await screenState();
      if (wanted(state)) return state;
      await step(reloaded, 1);
    }
    return screenState();
  };
  const inFullscreen = (state) => state.fullscreen && state.atScreenSize;
  const windowed = (state) => !state.fullscreen && state.atWindowSize;
  // Held across frames, as a player's press is: the game asks in the frame after the key went down,
  // and a browser carries a fullscreen request out only inside an input event, here the key's release.
  const pressF11 = async () => {
    await reloaded.keyboard.down('F11');
    await step(reloaded, 2);
    await reloaded.keyboard.up('F11');
  };
  await pressF11();
  const entered = await settled(inFullscreen);
  check(inFullscreen(entered), `F11 takes the game fullscreen at the screen's size ${JSON.stringify(entered)}`);
  await run(reloaded, 'document.fullscreenElement && document.exitFullscreen()');
  const leftByBrowser = await settled(windowed);
  check(windowed(leftByBrowser), `left by the browser, the game draws at the window's size again ${JSON.stringify(leftByBrowser)}`);
  await pressF11();
  check((await settled(inFullscreen)).fullscreen, 'F11 after the browser left fullscreen goes fullscreen again');
  await pressF11();
  const leftByKey = await settled(windowed);
  check(windowed(leftByKey), `F11 again leaves fullscreen ${JSON.stringify(leftByKey)}`);
  consoleErrors.push(...reloaded.consoleErrors);
  await reloaded.close();

  // A run recorded natively replays in the page to the same state.
  if (native) {
    const replayer = await open(browser, desktop);
    const bytes = JSON.stringify(Array.from(nativeReplay(11)));
    await run(replayer, `FS.writeFile('/data/infinite-spiralrun-3d/native.replay', new Uint8Array(${bytes}))`);
    await flushDataFolder(replayer);
    await replayer.goto(`${replayer.url().split('?')[0]}?clock=steps&arg=--replay&arg=/data/infinite-spiralrun-3d/native.replay`);
    await waitFor(replayer, '!!(window.Module && Module.clockReady)');
    let said;
    for (let frames = 0; frames < 6000 && !said; frames += 120) {
      await step(replayer, 120);
      said = replayer.consoleLines.find((line) => /\] replay: (?!kept)/.test(line.text));
    }
    await shot(replayer, 'native-run-replayed');
    note(`the page on the native run: ${said ? said.text : 'nothing said'}`);
    check(said !== undefined && said.text.includes('ended in its recorded state'), 'a native run replays in the page to its recorded state');
    consoleErrors.push(...replayer.consoleErrors);
    await replayer.close();
  } else {
    check(false, 'SPIRALRUN_NATIVE names the native game, for the replays across the two builds');
  }

  // A phone: touch steering on a phone-sized viewport.
  const phone = await open(browser, phoneSize);
  check(await run(phone, "window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0"),
        'the phone viewport has a touch screen');
  const phoneMenu = await shot(phone, 'phone-menu');
  // Upright, the menu takes its portrait arrangement: PLAY sits at 37 % of the height.
  const phonePlay = [0.32, 0.35, 0.68, 0.395];
  check(share(phoneMenu, phonePlay, cyan) > 0.5, 'the phone shows the PLAY button');
  await tap(phone, 0.5, 0.372);
  await step(phone, 72);
  check(await run(phone, 'document.fullscreenElement === Module.canvas'), 'the first touch takes the phone\'s page fullscreen');
  const phoneDifficulty = await shot(phone, 'phone-difficulty');
  check(share(phoneDifficulty, phoneHardButton, hardColour) > 0.5, 'a tap on PLAY opens the difficulty panel');
  // Upright the four difficulties are a 2x2 grid: MEDIUM is the top right one.
  await tap(phone, 0.657, 0.427);
  await step(phone, 42);
  const phoneRun = await shot(phone, 'phone-run');
  check(share(phoneRun, phonePlay, cyan) < 0.2 && share(phoneRun, phoneHardButton, hardColour) < 0.2 &&
        difference(phoneMenu, phoneRun) > 1, 'taps on PLAY and MEDIUM start the run on the phone');
  const v = phone.viewport();
  const fingerAt = (fx) => () => phone.touchscreen.touchStart(Math.round(fx * v.width), Math.round(0.7 * v.height));
  const touchRoll = await rollWhile(phone, fingerAt(0.15));
  await shot(phone, 'phone-touch-steer');
  await phone.touchscreen.touchEnd();
  await step(phone, 2);
  const rightRoll = await rollWhile(phone, fingerAt(0.85));
  await phone.touchscreen.touchEnd();
  note(`roll: a finger on the left 24 frames ${touchRoll.toFixed(1)}°, on the right ${rightRoll.toFixed(1)}°`);
  check(Math.abs(touchRoll) >= 6, 'a finger held on the left half rolls the craft');
  check(Math.abs(rightRoll) >= 6 && Math.sign(rightRoll) === -Math.sign(touchRoll), 'a finger held on the right half rolls the other way');
  consoleErrors.push(...phone.consoleErrors);
  await phone.close();

  // Tilt on the phone, in a profile of its own (the controls switch is stored): the switch chooses
  // it, the device's motion then rolls the craft (as a phone's browser reports it: m/s², the
  // reaction to gravity, on the device's axes) and a finger on the screen no longer does.
  const profile = await browser.createIncognitoBrowserContext();
  const tilted = await open(profile, phoneSize);
  const touchMenu = await shot(tilted, 'phone-menu-touch');
  const tiltButton = [0.56, 0.535, 0.9, 0.575];
  await tap(tilted, 0.731, 0.555);
  await step(tilted, 48);
  const tiltMenu = await shot(tilted, 'phone-menu-tilt');
  check(difference(touchMenu, tiltMenu) > 0.2 && share(tiltMenu, tiltButton, cyan) > share(touchMenu, tiltButton, cyan),
        'the controls switch turns to tilt');
  // A phone's browser reports device motion once a frame or so: here before every frame.
  await run(tilted, `(() => {
    window.tilt = {x: 0, y: 0, z: 9.81};
    const stepFrames = Module.stepFrames;
    Module.stepFrames = (count) => {
      let stepped = 0;
      for (let i = 0; i < count; ++i) {
        window.dispatchEvent(new DeviceMotionEvent('devicemotion', {accelerationIncludingGravity: window.tilt,
          acceleration: {x: 0, y: 0, z: 0}, rotationRate: {alpha: 0, beta: 0, gamma: 0}, interval: 16}));
        stepped += stepFrames(1);
      }
      return stepped;
    };
  })()`);
  await tap(tilted, 0.5, 0.372);
  await step(tilted, 72);
  await tap(tilted, 0.657, 0.427);
  await step(tilted, 60);
  // Held at 15° to the right, then the same with a finger on the left half, then to the left.
  const setTilt = (x, z) => run(tilted, `window.tilt = {x: ${x}, y: 0, z: ${z}}`);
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
  consoleErrors.push(...tilted.consoleErrors);
  await profile.close();
  note(`roll: right edge down ${right.toFixed(1)}°, the same with a finger on the left ${finger.toFixed(1)}°, left edge down ${left.toFixed(1)}°`);
  // A finger on the left half rolls one way: the right edge down rolls the other, as a finger on the right.
  check(Math.abs(right) >= 6 && Math.abs(left) >= 6 && Math.sign(right) === -Math.sign(touchRoll) &&
        Math.sign(left) === Math.sign(touchRoll), 'tilting the phone either way rolls the craft that way');
  // Rolled by the tilt, not the finger: against the way the same finger rolled it in touch mode.
  check(Math.abs(finger) >= 6 && Math.sign(finger) === -Math.sign(touchRoll), 'a finger does not steer in tilt mode');

  check(consoleErrors.length === 0, `the console shows no error ${JSON.stringify(consoleErrors)}`);
} finally {
  await browser.close();
}
finish('game journeys');
