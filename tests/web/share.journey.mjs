// SHARE in the page, with the system's share sheet mocked in the page (headless Chromium has none):
// the sheet gets the game's picture as a PNG file and the share text; where the browser cannot share
// files, the picture downloads as a PNG and the text goes on the clipboard.
import fs from 'node:fs';
import path from 'node:path';
import {PNG} from 'pngjs';
import {check, click, finish, launch, note, open, run, shots, step, waitFor} from './lib/page.mjs';

const desktop = {width: 1280, height: 720};
const shareButton = [0.52, 0.7];
const deployment = JSON.parse(fs.readFileSync(new URL('../../assets/config/deployment.json', import.meta.url), 'utf8'));

// What a share sheet and a clipboard receive, kept in the page as `window.received`; with
// `sheet` false the browser has no share sheet for files, as most desktop browsers.
const mockSheet = (sheet) => `(() => {
  window.received = {shares: [], clipboard: []};
  const keep = async (data) => {
    const file = data.files && data.files[0];
    window.received.shares.push({title: data.title, text: data.text, name: file && file.name, type: file && file.type,
                                 bytes: file ? Array.from(new Uint8Array(await file.arrayBuffer())) : null});
  };
  Object.defineProperty(navigator, 'canShare', {configurable: true, value: (data) => ${sheet} && !!data});
  Object.defineProperty(navigator, 'share', {configurable: true, value: ${sheet} ? keep : undefined});
  Object.defineProperty(navigator, 'clipboard', {configurable: true, value: {
    writeText: async (text) => { window.received.clipboard.push(text); },
  }});
})();`;

// A PNG's size, or null when the bytes are not one.
function pictureSize(bytes) {
  try {
    const png = PNG.sync.read(Buffer.from(bytes));
    return `${png.width}x${png.height}`;
  } catch {
    return null;
  }
}

const browser = await launch();
try {
  // A browser with a share sheet that takes files (a phone's).
  {
    const page = await open(browser, desktop, '', (p) => p.evaluateOnNewDocument(mockSheet(true)));
    await click(page, ...shareButton);
    await step(page, 30);
    await waitFor(page, 'window.received.shares.length > 0', 10000);
    const [shared] = await run(page, 'window.received.shares');
    const size = shared?.bytes ? pictureSize(shared.bytes) : null;
    note(`the share sheet got "${shared?.text}" and ${shared?.name} (${shared?.type}, ${size})`);
    check(shared && shared.type === 'image/png' && /\.png$/.test(shared.name) && size !== null,
          'SHARE hands the share sheet the game\'s picture as a PNG file');
    check(shared && shared.text.includes(deployment.shareURL), 'SHARE hands the share sheet the share text with the game\'s link');
    check(page.consoleErrors.length === 0, `sharing shows no console error ${JSON.stringify(page.consoleErrors)}`);
    await page.close();
  }

  // A browser without one: the picture downloads, the text goes on the clipboard.
  {
    const downloads = path.join(shots, 'downloads');
    fs.rmSync(downloads, {recursive: true, force: true});
    fs.mkdirSync(downloads, {recursive: true});
    const page = await open(browser, desktop, '', async (p) => {
      await p.evaluateOnNewDocument(mockSheet(false));
      const cdp = await p.target().createCDPSession();
      await cdp.send('Page.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    });
    await click(page, ...shareButton);
    await step(page, 30);
    await waitFor(page, 'window.received.clipboard.length > 0', 10000);
    let files = [];
    for (let tries = 0; tries < 50 && !files.some((f) => f.endsWith('.png')); ++tries) {
      await step(page, 6);
      files = fs.readdirSync(downloads);
    }
    const picture = files.find((f) => f.endsWith('.png'));
    const size = picture ? pictureSize(fs.readFileSync(path.join(downloads, picture))) : null;
    const [copied] = await run(page, 'window.received.clipboard');
    note(`downloaded ${picture} (${size}); on the clipboard: "${copied}"`);
    check(size !== null, 'without a share sheet the picture downloads as a PNG');
    check(copied && copied.includes(deployment.shareURL), 'without a share sheet the share text goes on the clipboard');
    check(page.consoleErrors.length === 0, `the download shows no console error ${JSON.stringify(page.consoleErrors)}`);
    await page.close();
  }
} finally {
  await browser.close();
}
finish('share journeys');
