// Loads the game as an app would: says in plain words, in the browser's language where the game has
// it, what it cannot do (no WebGL 2, a file missing on the server, no connection, an option it does
// not know), with a retry where one can help; downloads the game's script, code and data together
// under one loading bar; then starts it.
(function () {
  var loading = document.getElementById('loading');
  var fill = document.getElementById('bar-fill');
  var panel = document.getElementById('panel');
  var panelWords = document.getElementById('panel-words');
  var retry = document.getElementById('retry');

  function languageWords() {
    var asked = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en']);
    for (var i = 0; i < asked.length; ++i) {
      var code = String(asked[i]).toLowerCase().split('-')[0];
      if (pageWords[code]) {
        document.documentElement.lang = code;
        return pageWords[code];
      }
    }
    return pageWords.en;
  }
  var words = languageWords();
  // A term with its {[NAME]} tokens filled in, as the game's own tables are.
  function say(term, values) {
    var text = words[term] || pageWords.en[term] || term;
    for (var name in values || {}) text = text.split('{[' + name + ']}').join(values[name]);
    return text;
  }
  document.getElementById('loading-words').textContent = say('Page/Loading');

  function showPanel(text, canRetry) {
    loading.hidden = true;
    panelWords.textContent = text;
    retry.textContent = say('Page/Retry');
    retry.hidden = !canRetry;
    panel.hidden = false;
    Module.panelShown = text;
  }
  retry.addEventListener('click', function () { window.location.reload(); });

  // What the game says on its error stream before it runs: shown if it stops there.
  var startLines = [];
  window.Module = {
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    // The engine's lines keep their level in the browser's console: its info is not a warning.
    printErr: function (text) {
      var level = /^\[[^\]]*\] \[(\w+)\]/.exec(text);
      var sayLine = {trace: console.debug, debug: console.debug, info: console.info, warning: console.warn,
                     error: console.error, critical: console.error}[level && level[1]];
      (sayLine || console.warn).call(console, text);
      if (!level && !Module.clockReady) startLines.push(text);
    },
    setStatus: function () {},
    onAbort: function (what) { showPanel(say('Page/Stopped', {WHAT: String(what)}), true); },
    // main returned without starting the game's loop: the address's options were refused.
    postRun: [function () {
      if (!Module.clockReady) showPanel(say('Page/BadOption', {WHAT: startLines.join(' ') || '?'}), false);
    }],
    // The frame loop is up: the loading card goes, and the service worker keeps the page's files for
    // the next visit (asked now, so that it does not slow this visit's downloads).
    onGameStarted: function () {
      Module.startedMs = performance.now();
      loading.hidden = true;
      if ('serviceWorker' in navigator && window.isSecureContext) {
        navigator.serviceWorker.register('sw.js').catch(function (error) {
          console.info('offline play: the browser keeps no service worker here: ' + error);
        });
      }
    },
  };
  window.addEventListener('load', function () { Module.canvas.focus(); });

  var script = document.getElementById('game-script').content.querySelector('script').getAttribute('src');
  var base = script.replace(/\.js$/, '');
  var files = [script, base + '.wasm', base + '.data'];
  var received = files.map(function () { return 0; });
  var expected = files.map(function (file) { return pageFileSizes[file] || 1; });
  var total = expected.reduce(function (a, b) { return a + b; }, 0);
  function progress() {
    var got = received.reduce(function (a, b) { return a + b; }, 0);
    var percent = Math.min(100, Math.round(100 * got / total));
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    Module.loadedPercent = percent;
  }

  // One file's bytes, counted into the bar as they arrive; a refusal names the file and the answer.
  function download(index) {
    return fetch(files[index]).then(function (response) {
      if (!response.ok) {
        var missing = new Error('missing');
        missing.panel = say('Page/Missing', {FILE: files[index], STATUS: response.status + ' ' + response.statusText});
        throw missing;
      }
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (whole) { received[index] = whole.byteLength; progress(); return whole; });
      }
      var reader = response.body.getReader();
      var parts = [];
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            var whole = new Uint8Array(received[index]);
            var at = 0;
            parts.forEach(function (p) { whole.set(p, at); at += p.length; });
            return whole.buffer;
          }
          parts.push(part.value);
          received[index] += part.value.length;
          progress();
          return next();
        });
      }
      return next();
    });
  }

  // The downloads start first: a browser may take a while to make the WebGL context that tells.
  var downloads = Promise.all(files.map(function (_, index) { return download(index); }));
  if (!document.createElement('canvas').getContext('webgl2')) {
    showPanel(say('Page/NoWebGL2'), false);
    downloads.catch(function () {});
    return;
  }
  downloads.then(function (got) {
    Module.downloadedMs = performance.now();
    Module.wasmBinary = got[1];
    Module.getPreloadedPackage = function () { return got[2]; };
    var tag = document.createElement('script');
    tag.textContent = new TextDecoder().decode(got[0]);
    document.body.appendChild(tag);
  }, function (error) {
    showPanel(error.panel || say('Page/Offline'), true);
  });
})();
