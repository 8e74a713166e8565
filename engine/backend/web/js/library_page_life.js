// The page's life as the loop sees it: hidden (another tab, the phone locked, the page left for the
// back-forward cache) the loop pauses and the sound stops; shown again, both go on. And the
// browser's back gesture, which would leave the game, arrives as the back key instead.
mergeInto(LibraryManager.library, {
  $FlindlePageLife: {
    hidden: false,
    armed: false,
    arm: function () {},
    audio: function (running) {
      var sdl = Module['SDL2'];
      var context = sdl && sdl.audioContext;
      if (!context) return;
      // Resumed only once a gesture has started the sound (page.js sets audioStarted).
      if (running && Module['audioStarted'] && context.state === 'suspended') context.resume();
      if (!running && context.state === 'running') context.suspend();
    },
  },
  // callback(userData, hidden) runs on every change of the page's visibility.
  flindle_web_watch_page_life__deps: ['$FlindlePageLife'],
  flindle_web_watch_page_life: function (callback, userData) {
    var changed = function (hidden) {
      if (hidden === FlindlePageLife.hidden) return;
      FlindlePageLife.hidden = hidden;
      FlindlePageLife.audio(!hidden);
      {{{ makeDynCall('vii', 'callback') }}}(userData, hidden ? 1 : 0);
    };
    document.addEventListener('visibilitychange', function () {
      changed(document.visibilityState === 'hidden');
    });
    window.addEventListener('pagehide', function () {
      changed(true);
    });
    window.addEventListener('pageshow', function () {
      changed(document.visibilityState === 'hidden');
    });
  },
  // callback(userData) runs when the browser goes back from the page's own history entry; the game
  // answers whether it used the back (closed an offer, left a screen): then the entry is put back,
  // else the browser goes back as it would have.
  flindle_web_watch_back_gesture__deps: ['$FlindlePageLife'],
  flindle_web_watch_back_gesture: function (callback, userData) {
    var arm = function () {
      if (FlindlePageLife.armed) return;
      FlindlePageLife.armed = true;
      history.pushState({ flindle: true }, '');
    };
    FlindlePageLife.arm = arm;
    // Pushed at the first gesture: a browser skips entries pushed without one when going back.
    ['pointerdown', 'keydown'].forEach(function (type) {
      window.addEventListener(type, arm, { capture: true, passive: true });
    });
    window.addEventListener('popstate', function () {
      if (!FlindlePageLife.armed) return;
      FlindlePageLife.armed = false;
      {{{ makeDynCall('vi', 'callback') }}}(userData);
    });
  },
  flindle_web_back_answered__deps: ['$FlindlePageLife'],
  flindle_web_back_answered: function (used) {
    if (used) FlindlePageLife.arm();
    else history.back();
  },
});
