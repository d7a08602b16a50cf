// The page itself, as a player's browser meets it: the first visit over a phone's network (its
// loading bar and how soon the menu's captions are drawn), what it weighs as served, the panels for
// what it cannot do (no WebGL 2, a file missing on the server, no connection, an option it does not
// know, each in the browser's language where the game has it), the app's manifest and icons, a
// second visit with the network gone, a new build replacing the old one's cache, and the game's
// frame times.
import {spawn} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {copyBuild} from './lib/copy-build.mjs';
import {check, finish, launch, newPage, note, run, share, shot, shots, sleep, step, url, waitFor, webDir} from './lib/page.mjs';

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
  const page = await newPage(profile);
  await page.setViewport(viewport);
  await prepare(page);
  await page.goto(address);
  return {profile, page};
}

// The page's server (dist/web/serve.py) on a folder of its own, at a free port.
async function serve(folder) {
  const port = await new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const {port: free} = probe.address();
      probe.close(() => resolve(free));
    });
  });
  const process = spawn('python3', [fileURLToPath(new URL('../../dist/web/serve.py', import.meta.url)), folder, String(port)],
                        {stdio: 'ignore'});
  const address = `http://127.0.0.1:${port}/index.html`;
  for (let tries = 0; tries < 100; ++tries) {
    if (await fetch(address).then((r) => r.ok, () => false)) break;
    await sleep(100);
  }
  return {process, url: address};
}

// Another build of the page in `to`: `from`'s files with the page changed, its service worker's cache
// named by the changed files' hash, and the changed files' .br and .gz gone with them.
const newBuildMark = 'spiralrun-second-build';
function newBuild(from, to) {
  fs.cpSync(from, to, {recursive: true});
  const page = path.join(to, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('</head>', `<meta name="${newBuildMark}">\n</head>`));
  const worker = path.join(to, 'sw.js');
  const before = fs.readFileSync(worker, 'utf8');
  const hash = crypto.createHash('sha256').update(before.match(/"spiralrun-\w+"/)[0]).update(fs.readFileSync(page))
    .digest('hex').slice(0, 16);
  fs.writeFileSync(worker, before.replace(/"spiralrun-\w+"/, `"spiralrun-${hash}"`));
  for (const file of [page, worker]) for (const suffix of ['.br', '.gz']) fs.rmSync(file + suffix, {force: true});
}

// What the first visit saw, for the figures once the frame at which PLAY shows is known.
const firstVisit = {};
const panelText = (page) => run(page, "document.getElementById('panel').hidden ? null : document.getElementById('panel-words').textContent");
const retryShown = (page) => run(page, "!document.getElementById('retry').hidden");

