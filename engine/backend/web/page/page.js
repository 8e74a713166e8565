// The page around the program: hands it the device facts from the address, loads the program and
// its resource packages behind the splash (a message and a retry when a load fails), keeps the
// canvas on the visible area, starts sound, fullscreen and landscape on the first touch, registers
// the service worker for offline play, and exposes a test hook.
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
    preRun: [],
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
  });

  // --- loading: the program and the resource packages, behind the splash ---------------------------

  var splash = document.getElementById('splash');
  var progressBar = document.getElementById('progress-bar');
  var trouble = document.getElementById('trouble');
  var site = JSON.parse(document.getElementById('resources').textContent);
  var resourceRoot = '/resources/';
  // A load that receives nothing for this long has stalled: it is given up and offered again.
  var stallMs = 20000;

  // Device pixels per CSS pixel of the canvas's drawing buffer, as the program sizes it
  // (js/library_pixel_ratio.js: at most 2).
  function drawingRatio() {
    return Math.min(window.devicePixelRatio || 1, 2);
  }

  // The picture scale the program will choose (engine/display/content_area.cpp), decided before it
  // loads: the content, 512 x 384, fitted to the canvas's drawing buffer, or filling it on a screen
  // of about its shape. The browser tests hold the two to the same choice over a table of screens.
  function pictureScale() {
    var ratio = drawingRatio();
    var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    var fit = Math.min(w / 512, h / 384);
    var fill = Math.max(w / 512, h / 384);
    var bands = Math.max(w, h) / Math.min(w, h) > 1.5 || h > w;
    var scale = bands ? fit : fill;
    return scale >= 3 ? '@4x' : scale >= 1.5 ? '@2x' : '';
  }

  var packagesNamed = {};
  site.packages.forEach(function (entry) {
    packagesNamed[entry.name] = entry;
  });
  var chosenScale = pictureScale();
  var scalePackage = packagesNamed['images' + chosenScale];
  // Before the first screen: the program, the pictures of this device's scale and what the first
  // screen plays; the rest once the first screen takes input.
  var firstPackages = [packagesNamed.first, scalePackage].filter(Boolean);
  var laterPackages = [packagesNamed.later].filter(Boolean);
  var wasm = site.wasm || { file: '', size: 0 };

  var received = {};
  var firstTotal = firstPackages.concat([wasm]).reduce(function (sum, item) {
    return sum + item.size;
  }, 0);
  function showProgress() {
    var sum = 0;
    firstPackages.concat([wasm]).forEach(function (item) {
      sum += received[item.file] || 0;
    });
    var percent = firstTotal ? Math.min(100, Math.round((100 * sum) / firstTotal)) : 0;
    progressBar.style.width = percent + '%';
    progressBar.parentNode.setAttribute('aria-valuenow', String(percent));
  }

  // A failed load shows the message and waits for the retry button or the network's return; every
  // load that failed then starts again, and what had arrived whole is kept.
  var waitingForRetry = [];
  function afterRetry() {
    trouble.hidden = false;
    splash.hidden = false;
    return new Promise(function (resolve) {
      waitingForRetry.push(resolve);
    });
  }
  var gameShown = false;
  function retry() {
    if (!waitingForRetry.length) return;
    trouble.hidden = true;
    if (gameShown) splash.hidden = true;
    var waiting = waitingForRetry;
    waitingForRetry = [];
    waiting.forEach(function (resolve) {
      resolve();
    });
  }
  document.getElementById('retry').addEventListener('click', retry);
  window.addEventListener('online', retry);

  // The bytes of one file of the site, counted as they arrive; a short or stalled answer fails.
  function fetchBytes(item) {
    var controller = window.AbortController ? new AbortController() : null;
    var stall = null;
    function watch() {
      clearTimeout(stall);
      if (controller) stall = setTimeout(function () { controller.abort(); }, stallMs);
    }
    watch();
    received[item.file] = 0;
    return fetch(item.file, controller ? { signal: controller.signal } : {})
      .then(function (response) {
        if (!response.ok) throw new Error(item.file + ': ' + response.status);
        if (!response.body || !response.body.getReader) return response.arrayBuffer().then(function (b) { return new Uint8Array(b); });
        var reader = response.body.getReader();
        var parts = [];
        var length = 0;
        function next() {
          return reader.read().then(function (step) {
            watch();
            if (step.done) return;
            parts.push(step.value);
            length += step.value.length;
            received[item.file] = length;
            showProgress();
            return next();
          });
        }
        return next().then(function () {
          var bytes = new Uint8Array(length);
          var at = 0;
          parts.forEach(function (part) {
            bytes.set(part, at);
            at += part.length;
          });
          return bytes;
        });
      })
      .then(function (bytes) {
        clearTimeout(stall);
        if (item.size && bytes.length !== item.size) throw new Error(item.file + ': damaged');
        return checked(item.file, bytes);
      })
      .catch(function (error) {
        clearTimeout(stall);
        received[item.file] = 0;
        showProgress();
        console.warn('flindle: cannot load ' + item.file + ' (' + error.message + ')');
        throw error;
      });
  }

  // A name with a hash in it (flindle.<hash>.wasm, first.<hash>.pack) names the start of its bytes'
  // SHA-256; where the browser can hash (a secure page), bytes that do not match are damaged.
  function checked(file, bytes) {
    var named = /\.([0-9a-f]{16})\.[a-z0-9]+$/.exec(file);
    if (!named || !window.crypto || !crypto.subtle) return bytes;
    return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
      var hex = Array.prototype.map
        .call(new Uint8Array(digest).subarray(0, 8), function (b) {
          return (b < 16 ? '0' : '') + b.toString(16);
        })
        .join('');
      if (hex !== named[1]) throw new Error(file + ': damaged');
      return bytes;
    });
  }

  function load(item) {
    return fetchBytes(item).catch(function () {
      return afterRetry().then(function () {
        return load(item);
      });
    });
  }

  // A package's files written into the program's resource folder.
  function unpack(entry, bytes) {
    var FS = Module.FS;
    entry.files.forEach(function (file) {
      var path = resourceRoot + file[0];
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(file[1], file[1] + file[2]));
    });
  }

  var firstArrived = Promise.all(firstPackages.map(load));
  var wasmArrived = wasm.size ? load(wasm) : null;

  // The program is compiled from the bytes loaded above (emscripten's hook), so their progress shows.
  if (wasmArrived) {
    Module.instantiateWasm = function (imports, receiveInstance) {
      wasmArrived
        .then(function (bytes) {
          return WebAssembly.instantiate(bytes, imports);
        })
        .then(function (result) {
          receiveInstance(result.instance, result.module);
        }, showFailure);
      return {};
    };
  }
  if (site.packages.length) {
    Module.preRun.push(function () {
      Module.addRunDependency('resources');
      firstArrived.then(function (list) {
        list.forEach(function (bytes, i) {
          unpack(firstPackages[i], bytes);
        });
        // Named for the program, which then waits for them instead of calling them missing.
        var arriving = [];
        laterPackages.forEach(function (entry) {
          entry.files.forEach(function (file) {
            arriving.push(file[0]);
          });
        });
        Module.FS.writeFile(resourceRoot + '.arriving', arriving.join('\n'));
        Module.removeRunDependency('resources');
      });
    });
  }

  // The rest comes once the first screen takes input, so that it never delays it.
  var laterStarted = false;
  Module.firstScreenOpen = function () {
    if (laterStarted) return;
    laterStarted = true;
    laterPackages.forEach(function (entry) {
      load(entry).then(function (bytes) {
        unpack(entry, bytes);
        storeLoaded([entry.file]);
      });
    });
  };

  // What cannot be taken up again in place (the program's script, a program that stopped): the
  // message, and its retry loads the page again.
  function showFailure() {
    afterRetry().then(function () {
      window.location.reload();
    });
  }
  Module.onAbort = showFailure;
  var programScript = document.getElementById('program');
  if (programScript) programScript.addEventListener('error', showFailure);

  // The splash goes with the game's first frame.
  Module.postRun = [
    function () {
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          gameShown = true;
          if (trouble.hidden) splash.hidden = true;
        });
      });
      storeLoaded(firstPackages.map(function (entry) { return entry.file; }));
    },
  ];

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

  // The service worker keeps the packages this page loaded (from the browser's cache: nothing is
  // downloaded again), not every scale's.
  var workerSupported = 'serviceWorker' in navigator && window.isSecureContext;
  var storedPackages = [];
  if (workerSupported) {
    navigator.serviceWorker.addEventListener('message', function (event) {
      if (event.data && Array.isArray(event.data.stored)) storedPackages = storedPackages.concat(event.data.stored);
    });
  }
  function storeLoaded(files) {
    if (!workerSupported) return;
    navigator.serviceWorker.ready.then(function (registration) {
      if (registration.active) registration.active.postMessage({ store: files });
    });
  }
  if (workerSupported) {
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
    // The picture scale this page loaded ('@4x', '@2x' or ''), for holding it to the program's.
    pictureScale: function () {
      return chosenScale;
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
    // Whether every package this page loads has arrived and the worker has stored it.
    packagesStored: function () {
      return laterStarted && firstPackages.concat(laterPackages).every(function (entry) {
        return storedPackages.indexOf(entry.file) >= 0;
      });
    },
  };
})();
