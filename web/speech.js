// speech.js -- the page's voice: two visually hidden live regions say every announcement of
// the game (polite ones after what is being said, a game's result at once), and the canvas
// is named after what its screen shows. The game reaches announce through Module.page.
'use strict';

window.PathsongSpeech = (function () {
  const polite = document.getElementById('spoken');
  const urgent = document.getElementById('spoken-now');
  const canvas = document.getElementById('screen');
  const NAME = "The game's screen";

  function announce(words, assertive) {
    const region = assertive ? urgent : polite;
    // The same words twice in a row ("Your turn." at two steps) must still be a change.
    region.textContent = region.textContent === words ? words + '\u00a0' : words;
    canvas.setAttribute('aria-label', NAME + ': ' + words);
  }

  return {announce: announce};
})();
