// One way to break the page for each browser check, so that tests/web/break can show every check
// failing on a broken page. A fault names its journey file, the check it must fail (the start of the
// check's words) and how the page is broken:
//   page   a script run in every document before the page's own (input lost, a browser API broken,
//          the game's data patched in its file system before main)
//   files  a copy of the build with files changed (text => text) or taken away (null)
//   launch Chromium's command line, env the journey's environment
// Places are fractions of the viewport, as the journeys tap them.

// Events of `types` stop before the page hears them where `where` (an expression of `event`) holds,
// from the `from`-th such event on (counted from 0).
function lose(types, where = 'true', from = 0) {
  return `(() => {
    let seen = 0;
    const lose = (event) => {
      if (!(${where})) return;
      if (seen++ >= ${from}) event.stopImmediatePropagation();
    };
    for (const type of ${JSON.stringify(types)}) window.addEventListener(type, lose, true);
  })();`;
}
const pointer = ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click', 'touchstart', 'touchend'];
const near = (fx, fy, reach = 0.03) => `(() => {
  const p = (event.changedTouches && event.changedTouches[0]) || event;
  return Math.abs(p.clientX / innerWidth - ${fx}) < ${reach} && Math.abs(p.clientY / innerHeight - ${fy}) < ${reach};
})()`;
// A control that does not answer: a press or tap on it never reaches the game.
const deadAt = (fx, fy) => lose(pointer, near(fx, fy));
const css = (rules) => `document.addEventListener('DOMContentLoaded', () => {
  document.head.insertAdjacentHTML('beforeend', ${JSON.stringify(`<style>${rules}</style>`)});
});`;
// A browser function that works only its first `works` times, then does `instead`.
const worksOnly = (owner, name, works, instead) => `(() => {
  const original = ${owner}.${name};
  let calls = 0;
  ${owner}.${name} = function (...args) { return calls++ < ${works} ? original.apply(this, args) : (${instead}); };
})();`;
// `body(FS)` runs once the game's files are in its file system, before main.
const beforeMain = (body) => `(() => {
  let module;
  Object.defineProperty(window, 'Module', {configurable: true, get: () => module, set: (m) => {
    module = m;
    if (m.faultHooked) return;
    m.faultHooked = true;
    const earlier = m.onRuntimeInitialized;
    m.onRuntimeInitialized = () => { (${body})(FS); if (earlier) earlier(); };
  }});
})();`;
// A text file of the game's data with `from` made `to`.
const patchAsset = (file, from, to) => beforeMain(`(FS) => {
  const text = FS.readFile(${JSON.stringify(file)}, {encoding: 'utf8'});
  if (!text.includes(${JSON.stringify(from)})) throw new Error('fault: ${file} has no ${from}');
  FS.writeFile(${JSON.stringify(file)}, text.replace(${JSON.stringify(from)}, ${JSON.stringify(to)}));
}`);
const scene = '/assets/scenes/Game.json';
const otherSimulation = patchAsset(scene, '"baseSteerSpeed": 80', '"baseSteerSpeed": 81');
// The data folder's write-back to IndexedDB: failing (as over the quota), or claiming success
// without writing.
const writeBack = (answer) => beforeMain(`(FS) => {
  const sync = FS.syncfs;
  FS.syncfs = (populate, done) => (populate === true ? sync.call(FS, populate, done) : done(${answer}));
}`);
const unsaved = writeBack("new Error('QuotaExceededError')");
const fullscreenRefused = `Element.prototype.requestFullscreen = Element.prototype.webkitRequestFullscreen =
  function () { return Promise.reject(new TypeError('fullscreen refused')); };`;
// A text file of the build with `from` made `to`.
const swap = (from, to) => (text) => {
  if (!text.includes(from)) throw new Error(`fault: the file has no ${from}`);
  return text.replace(from, to);
};
const sans = (suffix) => ({[`*${suffix}`]: null});
// The service worker keeps the files but answers nothing from its cache.
const workerAnswersNothing = {'sw.js': swap('event.respondWith(', 'if (false) event.respondWith(')};

