// page.js -- the page's script: loads the game, hands it the tones of sound.js and the
// canvas that index.html lays out, presses a touch player's keys, keeps the page for offline
// play and says how that stands, and says when the game has ended. The game reaches these functions as Module.page (web_library.js).
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  const ENDED_LINE = 'Pathsong has ended. Press any key or click to play again.';

  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const warning = document.getElementById('warning');
  const context = canvas.getContext('2d', {alpha: false});
  const frame = context.createImageData(WIDTH, HEIGHT);

  function say(text) {
    notice.textContent = text;
    notice.hidden = text === '';
  }

  function warn(text) {
    warning.textContent = text;
    warning.hidden = false;
  }

  // An on-screen key reaches the game as the keyboard's own key would, with the same name,
  // though the key itself has the focus.
  const keys = document.getElementById('keys');
  let pressingKey = false;
  function press(event) {
    const button = event.target.closest('button[data-key]');
    if (button) {
      pressingKey = true;
      try {
        window.dispatchEvent(new KeyboardEvent('keydown', {key: button.dataset.key, bubbles: true}));
      } finally {
        pressingKey = false;
      }
    }
  }
  keys.addEventListener('click', press);
  // A finger presses as it lifts, with no compatibility mouse events after it: they would
  // carry the game's pointer off to the key.
  keys.addEventListener('touchend', function (event) {
    event.preventDefault();
    press(event);
  });
  // Enter or Space on a focused key presses that key, not Enter or Space as well.
  keys.addEventListener('keydown', function (event) {
    if (event.key === 'Enter' || event.key === ' ') event.stopPropagation();
  });

  // Keys are the game's while it has the focus: the canvas, or the page with nothing else
  // focused. A focused control keeps its own keys (Tab moves on, Space and Enter press it).
  function gameHasFocus() {
    const focused = document.activeElement;
    return pressingKey || !focused || focused === document.body ||
      focused === document.documentElement || focused === canvas;
  }

  // A press on the canvas or beside it gives the canvas the focus (the game's own mouse
  // handling keeps the browser from doing so). A control or an on-screen key used with the
  // mouse or a finger gives the focus back to the game once it has acted, so that the next
  // key plays instead of pressing the control again; one reached by Tab keeps the focus.
  function focusGame() {
    canvas.focus({preventScroll: true});
  }
  stage.addEventListener('pointerdown', focusGame);
  document.addEventListener('pointerup', function (event) {
    if (event.target.closest('button, input')) setTimeout(focusGame, 0);
  });

  // The tones, the volume and the mute (sound.js).
  const sound = window.PathsongSound;

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      // The whole page, which then shows the canvas alone (and a touch player's keys).
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  const page = {
    present: function (rgba) {
      frame.data.set(rgba);
      context.putImageData(frame, 0, 0);
      page.presents += 1;
    },
    presents: 0,
    graphics: function () {},
    hideCursor: function () {
      canvas.classList.add('cursorless');
    },
    startTone: sound.startTone,
    stopTone: sound.stopTone,
    soundKey: sound.soundKey,
    tones: sound.tones,
    audioState: sound.audioState,
    toggleFullScreen: toggleFullScreen,
    gameHasFocus: gameHasFocus,
    toScreen: function (clientX, clientY) {
      const rect = canvas.getBoundingClientRect();
      return {x: Math.floor((clientX - rect.left) * WIDTH / rect.width),
              y: Math.floor((clientY - rect.top) * HEIGHT / rect.height)};
    },
    ended: function () {
      sound.runEnded();
      canvas.classList.add('ended');
      say(ENDED_LINE);
    },
    begun: function () {
      canvas.classList.remove('ended');
      say('');
    },
  };

  // Our own service worker keeps this build for offline play. A new build's worker takes
  // over only once this page holds every file of its own build, so no load mixes the two.
  let registration = null;
  let loaded = false;
  function handOver() {
    if (loaded && registration && registration.waiting) {
      registration.waiting.postMessage('take-over');
    }
  }

  // How offline play stands, in the line under the help: getting ready, ready, updated, or
  // not available and why; 'none' leaves the line empty where the game cannot run at all.
  const offline = document.getElementById('offline');
  function offlineIs(state) {
    offline.dataset.state = state;
  }

  // A worker that could not keep the build says why (the error's name); without word from
  // it, the storage left for the page tells whether too little of it was the reason.
  const BUILD_BYTES = 600 * 1024;  // the built folder is under 500 kB
  let whyNotKept = null;
  let notKeptSeen = false;
  function sayWhyNotKept() {
    if (whyNotKept !== null) {
      offlineIs(whyNotKept === 'QuotaExceededError' ? 'no-storage' : 'refused');
      return;
    }
    const estimate = navigator.storage && navigator.storage.estimate ?
      navigator.storage.estimate() : Promise.reject(new Error('no estimate'));
    estimate.then(function (storage) {
      if (whyNotKept === null) offlineIs(storage.quota - storage.usage < BUILD_BYTES ? 'no-storage' : 'refused');
    }, function () {
      if (whyNotKept === null) offlineIs('refused');
    });
  }
  function notKept() {
    notKeptSeen = true;
    sayWhyNotKept();
  }

  // Follows a worker from its install: kept and taken over (the first build, or a new one
  // while an older build is kept), or thrown away.
  const followed = new Set();
  function follow(worker, replacing) {
    if (!worker || followed.has(worker)) return;
    followed.add(worker);
    worker.addEventListener('statechange', function () {
      if (worker.state === 'installed') handOver();
      if (worker.state === 'activated') offlineIs(replacing ? 'updated' : 'ready');
      if (worker.state === 'redundant' && !replacing) notKept();
    });
  }

  function keepForOffline() {
    if (!('serviceWorker' in navigator)) {
      offlineIs(window.isSecureContext ? 'no-worker' : 'insecure');
      return;
    }
    navigator.serviceWorker.addEventListener('message', function (event) {
      if (event.data && event.data.notKept) {
        whyNotKept = String(event.data.notKept);
        if (notKeptSeen) sayWhyNotKept();
      }
    });
    navigator.serviceWorker.register('sw.js').then(function (registered) {
      registration = registered;
      registered.addEventListener('updatefound', function () {
        follow(registered.installing, !!registered.active);
      });
      follow(registered.installing, !!registered.active);
      follow(registered.waiting, true);
      if (registered.active) offlineIs('ready');
      handOver();
    }).catch(function (error) {
      console.warn('Pathsong cannot be kept for offline play: ' + error);
      offlineIs(window.isSecureContext ? 'refused' : 'insecure');
    });
  }

  function load() {
    if (location.protocol === 'file:') {
      // The port the build was made for by `setup.sh web`.
      const port = document.documentElement.dataset.port;
      const command = (port === '8000' ? '' : 'PATHSONG_WEB_PORT=' + port + ' ') + 'bash setup.sh web';
      say('This page must be served by a web server, not opened as a file: run "' + command +
          '" and open http://127.0.0.1:' + port + '/.');
      offlineIs('none');
      return;
    }
    if (typeof WebAssembly !== 'object') {
      say('This browser cannot run Pathsong: it has no WebAssembly.');
      offlineIs('none');
      return;
    }
    if (!sound.available) {
      warn('This browser has no Web Audio: the game plays without sound.');
    }
    window.Module = {
      page: page,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.error(text); },
      onRuntimeInitialized: function () {
        say('');
        loaded = true;
        handOver();
      },
      onAbort: function (what) { say('Pathsong stopped with an error: ' + what); },
    };
    keepForOffline();
    const script = document.createElement('script');
    script.src = 'pathsong.js';
    script.onerror = function () { say('The game could not be loaded (pathsong.js).'); };
    document.body.appendChild(script);
  }

  document.getElementById('full-screen').addEventListener('click', function () {
    toggleFullScreen();
    canvas.focus();
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  // The keys are the game's from the start, and the ring around it says so.
  focusGame();
  load();
})();
