// The page itself, on the browser's own clock as a player's first visit is: how soon the menu is
// drawn, how long the game's frames take, and what the page weighs.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {check, finish, launch, note, shot, sleep, url, waitFor, webDir} from './lib/page.mjs';

const served = ['index.html', 'index.js', 'index.wasm', 'index.data'];

const browser = await launch();
try {
  // Size and speed: the first menu frame, the autopilot's frames, the page's compressed size.
  const bench = await browser.newPage();
  await bench.setViewport({width: 1280, height: 720});
  const errors = [];
  bench.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  bench.on('pageerror', (e) => errors.push(e.message));
  await bench.goto(`${url}?arg=--autopilot&arg=--difficulty&arg=medium`);
  check(await waitFor(bench, 'window.Module && Module.firstFrameMs > 0'), 'the page draws its first frame');
  const firstFrameMs = await bench.evaluate(() => Module.firstFrameMs);
  await sleep(4000);
  await bench.evaluate(() => { Module.frameMs.length = 0; });
  await bench.waitForFunction(() => Module.frameMs.length >= 600, {timeout: 300000, polling: 500});
  const frames = await bench.evaluate(() => Module.frameMs.slice(0, 600));
  await shot(bench, 'autopilot');
  await bench.close();
  const meanFrameMs = frames.reduce((a, b) => a + b, 0) / frames.length;
  let compressed = 0;
  for (const name of served) compressed += zlib.gzipSync(fs.readFileSync(path.join(webDir, name)), {level: 9}).length;
  console.log(`figures: first menu frame ${(firstFrameMs / 1000).toFixed(2)} s from navigation; ` +
              `mean frame ${meanFrameMs.toFixed(2)} ms over ${frames.length} autopilot frames (1280x720, SwiftShader); ` +
              `page ${(compressed / 1e6).toFixed(2)} MB gzip-compressed`);
  // A figure, not a check: on a busy machine the same page takes longer, and CI must not fail for it.
  note(`first menu frame ${firstFrameMs <= 3000 ? 'within' : 'OVER'} the 3 s budget`);
  check(compressed <= 3e6, 'the page within 3 MB gzip-compressed');
  check(errors.length === 0, `the console shows no error ${JSON.stringify(errors)}`);
} finally {
  await browser.close();
}
finish('page journeys');