export const faults = {
  // The game in the page (game.journey.mjs).
  'canvas-hidden': {journey: 'game', fails: 'the menu shows the PLAY button', page: css('#canvas { visibility: hidden; }')},
  'title-blank': {journey: 'game', fails: 'the menu shows the title',
                  page: patchAsset('/assets/i18n/en.json', '"Menu/Title": "INFINITE SPIRALRUN 3D"', '"Menu/Title": " "')},
  'sound-before-gesture': {journey: 'game', fails: 'the page is silent before the player acts',
                           launch: ['--autoplay-policy=no-user-gesture-required']},
  'sound-switch-dead': {journey: 'game', fails: 'the sound switch changes the menu', page: deadAt(0.27, 0.59)},
  'sound-never-resumes': {journey: 'game', fails: 'the sound starts after the first click',
                          page: 'AudioContext.prototype.resume = function () { return Promise.resolve(); };'},
  'theme-button-dead': {journey: 'game', fails: 'the theme button changes the tube', page: deadAt(0.67, 0.59)},
  'play-dead': {journey: 'game', fails: 'PLAY opens the difficulty panel', page: deadAt(0.5, 0.415)},
  'run-stands-still': {journey: 'game', fails: 'the run moves', page: patchAsset(scene, '"baseSpeed": 60', '"baseSpeed": 0')},
  'arrow-keys-lost': {journey: 'game', fails: 'ArrowLeft held rolls the craft',
                      page: lose(['keydown', 'keyup'], "event.key === 'ArrowLeft'")},
  'medium-dead': {journey: 'game', fails: 'the menu and the difficulty panel are gone in the run', page: deadAt(0.414, 0.415)},
  'escape-lost': {journey: 'game', fails: 'Escape pauses the run', page: lose(['keydown'], "event.key === 'Escape'")},
  'second-escape-lost': {journey: 'game', fails: 'Escape again plays on', page: lose(['keydown'], "event.key === 'Escape'", 1)},
  'craft-never-crashes': {journey: 'game', fails: 'the run ends in the game over panel',
                          page: patchAsset(scene, '"collisionRadius": 0.5', '"collisionRadius": -1')},
  'main-menu-dead': {journey: 'game', fails: 'MAIN MENU goes back to the menu', page: deadAt(0.5, 0.747)},
  'replays-not-kept': {journey: 'game', fails: 'the run played in the page is kept as a replay', page: beforeMain(`(FS) => {
    const open = FS.open;
    FS.open = function (path, flags, ...rest) {
      const writes = typeof flags === 'string' ? flags !== 'r' : (flags & 3) !== 0;
      if (writes && String(path).includes('/replays/')) throw new FS.ErrnoError(2);
      return open.call(this, path, flags, ...rest);
    };
  }`)},
  'page-other-simulation': {journey: 'game', fails: 'the page\'s run replays natively to its recorded state', page: otherSimulation},
  'data-folder-unsaved': {journey: 'game', fails: 'the data folder is written back', page: unsaved},
  'data-folder-forgets': {journey: 'game', fails: 'the sound switch is still off after a reload', page: writeBack('null')},
  'fullscreen-refused': {journey: 'game', fails: 'F11 takes the game fullscreen', page: fullscreenRefused},
  'fullscreen-exit-unheard': {journey: 'game', fails: 'left by the browser, the game draws at the window\'s size again',
                              page: lose(['fullscreenchange', 'webkitfullscreenchange'], 'true', 1)},
  'fullscreen-once': {journey: 'game', fails: 'F11 after the browser left fullscreen goes fullscreen again',
                      page: worksOnly('Element.prototype', 'requestFullscreen', 1, 'Promise.reject(new TypeError("refused"))')},
  'fullscreen-exit-once': {journey: 'game', fails: 'F11 again leaves fullscreen',
                           page: worksOnly('Document.prototype', 'exitFullscreen', 1, 'Promise.resolve()')},
  'native-other-simulation': {journey: 'game', fails: 'a native run replays in the page to its recorded state', page: otherSimulation},
  'no-native-game': {journey: 'game', fails: 'SPIRALRUN_NATIVE names the native game', env: {SPIRALRUN_NATIVE: ''}},
  'no-touch-screen': {journey: 'game', fails: 'the phone viewport has a touch screen', page: `
    Object.defineProperty(Navigator.prototype, 'maxTouchPoints', {get: () => 0});
    const matchMedia = window.matchMedia;
    window.matchMedia = (query) => matchMedia.call(window, query.includes('coarse') ? 'not all' : query);`},
  'canvas-not-filling': {journey: 'game', fails: 'the phone shows the PLAY button', page: css('#canvas { height: 56.25vw !important; }')},
  'touch-fullscreen-refused': {journey: 'game', fails: 'the first touch takes the phone\'s page fullscreen', page: fullscreenRefused},
  'phone-play-dead': {journey: 'game', fails: 'a tap on PLAY opens the difficulty panel', page: deadAt(0.5, 0.372)},
  'phone-medium-dead': {journey: 'game', fails: 'taps on PLAY and MEDIUM start the run on the phone', page: deadAt(0.657, 0.427)},
  'left-half-lost': {journey: 'game', fails: 'a finger held on the left half rolls the craft',
                     page: lose(['touchstart', 'touchmove', 'touchend'], near(0.15, 0.7, 0.1))},
  'right-half-lost': {journey: 'game', fails: 'a finger held on the right half rolls the other way',
                      page: lose(['touchstart', 'touchmove', 'touchend'], near(0.85, 0.7, 0.1))},
  'tilt-switch-dead': {journey: 'game', fails: 'the controls switch turns to tilt', page: deadAt(0.731, 0.555)},
  'tilt-reversed': {journey: 'game', fails: 'tilting the phone either way rolls the craft that way', page: `
    window.addEventListener('devicemotion', (event) => {
      if (event.reversed) return;
      event.stopImmediatePropagation();
      const a = event.accelerationIncludingGravity;
      const turned = new DeviceMotionEvent('devicemotion', {accelerationIncludingGravity: {x: -a.x, y: a.y, z: a.z},
        acceleration: {x: 0, y: 0, z: 0}, rotationRate: {alpha: 0, beta: 0, gamma: 0}, interval: event.interval});
      turned.reversed = true;
      window.dispatchEvent(turned);
    }, true);`},
  'tilt-mode-not-kept': {journey: 'game', fails: 'a finger does not steer in tilt mode', page: deadAt(0.731, 0.555)},
  'game-console-error': {journey: 'game', fails: 'the console shows no error', page: unsaved},

  // The page itself (page.journey.mjs).
  'bar-jumps': {journey: 'page', fails: 'the loading bar fills step by step',
                page: "Object.defineProperty(Response.prototype, 'body', {get: () => null});"},
  'captions-hidden': {journey: 'page', fails: 'the first visit draws the menu\'s captions', page: css('#canvas { visibility: hidden; }')},
  'not-compressed': {journey: 'page', fails: 'the whole first visit takes at most 1.5 MB', files: {...sans('.br'), ...sans('.gz')}},
  'manifest-without-maskable': {journey: 'page', fails: 'the manifest names the app', files: {
    'manifest.webmanifest': (text) => JSON.stringify({...JSON.parse(text), icons: JSON.parse(text).icons.filter((i) => i.purpose !== 'maskable')}),
  }},
  'favicon-missing': {journey: 'page', fails: 'every icon and the favicon are served as PNG', files: {'favicon.png': null}},
  'no-service-worker': {journey: 'page', fails: 'a service worker is in charge after the first visit',
                        files: {'loader.js': swap("if ('serviceWorker' in navigator && window.isSecureContext)", 'if (false)')}},
  'worker-keeps-nothing': {journey: 'page', fails: 'a second visit with the network gone plays', files: workerAnswersNothing},
  'old-cache-kept': {journey: 'page', fails: 'a new build\'s service worker replaces the old build\'s cache',
                     files: {'sw.js': swap("n.startsWith('spiralrun-') && n !== cacheName", 'false')}},
  'new-build-not-offline': {journey: 'page', fails: 'the next visit with the network gone plays the new build',
                            files: workerAnswersNothing},
  'wasm-uncompressed': {journey: 'page', fails: 'the wasm is served as application/wasm, brotli-compressed',
                        files: {'index.wasm.br': null, 'index.wasm.gz': null}},
  'words-in-english-only': {journey: 'page', fails: 'without WebGL 2 the page says so in the browser\'s language',
                            files: {'loader.js': swap('var asked = (navigator.languages', "var asked = ['en'] || (navigator.languages")}},
  'missing-file-unnamed': {journey: 'page', fails: 'a file missing on the server is named',
                           files: {'loader.js': swap('if (!response.ok) {', 'if (false) {')}},
  'offline-unsaid': {journey: 'page', fails: 'no connection says so, with a retry',
                     files: {'loader.js': swap("showPanel(error.panel || say('Page/Offline'), true);", 'console.info(String(error));')}},
  'bad-option-unsaid': {journey: 'page', fails: 'an unknown option in the address is named on the page',
                        files: {'loader.js': swap("if (!Module.clockReady) showPanel(say('Page/BadOption'", "if (false) showPanel(say('Page/BadOption'")}},
  // Only where the browser's frames drive the game: a stepped page does not wait on them.
  'frames-never-scheduled': {journey: 'page', fails: 'the page draws its first frame',
                             page: "if (!location.search.includes('clock=steps')) window.requestAnimationFrame = () => 0;"},
  'page-console-error': {journey: 'page', fails: 'the console shows no error', page: unsaved},

  // SHARE (share.journey.mjs), the share sheet mocked by the journey.
  'share-sheet-unused': {journey: 'share', fails: 'SHARE hands the share sheet the game\'s picture as a PNG file',
                         page: `window.addEventListener('DOMContentLoaded', () => {
                           Object.defineProperty(navigator, 'canShare', {value: () => false});
                         });`},
  'share-text-lost': {journey: 'share', fails: 'SHARE hands the share sheet the share text',
                      page: `window.addEventListener('DOMContentLoaded', () => {
                        const share = navigator.share;
                        Object.defineProperty(navigator, 'share', {value: (data) => share({...data, text: ''})});
                      });`},
  'share-console-error': {journey: 'share', fails: 'sharing shows no console error', page: unsaved},
  'download-lost': {journey: 'share', fails: 'without a share sheet the picture downloads', page: worksOnly('HTMLAnchorElement.prototype', 'click', 0, 'undefined')},
  'clipboard-untouched': {journey: 'share', fails: 'without a share sheet the share text goes on the clipboard',
                          page: `window.addEventListener('DOMContentLoaded', () => {
                            Object.defineProperty(navigator, 'clipboard', {value: undefined});
                          });`},
  'download-console-error': {journey: 'share', fails: 'the download shows no console error', page: unsaved},

  // A phone held either way (phone.journey.mjs); the portrait journey comes first.
  'phone-canvas-not-filling': {journey: 'phone', fails: 'portrait: the main menu shows PLAY', page: css('#canvas { height: 56.25vw !important; }')},
  'settings-dead': {journey: 'phone', fails: 'portrait: SETTINGS opens the settings panel', page: deadAt(0.852, 0.372)},
  'back-unheard': {journey: 'phone', fails: 'portrait: the back gesture closes the settings panel', page: lose(['popstate'])},
  'scores-dead': {journey: 'phone', fails: 'portrait: a tap on SCORES opens the leaderboard', page: deadAt(0.731, 0.670)},
  'second-back-unheard': {journey: 'phone', fails: 'portrait: the back gesture closes the leaderboard', page: lose(['popstate'], 'true', 1)},
  'saves-not-asked-to-keep': {journey: 'phone', fails: 'portrait: the first touch asks the browser to keep the saves',
                              page: "Object.defineProperty(StorageManager.prototype, 'persist', {configurable: true, value: undefined});"},
  'no-wake-lock': {journey: 'phone', fails: 'portrait: the run holds a screen wake lock',
                   page: "Object.defineProperty(Navigator.prototype, 'wakeLock', {configurable: true, get: () => undefined});"},
  'wake-lock-never-released': {journey: 'phone', fails: 'portrait: the pause lets the wake lock go',
                               page: 'WakeLockSentinel.prototype.release = function () { return Promise.resolve(); };'},
  'notch-ignored': {journey: 'phone', fails: 'the menu keeps clear of the notch', page: css('div { padding: 0 !important; }')},
  'notch-console-error': {journey: 'phone', fails: 'notch: the console shows no error', page: unsaved},
  'back-entry-not-kept': {journey: 'phone', fails: 'portrait: at the main menu the back gesture leaves neither',
                          page: worksOnly('History.prototype', 'pushState', 2, 'undefined')},
  'easy-dead': {journey: 'phone', fails: 'portrait: PLAY and EASY start a run', page: deadAt(0.343, 0.427)},
  'fourth-back-unheard': {journey: 'phone', fails: 'portrait: the back gesture pauses the run', page: lose(['popstate'], 'true', 3)},
  'fifth-back-unheard': {journey: 'phone', fails: 'portrait: the back gesture again resumes the run', page: lose(['popstate'], 'true', 4)},
  'phone-console-error': {journey: 'phone', fails: 'portrait: the console shows no error', page: unsaved},
};
