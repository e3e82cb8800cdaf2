// sound.js -- the page's sound: the tones on Web Audio, the volume and the mute with their
// controls, kept in localStorage, and an AudioContext that sleeps while nothing sounds.
// page.js hands the game startTone, stopTone and soundKey from here (Module.page).
'use strict';

window.PathsongSound = (function () {
  const TONE_LEVEL = 0.25;      // a quarter of full scale at full volume, as on the desktop
  const TONE_FADE = 0.0025;     // seconds of ramp at each end: no clicks
  const HARMONICS = 1024;       // enough odd harmonics for the lowest tone, the 50 Hz beep
  // As the desktop's sound_level.h: the volume's share squared, 63 for about -20 LUFS, steps
  // of 10, and the beep (below the lowest pad) 6 dB up, as the ear hears little of 50 Hz.
  const MAX_VOLUME = 100;
  const DEFAULT_VOLUME = 63;
  const VOLUME_STEP = 10;
  const LOWEST_PAD_HERTZ = 500;
  const LOW_TONE_BOOST = 2;
  // A change of volume or mute reaches its level in about 5 ms (three time constants).
  const VOLUME_TIME_CONSTANT = 0.005 / 3;
  // The context is suspended this long after the last tone, and when a run ends.
  const SUSPEND_AFTER_MS = 1000;
  const STORAGE_KEY = 'pathsong.settings';
  // The game's SoundKey: none, muteToggle, quieter, louder.
  const SOUND_KEYS = {1: 'mute', 2: 'quieter', 3: 'louder'};

  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  const audio = AudioContextClass ? new AudioContextClass() : null;
  const record = new URLSearchParams(location.search).has('record-tones') ? [] : null;
  let squareWave = null;
  let master = null;
  let sounding = null;
  let allowed = false;  // a gesture has let the context run
  let suspendTimer = null;
  let suspended = false;  // asked to sleep (the state changes a moment later)
  const settings = loadSettings();

  if (audio) {
    const real = new Float32Array(HARMONICS);
    const imag = new Float32Array(HARMONICS);
    for (let n = 1; n < HARMONICS; n += 2) {
      imag[n] = 4 / (Math.PI * n);
    }
    squareWave = audio.createPeriodicWave(real, imag, {disableNormalization: true});
    master = audio.createGain();
    master.gain.value = gainOf(settings);
    master.connect(audio.destination);
  }

  function gainOf(s) {
    return s.muted ? 0 : (s.volume / MAX_VOLUME) * (s.volume / MAX_VOLUME);
  }

  // A private window may refuse localStorage, or it may be full: the game plays all the same
  // with the defaults, and a change is then heard but not kept.
  function loadSettings() {
    const defaults = {volume: DEFAULT_VOLUME, muted: false};
    try {
      const kept = JSON.parse(window.localStorage.getItem(STORAGE_KEY) || 'null');
      if (kept && Number.isInteger(kept.volume) && kept.volume >= 0 && kept.volume <= MAX_VOLUME &&
          typeof kept.muted === 'boolean') {
        return {volume: kept.volume, muted: kept.muted};
      }
    } catch (error) {
      console.warn('Pathsong: the sound settings cannot be read (' + error.name + '); the defaults play');
    }
    return defaults;
  }

  let toldUnkept = false;
  function keepSettings() {
    try {
      window.localStorage.setItem(STORAGE_KEY, JSON.stringify(settings));
    } catch (error) {
      if (!toldUnkept) {
        toldUnkept = true;
        console.warn('Pathsong: the sound settings cannot be kept (' + error.name + ')');
      }
    }
  }

  // Browsers start audio only after a gesture: the first key, click or tap allows it.
  function allowAudio() {
    if (audio && !allowed) {
      audio.resume().then(function () {
        allowed = true;
        suspendSoon(SUSPEND_AFTER_MS);
      }, function () {});
    }
  }
  for (const gesture of ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click']) {
    window.addEventListener(gesture, allowAudio, true);
  }

  // A running context costs the page even in silence; it sleeps once nothing sounds.
  function suspendSoon(delay) {
    clearTimeout(suspendTimer);
    suspendTimer = setTimeout(function () {
      if (!sounding && !suspended) {
        suspended = true;
        audio.suspend();
      }
    }, delay);
  }

  function fadeOut(tone, at) {
    tone.gain.gain.cancelScheduledValues(at);
    tone.gain.gain.setValueAtTime(tone.gain.gain.value, at);
    tone.gain.gain.linearRampToValueAtTime(0, at + TONE_FADE);
    tone.oscillator.stop(at + TONE_FADE);
  }

  function startTone(hertz, seconds) {
    if (record) {
      record.push({hertz: hertz, seconds: seconds, at: performance.now(), audible: allowed});
    }
    if (!allowed) {
      return;  // silent, but the game keeps the tone's time all the same
    }
    clearTimeout(suspendTimer);
    if (suspended || audio.state !== 'running') {
      // Its clock stands while it is suspended, so the tone starts when it runs again; a
      // resume after a suspend still on its way is done after it.
      suspended = false;
      audio.resume();
    }
    const start = audio.currentTime;
    if (sounding) {
      fadeOut(sounding, start);
    }
    const level = TONE_LEVEL * (hertz < LOWEST_PAD_HERTZ ? LOW_TONE_BOOST : 1);
    const oscillator = audio.createOscillator();
    oscillator.setPeriodicWave(squareWave);
    oscillator.frequency.value = hertz;
    const gain = audio.createGain();
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(level, start + TONE_FADE);
    gain.gain.setValueAtTime(level, start + seconds);
    gain.gain.linearRampToValueAtTime(0, start + seconds + TONE_FADE);
    oscillator.connect(gain).connect(master);
    oscillator.start(start);
    oscillator.stop(start + seconds + TONE_FADE);
    const tone = {oscillator: oscillator, gain: gain};
    oscillator.onended = function () {
      if (sounding === tone) {
        sounding = null;
        suspendSoon(SUSPEND_AFTER_MS);
      }
    };
    sounding = tone;
  }

  function stopTone() {
    if (sounding) {
      fadeOut(sounding, audio.currentTime);
      sounding = null;
      suspendSoon(SUSPEND_AFTER_MS);
    }
  }

  // The run has ended: nothing will sound until a fresh one begins.
  function runEnded() {
    stopTone();
    if (audio && allowed) suspendSoon(TONE_FADE * 1000 + 50);
  }

  // The controls beside the full-screen button, in the page from its first paint.
  const muteButton = document.getElementById('mute');
  const slider = document.getElementById('volume');
  slider.max = String(MAX_VOLUME);

  function show() {
    muteButton.textContent = settings.muted ? 'Sound off' : 'Sound on';
    muteButton.setAttribute('aria-pressed', String(settings.muted));
    slider.value = String(settings.volume);
  }

  // Changes the sound as heard (a short ramp, no click) and keeps it.
  function change(volume, muted) {
    settings.volume = Math.max(0, Math.min(MAX_VOLUME, volume));
    settings.muted = muted;
    if (master) {
      master.gain.setTargetAtTime(gainOf(settings), audio.currentTime, VOLUME_TIME_CONSTANT);
    }
    keepSettings();
    show();
  }

  function key(code) {
    const meaning = SOUND_KEYS[code];
    if (meaning === 'mute') change(settings.volume, !settings.muted);
    if (meaning === 'quieter') change(settings.volume - VOLUME_STEP, settings.muted);
    if (meaning === 'louder') change(settings.volume + VOLUME_STEP, settings.muted);
  }

  muteButton.addEventListener('click', function () {
    change(settings.volume, !settings.muted);
  });
  slider.addEventListener('input', function () {
    change(Number(slider.value), settings.muted);
  });
  // Keys on the slider move it; they are not the game's.
  slider.addEventListener('keydown', function (event) {
    if (!event.ctrlKey && !event.altKey && !event.metaKey) event.stopPropagation();
  });
  show();

  return {
    available: audio !== null,
    startTone: startTone,
    stopTone: stopTone,
    soundKey: key,
    runEnded: runEnded,
    tones: record,
    audioState: function () {
      return audio ? audio.state : 'missing';
    },
    allowed: function () {
      return allowed;
    },
    settings: function () {
      return {volume: settings.volume, muted: settings.muted, gain: master ? master.gain.value : 0};
    },
  };
})();
