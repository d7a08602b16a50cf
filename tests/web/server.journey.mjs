// The page as a client of the game's native server: a daily run played in the page goes to the
// server by itself once the run ends (signed with the page's own key, over the browser's fetch and
// the server's CORS), and the server plays it again and puts it on the day's board with its own
// distance.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {check, click, dataFiles, finish, launch, note, open, shot, share, sleep, step} from './lib/page.mjs';

const native = process.env.SPIRALRUN_NATIVE;
const serverProgram = process.env.SPIRALRUN_SERVER || path.join(path.dirname(native), '..', 'server', 'spiralrun-server');
const desktop = {width: 1280, height: 720};
// The game over panel's title, and its MAIN MENU button's middle (no video is ready this early, so
// there is no continue button to look for).
const gameOverTitle = [0.37, 0.18, 0.63, 0.25];
const titlePink = [255, 133, 208];
const mainMenuButton = [0.5, 0.75];
const today = new Date().toISOString().slice(0, 10);

// The native server on a free port, taking calls from the page's origin only; its address.
async function startServer() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'spiralrun-server-'));
  const server = spawn(serverProgram, ['--db', path.join(folder, 'runs.sqlite3'), '--listen', '127.0.0.1:0',
                                       '--workers', '1', '--origin', new URL(process.argv[2]).origin],
                       {stdio: ['ignore', 'pipe', 'ignore']});
  let said = '';
  server.stdout.on('data', (data) => { said += data; });
  for (let waited = 0; waited < 100 && !/listening on 127\.0\.0\.1:\d+/.test(said); ++waited) await sleep(100);
  const port = (said.match(/listening on 127\.0\.0\.1:(\d+)/) || [])[1];
  return {process: server, url: port ? `http://127.0.0.1:${port}` : null};
}

async function boardOfToday(serverUrl) {
  try {
    return await (await fetch(`${serverUrl}/v1/boards/daily/${today}`)).json();
  } catch {
    return {};
  }
}

const server = await startServer();
const browser = await launch();
try {
  check(server.url !== null, `the native server starts (${serverProgram})`);
  // --daily without the autopilot: today's run starts as soon as the menus are up.
  const page = await open(browser, desktop, `&arg=--daily&arg=--server&arg=${server.url}`);
  let ended = false;
  for (let played = 0; played < 3600 && !ended; played += 60) {
    await step(page, 60);
    ended = share(await shot(page, 'server-run'), gameOverTitle, titlePink) > 0.1;
  }
  check(ended, 'the daily run ends in the game over panel');
  await click(page, ...mainMenuButton);
  // The run ends as the menus come back; its replay goes out off the frame, and the answer comes back
  // while the page plays on.
  let board = {};
  for (let waited = 0; waited < 1200 && !(board.total > 0); ++waited) {
    await step(page, 6);
    await sleep(100);
    board = await boardOfToday(server.url);
  }
  check(board.total === 1, `the native server accepts the page's run (${JSON.stringify(board)})`);
  check(board.top?.[0]?.verified === true && board.top[0].distance > 0,
        `on today's board, verified, with the server's distance ${board.top?.[0]?.distance}`);
  // The server stores the run before it answers, and the page takes the answer on a later frame.
  const waitingRuns = async () =>
    Object.keys(await dataFiles(page)).filter((f) => f.includes('/outbox-runs/') && f.endsWith('.item'));
  let waiting = await waitingRuns();
  for (let waited = 0; waited < 100 && waiting.length > 0; ++waited) {
    await step(page, 6);
    await sleep(100);
    waiting = await waitingRuns();
  }
  check(waiting.length === 0, `the page's outbox is empty once the server has the run (${waiting.join(', ')})`);
  note(`page errors: ${page.consoleErrors.filter((e) => !e.includes('favicon')).join(' | ') || 'none'}`);
  await page.close();
} finally {
  await browser.close();
  server.process.kill();
}
finish('server journeys');
