// The page itself, as a player's browser meets it: the first visit over a phone's network (its
// loading bar and how soon the menu's captions are drawn), what it weighs as served, the panels for
// what it cannot do (no WebGL 2, a file missing on the server, no connection, an option it does not
// know, each in the browser's language where the game has it), the app's manifest and icons, a
// second visit with the network gone, and the game's frame times.
import fs from 'node:fs';
import path from 'node:path';
import {check, finish, launch, note, open, run, share, shot, sleep, step, url, waitFor, webDir} from './lib/page.mjs';

const cyan = [0, 188, 212];
const playButton = [0.38, 0.36, 0.62, 0.47];
const desktop = {width: 1280, height: 720};
// Today's figures before the page was made lighter, for the report beside this build's.
const before = {captionsSeconds: 8.6, megabytes: 2.7};

const browser = await launch();
const errors = [];
const collectErrors = (page) => {
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`${m.text()} (${page.url()})`); });
  page.on('pageerror', (e) => errors.push(e.message));
};

// A page in a profile of its own, `prepare` run on it before it loads; nothing stepped.
async function visit(viewport, address, prepare = async () => {}) {
  const profile = await browser.createIncognitoBrowserContext();
  const page = await profile.newPage();
  await page.setViewport(viewport);
  await prepare(page);
  await page.goto(address);
  return {profile, page};
}

const panelText = (page) => run(page, "document.getElementById('panel').hidden ? null : document.getElementById('panel-words').textContent");
const retryShown = (page) => run(page, "!document.getElementById('retry').hidden");

