// page.js -- the page's script: loads the game, sizes its canvas, hands it the tones of
// sound.js, shows a touch player's keys, keeps the page for offline play, and says when
// the game has ended. The game reaches these functions as Module.page (web_library.js).
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  const ENDED_LINE = 'Pathsong has ended. Press any key or click to play again.';
  // A whole multiple of device pixels is kept while it fills this much of the room; below,
  // the picture takes the exact fit, still unsmoothed.
  const WHOLE_SHARE = 0.85;

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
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

  // The largest size at the picture's 4:3 that fits the room: a whole multiple of device
  // pixels where one fills WHOLE_SHARE of it, else the exact fit; smoothed only below one
  // device pixel a pixel.
  function fitOf(room, ratio) {
    const exact = Math.min(room.width / WIDTH, room.height / HEIGHT);
    const whole = Math.floor(exact * ratio + 1e-9);
    if (whole >= 1 && whole / ratio >= WHOLE_SHARE * exact) {
      return {scale: whole / ratio, smooth: false};
    }
    return {scale: exact, smooth: exact * ratio < 1};
  }

  function roomIn(arrangement) {
    document.body.classList.toggle('beside', arrangement === 'beside');
    return {width: stage.clientWidth, height: stage.clientHeight};
  }

  // The help and the keys go below the picture or beside it, whichever leaves it larger.
  // Beside it, the column then takes all the width the picture leaves, so that the keys
  // and the help have room and the picture keeps to the left.
  function fit() {
    document.body.classList.toggle('full', !!document.fullscreenElement);
    document.body.style.removeProperty('--side');
    // The narrowest column beside the picture, as page.css sets it.
    const side = parseFloat(getComputedStyle(document.body).getPropertyValue('--side'));
    const ratio = window.devicePixelRatio || 1;
    const below = fitOf(roomIn('below'), ratio).scale;
    const beside = fitOf(roomIn('beside'), ratio).scale;
    const arrangement = beside > below ? 'beside' : 'below';
    const shown = fitOf(roomIn(arrangement), ratio);
    canvas.classList.toggle('smooth', shown.smooth);
    canvas.style.width = WIDTH * shown.scale + 'px';
    canvas.style.height = HEIGHT * shown.scale + 'px';
    if (arrangement === 'beside') {
      const left = document.documentElement.clientWidth - Math.ceil(WIDTH * shown.scale);
      document.body.style.setProperty('--side', Math.max(left, side) + 'px');
    }
  }

  // A touch player gets the keys: at once where the device has touch, else at the first touch.
  function showKeys() {
    if (!document.body.classList.contains('touch')) {
      document.body.classList.add('touch');
      fit();
    }
  }

  // An on-screen key reaches the game as the keyboard's own key would, with the same name.
  const keys = document.getElementById('keys');
  function press(event) {
    const button = event.target.closest('button[data-key]');
    if (button) {
      window.dispatchEvent(new KeyboardEvent('keydown', {key: button.dataset.key, bubbles: true}));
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
    announce: window.PathsongSpeech.announce,
    soundKey: sound.soundKey,
    tones: sound.tones,
    audioState: sound.audioState,
    toggleFullScreen: toggleFullScreen,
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

  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then(function (registered) {
      registration = registered;
      registered.addEventListener('updatefound', function () {
        const installing = registered.installing;
        installing.addEventListener('statechange', function () {
          if (installing.state === 'installed') handOver();
        });
      });
      handOver();
    }).catch(function (error) {
      console.warn('Pathsong cannot be kept for offline play: ' + error);
    });
  }

  function load() {
    if (location.protocol === 'file:') {
      say('This page must be served by a web server, not opened as a file: run ' +
          '"bash setup.sh web" and open http://127.0.0.1:8000/.');
      return;
    }
    if (typeof WebAssembly !== 'object') {
      say('This browser cannot run Pathsong: it has no WebAssembly.');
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
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  window.addEventListener('touchstart', showKeys, {capture: true, passive: true});
  if (navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches) {
    showKeys();
  }
  fit();
  load();
})();
