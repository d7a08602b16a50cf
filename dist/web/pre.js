// Runs in the page before the game's main: where the game finds its files, the data folder kept in
// IndexedDB (and asked to be kept), the command line from the page's address, sound, fullscreen on a
// touch screen and (on iOS) device motion once the player first touches.
(function () {
  Module.preRun = Module.preRun || [];

  var address = new URLSearchParams(window.location.search);
  // ?arg=--autopilot&arg=--difficulty&arg=medium passes options as a command line would.
  Module.arguments = address.getAll('arg');
  // ?clock=steps: the game's clock moves only when the page's script calls Module.stepFrames(n), which
  // plays n frames of 1/60 s at once (the browser journeys); Module.clockReady tells it may.
  Module.steppedClock = address.get('clock') === 'steps';

  // The saved data is in memory before main opens the preference store.
  Module.preRun.push(function () {
    ENV.SPIRALRUN_ASSETS_DIR = '/assets';
    // The canvas is the display.
    ENV.SDL_VIDEODRIVER = 'emscripten';
    ENV.XDG_DATA_HOME = '/data';
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('data-folder');
    FS.syncfs(true, function (error) {
      if (error) console.warn('data folder: the saved data could not be loaded: ' + error);
      removeRunDependency('data-folder');
    });
  });

  // Write-backs run one at a time; a request during one runs again once it ends.
  var flushing = false;
  var flushAgain = false;
  var failedFlushes = 0;
  Module.dataFolderFlushes = 0;
  Module.flushDataFolder = function () {
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, function (error) {
      flushing = false;
      if (error) {
        // A file the game removed while it was being written back (a queued run just delivered, a
        // closed database's log) fails the whole pass; the next one lists the folder afresh.
        failedFlushes++;
        if (failedFlushes < 3) flushAgain = true;
        else if (failedFlushes === 3) console.error('data folder: the data could not be saved: ' + error);
      } else {
        failedFlushes = 0;
        Module.dataFolderFlushes++;
      }
      if (flushAgain) {
        flushAgain = false;
        Module.flushDataFolder();
      }
    });
  };
  window.addEventListener('pagehide', function () {
    if (typeof FS !== 'undefined' && FS.syncfs) Module.flushDataFolder();
  });

  // The first frame's time from navigation, the frames drawn and the last frames' own durations, for
  // the browser journeys.
  Module.firstFrameMs = 0;
  Module.framesDrawn = 0;
  Module.frameMs = [];
  var frameStart = 0;
  Module.preMainLoop = function () {
    frameStart = performance.now();
  };
  function frameDrawn(frames) {
    var now = performance.now();
    if (!Module.firstFrameMs) Module.firstFrameMs = now;
    Module.framesDrawn += frames;
    Module.frameMs.push((now - frameStart) / Math.max(frames, 1));
    if (Module.frameMs.length > 600) Module.frameMs.shift();
  }
  Module.postMainLoop = function () {
    frameDrawn(1);
  };
  Module.stepFrames = function (count) {
    frameStart = performance.now();
    var stepped = Module._spiralrun_step_frames(count);
    frameDrawn(stepped);
    return stepped;
  };

  // Browsers keep a page silent until the player acts: resume the sound on each touch, click or key.
  function resumeSound() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeSound, true);
  });

  // On a phone's browser the game fills the screen as its app would: asked at the first touch, since a
  // browser allows it only from a player's gesture. Leaving it (the back gesture) is the player's
  // choice and is not undone; where a canvas cannot go fullscreen (Safari on an iPhone) nothing changes.
  function fullscreenOnFirstTouch() {
    window.removeEventListener('touchend', fullscreenOnFirstTouch, true);
    var canvas = Module.canvas;
    var request = canvas.requestFullscreen || canvas.webkitRequestFullscreen;
    if (!request || document.fullscreenElement) return;
    var asked = request.call(canvas);
    if (asked && asked.catch) {
      asked.catch(function (error) {
        console.warn('fullscreen: the browser refused it: ' + error);
      });
    }
  }
  window.addEventListener('touchend', fullscreenOnFirstTouch, true);

  // The saves live in the browser's storage, which a browser short of space may clear unless the page
  // asked to keep it. Asked at the first gesture, since a browser may ask the player; Module.storageKept
  // says the answer.
  var keepGestures = ['pointerdown', 'touchend', 'keydown'];
  function askToKeepStorage() {
    keepGestures.forEach(function (type) { window.removeEventListener(type, askToKeepStorage, true); });
    var storage = navigator.storage;
    if (!storage || !storage.persist) return;
    storage.persist().then(function (kept) {
      Module.storageKept = kept;
      if (!kept) console.info('data folder: the browser may clear the saves when short of space');
    }, function (error) {
      Module.storageKept = false;
      console.info('data folder: the browser would not say whether it keeps the saves: ' + error);
    });
  }
  keepGestures.forEach(function (type) { window.addEventListener(type, askToKeepStorage, true); });

  // iOS sends device motion (tilt steering) only once the player allows it, asked from a touch.
  function askForMotion() {
    window.removeEventListener('touchend', askForMotion, true);
    // One permission covers motion and orientation.
    var motion = window.DeviceMotionEvent;
    if (motion && typeof motion.requestPermission === 'function') {
      motion.requestPermission().catch(function (error) {
        console.warn('tilt: the browser gives no device motion: ' + error);
      });
    }
  }
  window.addEventListener('touchend', askForMotion, true);
})();