try {
  // The first visit over a phone's network (8 Mbit/s down, 60 ms): the loading bar fills as the
  // files arrive, and the time until the menu's captions are drawn; every byte the browser took.
  {
    const {profile, page} = await visit(desktop, `${url}?clock=steps`, async (p) => {
      collectErrors(p);
      const cdp = await p.target().createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
                     {offline: false, latency: 60, downloadThroughput: 8e6 / 8, uploadThroughput: 2e6 / 8});
      p.received = 0;
      cdp.on('Network.loadingFinished', (e) => { p.received += e.encodedDataLength; });
      p.started = Date.now();
    });
    const seen = [];
    for (let i = 0; i < 400 && !(await run(page, '!!(window.Module && Module.clockReady)')); ++i) {
      seen.push(await run(page, '(window.Module && Module.loadedPercent) || 0'));
      await sleep(25);
    }
    await shot(page, 'first-visit-loaded');
    // The menu's captions: frames stepped one by one until PLAY shows, its time from the start.
    let captionsMs = 0;
    for (let frames = 0; frames < 240 && !captionsMs; frames += 6) {
      await step(page, 6);
      if (share(await shot(page, 'first-visit-menu'), playButton, cyan) > 0.5) captionsMs = Date.now() - page.started;
    }
    const rising = seen.filter((p, i) => i === 0 || p >= seen[i - 1]).length === seen.length;
    const partial = seen.filter((p) => p > 0 && p < 100);
    note(`loading bar: ${seen.length} readings, ${partial.length} between 0 and 100 %, last ${seen[seen.length - 1]} %`);
    check(rising && partial.length >= 3 && new Set(partial).size >= 3, 'the loading bar fills step by step over the downloads');
    const megabytes = page.received / 1e6;
    console.log(`figures: first visit at 8 Mbit/s and 60 ms: the menu's captions after ${(captionsMs / 1000).toFixed(2)} s ` +
                `(before: ${before.captionsSeconds} s); ${megabytes.toFixed(2)} MB taken from the network, as served ` +
                `(before: ${before.megabytes} MB gzip)`);
    check(captionsMs > 0, 'the first visit draws the menu\'s captions');
    note(`the captions ${captionsMs > 0 && captionsMs <= 3000 ? 'within' : 'OVER'} the 3 s budget (a figure: a busy machine is slower)`);
    check(megabytes <= 1.5, 'the whole first visit takes at most 1.5 MB from the network');

    // The manifest the page names, with its icons, and the service worker in charge for the next visit.
    const manifest = await run(page, `fetch('manifest.webmanifest').then((r) => r.json())`);
    const sizes = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`);
    check(manifest.display === 'fullscreen' && manifest.name && manifest.theme_color &&
          ['192x192 any', '512x512 any', '512x512 maskable'].every((s) => sizes.includes(s)),
          `the manifest names the app, its colour, fullscreen and 192, 512 and maskable icons (${sizes.join(', ')})`);
    const icons = await run(page, `Promise.all(${JSON.stringify(manifest.icons.map((i) => i.src))}.concat('favicon.png')
      .map((src) => fetch(src).then((r) => r.ok && r.headers.get('content-type') === 'image/png')))`);
    check(icons.every(Boolean), 'every icon and the favicon are served as PNG');
    check(await waitFor(page, 'navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true)', 30000),
          'a service worker is in charge after the first visit');
    // Offline: the same profile, the network gone, the page again: the game runs from the cache.
    await page.setOfflineMode(true);
    await page.goto(`${url}?clock=steps`);
    const started = await waitFor(page, '!!(window.Module && Module.clockReady)', 60000);
    if (started) await step(page, 180);
    const offline = await shot(page, 'offline-second-visit');
    check(started && share(offline, playButton, cyan) > 0.5, 'a second visit with the network gone plays (the menu shows)');
    await profile.close();
  }

  // The files as served: brotli and the wasm type.
  {
    const {profile, page} = await visit(desktop, `${url}?clock=steps`, collectErrors);
    const served = await run(page, `fetch('index.wasm', {cache: 'no-store'}).then((r) => [r.headers.get('content-type'), r.headers.get('content-encoding')])`);
    check(served[0] === 'application/wasm' && served[1] === 'br', `the wasm is served as application/wasm, brotli-compressed (${served})`);
    await profile.close();
  }

  // No WebGL 2: a panel in plain words, in the browser's language (German here), no retry.
  {
    const {profile, page} = await visit(desktop, `${url}?clock=steps`, async (p) => {
      await p.setExtraHTTPHeaders({'Accept-Language': 'de-DE,de'});
      await p.evaluateOnNewDocument(() => {
        Object.defineProperty(navigator, 'languages', {get: () => ['de-DE', 'de']});
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      });
    });
    await waitFor(page, "!document.getElementById('panel').hidden", 10000);
    const text = await panelText(page);
    await shot(page, 'no-webgl2');
    check(text !== null && text.includes('WebGL 2') && text.includes('Browser') && !(await retryShown(page)),
          `without WebGL 2 the page says so in the browser's language (${text})`);
    await profile.close();
  }

  // A file missing on the server: the panel names it and its answer, with a retry.
  {
    const {profile, page} = await visit(desktop, `${url}?clock=steps`, async (p) => {
      await p.setRequestInterception(true);
      p.on('request', (r) => (r.url().includes('index.data') ? r.respond({status: 404, body: 'not here'}) : r.continue()));
    });
    await waitFor(page, "!document.getElementById('panel').hidden", 30000);
    const text = await panelText(page);
    await shot(page, 'missing-file');
    check(text !== null && text.includes('index.data') && text.includes('404') && await retryShown(page),
          `a file missing on the server is named with its answer, and a retry offered (${text})`);
    await profile.close();
  }

  // No connection on a first visit: the panel says so, with a retry.
  {
    const {profile, page} = await visit(desktop, `${url}?clock=steps`, async (p) => {
      await p.setRequestInterception(true);
      p.on('request', (r) => (r.url().includes('index.wasm') ? r.abort('internetdisconnected') : r.continue()));
    });
    await waitFor(page, "!document.getElementById('panel').hidden", 30000);
    const text = await panelText(page);
    await shot(page, 'offline-first-visit');
    check(text !== null && /connection/i.test(text) && await retryShown(page), `no connection says so, with a retry (${text})`);
    await profile.close();
  }

  // An option the game does not know, in the page's address: a panel naming it.
  {
    const {profile, page} = await visit(desktop, `${url}?clock=steps&arg=--no-such-option`);
    await waitFor(page, "!document.getElementById('panel').hidden", 60000);
    const text = await panelText(page);
    await shot(page, 'bad-option');
    check(text !== null && text.includes('--no-such-option'), `an unknown option in the address is named on the page (${text})`);
    await profile.close();
  }

  // Size and speed on the browser's clock: the first menu frame and the autopilot's frames.
  {
    const {profile, page} = await visit(desktop, `${url}?arg=--autopilot&arg=--difficulty&arg=medium`, collectErrors);
    check(await waitFor(page, 'window.Module && Module.firstFrameMs > 0'), 'the page draws its first frame');
    const firstFrameMs = await page.evaluate(() => Module.firstFrameMs);
    await sleep(4000);
    await page.evaluate(() => { Module.frameMs.length = 0; });
    await page.waitForFunction(() => Module.frameMs.length >= 600, {timeout: 300000, polling: 500});
    const frames = await page.evaluate(() => Module.frameMs.slice(0, 600));
    await shot(page, 'autopilot');
    await profile.close();
    const meanFrameMs = frames.reduce((a, b) => a + b, 0) / frames.length;
    let brotli = 0;
    for (const name of ['index.html', 'loader.js', 'index.js', 'index.wasm', 'index.data']) {
      brotli += fs.statSync(path.join(webDir, `${name}.br`)).size;
    }
    console.log(`figures: first frame ${(firstFrameMs / 1000).toFixed(2)} s from navigation; ` +
                `mean frame ${meanFrameMs.toFixed(2)} ms over ${frames.length} autopilot frames (1280x720, SwiftShader); ` +
                `page ${(brotli / 1e6).toFixed(2)} MB as brotli files`);
  }
  check(errors.length === 0, `the console shows no error ${JSON.stringify(errors)}`);
} finally {
  await browser.close();
}
finish('page journeys');
