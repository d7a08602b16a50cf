// The page's frame rate on a phone held upright (390x844, 3x pixels, touch), drawn by SwiftShader on
// the CPU: the main menu, then a run the autopilot flies, each counted over seconds of the browser's
// own clock. SwiftShader's speed follows the cores it gets, so pin it as a phone's would be:
//   taskset -c 0-3 node bench/web/phone-fps.mjs http://127.0.0.1:PORT/index.html SHOTS_DIR
// (serve the page with dist/web/serve.py build/web PORT; node finds puppeteer in tests/web).
import {launch, run, shot, sleep, waitFor} from '../../tests/web/lib/page.mjs';

const [url] = process.argv.slice(2);
const viewport = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
const warmSeconds = 3;
const countSeconds = 6;

async function framesPerSecond(page) {
  await sleep(warmSeconds * 1000);
  const before = await run(page, 'Module.framesDrawn');
  await sleep(countSeconds * 1000);
  return ((await run(page, 'Module.framesDrawn')) - before) / countSeconds;
}

async function measure(browser, name, query) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(`${url}${query}`);
  if (!(await waitFor(page, '!!(window.Module && Module.framesDrawn > 0)'))) throw new Error('the page never drew');
  const fps = await framesPerSecond(page);
  await shot(page, `fps-${name}`);
  console.log(`${name}: ${fps.toFixed(1)} fps`);
  await page.close();
}

const browser = await launch();
try {
  await measure(browser, 'menu', '');
  await measure(browser, 'run', '?arg=--autopilot&arg=--difficulty&arg=easy');
} finally {
  await browser.close();
}
