// page.js -- the page's script: loads the game, scales its canvas, hands it the tones of
// sound.js, and says when it has ended. The game reaches these functions as Module.page
// (web_library.js).
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  const ENDED_LINE = 'Pathsong has ended. Press any key or click to play again.';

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

  // The canvas at the largest whole multiple of its pixels that fits, counted in device
  // pixels so it stays sharp on a high-density screen; below one, scaled down smoothly.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(stage.clientWidth / WIDTH, stage.clientHeight / HEIGHT);
    const whole = Math.floor(room * ratio);
    const scale = whole >= 1 ? whole / ratio : room;
    canvas.classList.toggle('smooth', whole < 1);
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
  }

  // The tones, the volume and the mute (sound.js).
  const sound = window.PathsongSound;

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      // The whole page, so the button and the controls stay at hand around the canvas.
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
      onRuntimeInitialized: function () { say(''); },
      onAbort: function (what) { say('Pathsong stopped with an error: ' + what); },
    };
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
  fit();
  load();
})();
