// web_library.js -- the page's side of the web backend: canvas, sleeps, tones and the end.
//
// Linked into pathsong.js with --js-library. The page (web/page.js) gives the module its
// canvas, audio context and end line as Module.page before the program starts.

mergeInto(LibraryManager.library, {
  $pathsongSleep: {timer: null, wake: null},

  // Sleeps for `ms` milliseconds, or less when pathsong_wake is called meanwhile; a
  // negative `ms` sets no timer at all, so only pathsong_wake ends the sleep. The program's
  // stack is put aside (Asyncify) so the browser's event loop runs meanwhile.
  pathsong_sleep__deps: ['$pathsongSleep'],
  pathsong_sleep__sig: 'vd',
  pathsong_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      function finish() {
        if (done) return;
        done = true;
        clearTimeout(pathsongSleep.timer);
        pathsongSleep.wake = null;
        Module['wakes'] = (Module['wakes'] || 0) + 1;  // counted for the benchmark
        wakeUp();
      }
      pathsongSleep.wake = finish;
      // Timers count whole milliseconds: rounding up keeps a wake from coming early
      // and costing a second one.
      pathsongSleep.timer = ms < 0 ? null : setTimeout(finish, Math.ceil(ms));
    });
  },

  // Ends the current sleep early. Called from an event handler inside the program, so the
  // program resumes only once that handler has returned.
  pathsong_wake__deps: ['$pathsongSleep'],
  pathsong_wake__sig: 'v',
  pathsong_wake: function() {
    var wake = pathsongSleep.wake;
    if (wake) Promise.resolve().then(wake);
  },

  // Calls callback(data, shown) whenever the page goes out of sight (hidden, frozen, put
  // away in the back-forward cache) or its window loses the focus, and when it comes back,
  // shown meaning it is visible and (once it has had the focus) focused again.
  pathsong_watch_visibility__sig: 'vii',
  pathsong_watch_visibility: function(callback, data) {
    function tell(on) {
      {{{ makeDynCall('vii', 'callback') }}}(data, on ? 1 : 0);
    }
    // The window counts as focused until it says it has lost the focus: a page opened
    // without it (behind another window, say) still plays.
    var focused = true;
    var shown = function() { return document.visibilityState === 'visible' && focused; };
    var update = function() { tell(shown()); };
    function focus(has) {
      return function(event) {
        if (event.target !== window) return;  // an element's focus, not the window's
        focused = has;
        update();
      };
    }
    window.addEventListener('blur', focus(false));
    window.addEventListener('focus', focus(true));
    document.addEventListener('visibilitychange', update);
    document.addEventListener('freeze', function() { tell(false); });
    document.addEventListener('resume', update);
    window.addEventListener('pagehide', function() { tell(false); });
    window.addEventListener('pageshow', update);
    if (!shown()) tell(false);
  },

  pathsong_present__sig: 'vi',
  pathsong_present: function(rgba) {
    Module.page.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
  },

  pathsong_graphics__sig: 'vi',
  pathsong_graphics: function(on) {
    Module.page.graphics(on !== 0);
  },

  pathsong_hide_cursor__sig: 'v',
  pathsong_hide_cursor: function() {
    Module.page.hideCursor();
  },

  pathsong_tone_start__sig: 'vdd',
  pathsong_tone_start: function(hertz, seconds) {
    Module.page.startTone(hertz, seconds);
  },

  pathsong_tone_stop__sig: 'v',
  pathsong_tone_stop: function() {
    Module.page.stopTone();
  },

  // A volume or mute key (the game's SoundKey: 1 mute, 2 quieter, 3 louder).
  pathsong_sound_key__sig: 'vi',
  pathsong_sound_key: function(key) {
    Module.page.soundKey(key);
  },

  pathsong_toggle_full_screen__sig: 'v',
  pathsong_toggle_full_screen: function() {
    Module.page.toggleFullScreen();
  },

  // 1 while keys are the game's (the canvas or nothing else has the focus), else 0.
  pathsong_game_has_focus__sig: 'i',
  pathsong_game_has_focus: function() {
    return Module.page.gameHasFocus() ? 1 : 0;
  },

  // A client position in CSS pixels, as screen pixels 0..639 x 0..479 of the canvas.
  pathsong_to_screen__sig: 'vddii',
  pathsong_to_screen: function(clientX, clientY, x, y) {
    var p = Module.page.toScreen(clientX, clientY);
    HEAP32[x >> 2] = p.x;
    HEAP32[y >> 2] = p.y;
  },

  pathsong_ended__sig: 'vi',
  pathsong_ended: function(failed) {
    Module.page.ended(failed !== 0);
  },

  pathsong_begun__sig: 'v',
  pathsong_begun: function() {
    Module.page.begun();
  },
});