try {
  // The first visit over a phone's network (8 Mbit/s down, 60 ms): the loading bar fills as the
  // files arrive, and the time until the menu's captions are drawn; every byte the browser took.
  {
    const {profile, page} = await visit(desktop, url, async (p) => {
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
    // The game's frames on the browser's own clock, as a player sees them: when each was played.
    // (Pictures taken meanwhile would hold the page's frames up.) The frame at which PLAY shows is
    // counted on a stepped page below; the captions' time is when this visit played that frame.
    const played = [];
    for (let polls = 0; polls < 2000; ++polls) {
      const [ms, frames] = await run(page, '[performance.now(), window.Module && Module._spiralrun_frames_played ? Module._spiralrun_frames_played() : 0]');
      played.push({ms, frames});
      if (frames >= 240) break;
      await sleep(10);
    }
    const menuShown = share(await shot(page, 'first-visit-menu'), playButton, cyan) > 0.5;
    const rising = seen.filter((p, i) => i === 0 || p >= seen[i - 1]).length === seen.length;
    const partial = seen.filter((p) => p > 0 && p < 100);
    note(`loading bar: ${seen.length} readings, ${partial.length} between 0 and 100 %, last ${seen[seen.length - 1]} %`);
    check(rising && partial.length >= 3 && new Set(partial).size >= 3, 'the loading bar fills step by step over the downloads');
    const megabytes = page.received / 1e6;
    const [downloadedMs, startedMs] = await run(page, '[Module.downloadedMs, Module.startedMs]');
    Object.assign(firstVisit, {played, downloadedMs, startedMs, megabytes});
    check(menuShown, 'the first visit draws the menu\'s captions');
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
    check(await waitFor(page, 'navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active))', 30000),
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

  // The files as served: brotli and the wasm type. On this stepped page, the frame of the game at
  // which the menu's PLAY shows, for the first visit's figure.
  {
    const {profile, page} = await visit(desktop, `${url}?clock=steps`, collectErrors);
    await waitFor(page, '!!(window.Module && Module.clockReady)');
    let captionsFrame = 0;
    for (let frames = 2; frames <= 240 && !captionsFrame; frames += 2) {
      await step(page, 2);
      if (share(await shot(page, 'menu-fading-in'), playButton, cyan) > 0.5) captionsFrame = frames;
    }
    const shown = firstVisit.played.find((p) => p.frames >= captionsFrame);
    const captionsMs = captionsFrame && shown ? shown.ms : 0;
    note(`first visit: files downloaded at ${(firstVisit.downloadedMs / 1000).toFixed(2)} s, the game's loop up at ` +
         `${(firstVisit.startedMs / 1000).toFixed(2)} s, PLAY shows at the game's frame ${captionsFrame}; frames ` +
         [1, 10, 30, 60, 120].map((n) => `${n} at ${((firstVisit.played.find((p) => p.frames >= n)?.ms ?? 0) / 1000).toFixed(2)} s`).join(', '));
    console.log(`figures: first visit at 8 Mbit/s and 60 ms: the menu's captions after ${(captionsMs / 1000).toFixed(2)} s ` +
                `(before: ${before.captionsSeconds} s); ${firstVisit.megabytes.toFixed(2)} MB taken from the network, as served ` +
                `(before: ${before.megabytes} MB gzip)`);
    note(`the captions ${captionsMs > 0 && captionsMs <= 3000 ? 'within' : 'OVER'} the 3 s budget (a figure: a busy machine is slower)`);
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
  // A new build on the same address: its service worker takes over, keeps the new build's files in a
  // cache of their own and deletes the old build's; the next visit, with the network gone, is the new
  // build. The second build is this one with its page changed, hashed as the build hashes it.
  {
    const builds = path.join(shots, 'builds');
    const current = path.join(builds, 'current');
    fs.rmSync(builds, {recursive: true, force: true});
    copyBuild(webDir, path.join(builds, 'a'));
    fs.symlinkSync('a', current);
    const server = await serve(current);
    try {
      const {profile, page} = await visit(desktop, `${server.url}?clock=steps`, collectErrors);
      const activeCache = () => run(page, `navigator.serviceWorker.getRegistration().then((r) => r && r.active ? caches.keys() : [])`);
      await waitFor(page, 'navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active))', 30000);
      const [first] = await activeCache();
      newBuild(path.join(builds, 'a'), path.join(builds, 'b'));
      fs.rmSync(current);
      fs.symlinkSync('b', current);
      await page.reload();
      const second = fs.readFileSync(path.join(builds, 'b', 'sw.js'), 'utf8').match(/"(spiralrun-\w+)"/)[1];
      const replaced = await waitFor(page, `caches.keys().then((k) => k.length === 1 && k[0] === ${JSON.stringify(second)})`, 30000);
      note(`caches: first build ${first}, second ${second}, now ${JSON.stringify(await run(page, 'caches.keys()'))}`);
      check(first && first !== second && replaced, 'a new build\'s service worker replaces the old build\'s cache with its own');
      await page.setOfflineMode(true);
      await page.reload();
      const started = await waitFor(page, '!!(window.Module && Module.clockReady)', 60000);
      if (started) await step(page, 180);
      const offline = await shot(page, 'new-build-offline');
      check(started && share(offline, playButton, cyan) > 0.5 && await run(page, `document.querySelector('meta[name=${newBuildMark}]') !== null`),
            'the next visit with the network gone plays the new build');
      await profile.close();
    } finally {
      server.process.kill();
    }
  }

  check(errors.length === 0, `the console shows no error ${JSON.stringify(errors)}`);
} finally {
  await browser.close();
}
finish('page journeys');
