// The page around the program: hands it the device facts from the address, keeps the canvas on the
// visible area, starts sound, fullscreen and landscape on the first touch, registers the service
// worker for offline play, and exposes a test hook.
(function () {
  'use strict';

  // ?edition=NAME&device-model=...&country=..&platform=..&bundle-id=..&simulator
  var deviceFacts = ['edition', 'bundle-id', 'device-model', 'platform', 'country'];

  function argumentsFrom(search) {
    var query = new URLSearchParams(search);
    var args = [];
    deviceFacts.forEach(function (name) {
      var value = query.get(name);
      if (value) args.push('--' + name, value);
    });
    if (query.has('simulator')) args.push('--simulator');
    return args;
  }

  var canvas = document.getElementById('canvas');

  // The visual viewport is what a phone shows between its bars; SDL follows the canvas's CSS size
  // on the window's resize event.
  function fitCanvas() {
    var view = window.visualViewport;
    var width = view ? view.width : window.innerWidth;
    var height = view ? view.height : window.innerHeight;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  }
  function refit() {
    fitCanvas();
    window.dispatchEvent(new Event('resize'));
  }
  fitCanvas();
  if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);
  window.addEventListener('orientationchange', function () {
    requestAnimationFrame(refit);
  });

  var Module = (window.Module = {
    canvas: canvas,
    arguments: argumentsFrom(window.location.search),
    documentsDirectory: '/documents',
    audioStarted: false,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
  });

  // Browsers start audio only after a gesture: the first touch, click or key resumes SDL's audio
  // context, and the program, seeing audioStarted, starts the menu music from its beginning.
  function startAudio() {
    var sdl = Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended' && context.resume) context.resume();
    if (!Module.audioStarted) Module.audioStarted = true;
  }

  // Fullscreen and landscape are requested on the first touch only (not a desktop mouse click),
  // when the finger lifts: that is when a touch counts as a gesture. A browser that refuses keeps
  // the page as it is.
  var askedForScreen = false;
  function takeScreen(event) {
    if (askedForScreen || event.pointerType !== 'touch') return;
    askedForScreen = true;
    var root = document.documentElement;
    var entered = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : null;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    };
    if (entered && entered.then) entered.then(lock, function () {}).then(refit);
    else lock();
  }

  window.addEventListener('pointerup', takeScreen, { capture: true, passive: true });
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, startAudio, { capture: true, passive: true });
  });

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('service-worker.js').catch(function () {});
    });
  }

  // For the browser tests: the same JSON as the runner's dump, once the program has started and
  // handed over its state (Module.flindleProgram; flindle_web_dump returns text it allocated with
  // malloc).
  function programJson(exported) {
    var pointer = exported(Module.flindleProgram);
    var text = Module.UTF8ToString(pointer);
    Module._free(pointer);
    return JSON.parse(text);
  }
  window.flindleTest = {
    ready: function () {
      return typeof Module._flindle_web_dump === 'function' && !!Module.flindleProgram;
    },
    dump: function () {
      return programJson(Module._flindle_web_dump);
    },
    // The content's scale and origin on the canvas's drawing buffer (a program without one: null).
    contentArea: function () {
      return Module._flindle_web_content_area ? programJson(Module._flindle_web_content_area) : null;
    },
    // What the loop has drawn (a program without the counts: null).
    frameCounts: function () {
      return Module._flindle_web_frame_counts ? programJson(Module._flindle_web_frame_counts) : null;
    },
    // Every changed frame redrawn whole (false) or only where it changed (true), for comparing.
    setPartialRedraws: function (partial) {
      Module._flindle_web_set_partial_redraws(Module.flindleProgram, partial ? 1 : 0);
    },
    // The game held still, or going on again.
    hold: function (held) {
      Module._flindle_web_hold(Module.flindleProgram, held ? 1 : 0);
    },
    openedLinks: function () {
      return (Module.openedLinks || []).slice();
    },
    documentsSynced: function () {
      return Module.documentsSynced || 0;
    },
  };
})();
