'use strict';
// The page around the game: fits the canvas to the window, shows what the
// program writes and how it ended, offers keys to a player without a
// keyboard, and keeps the site for offline play.

const panel = document.getElementById('panel');
const board = document.getElementById('board');
const canvas = document.getElementById('canvas');
const output = document.getElementById('output');
const status = document.getElementById('status');

// Whole factors of device pixels wherever the window holds one (crisp lines),
// centred on black; a screen too small for 640 device pixels shows the whole
// picture scaled down.
function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const height = Math.max(0, window.innerHeight - panel.offsetHeight);
  board.style.height = height + 'px';
  const deviceWidth = Math.floor(window.innerWidth * ratio);
  const deviceHeight = Math.floor(height * ratio);
  const fit = Math.min(deviceWidth / 640, deviceHeight / 480);
  const scale = fit >= 1 ? Math.floor(fit) : fit;
  const left = Math.floor((deviceWidth - 640 * scale) / 2);
  const top = Math.floor((deviceHeight - 480 * scale) / 2);
  canvas.style.width = (640 * scale) / ratio + 'px';
  canvas.style.height = (480 * scale) / ratio + 'px';
  canvas.style.left = left / ratio + 'px';
  canvas.style.top = top / ratio + 'px';
  canvas.style.imageRendering = scale >= 1 ? 'pixelated' : 'auto';
}
window.addEventListener('resize', fitCanvas);
fitCanvas();
// A change of zoom or of screen changes the device pixel ratio alone.
(function watchRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    fitCanvas();
    watchRatio();
  }, {once: true});
})();
canvas.addEventListener('contextmenu', (event) => event.preventDefault());

function show(text) {
  output.textContent += text;
  panel.scrollTop = panel.scrollHeight;
}

function ended(text) {
  status.textContent = text;
  document.getElementById('key-esc').hidden = true;
  document.getElementById('key-enter').hidden = true;
  document.getElementById('new-game').hidden = false;
}

var Module = {
  print(text) {
    console.log(text);
    show(text + '\n');
  },
  printErr(text) {
    console.error(text);
    show(text + '\n');
  },
  onRuntimeInitialized() { status.textContent = 'Playing.'; },
  onExit(code) { ended(`The program ended with status ${code}.`); },
  onAbort(what) { ended(`The program failed: ${what}`); },
};

// Buttons that type a key for the game. They never take the focus, so the
// keyboard's Enter and Space keep going to the game rather than to them.
for (const [id, character] of [['key-esc', 27], ['key-enter', 13]]) {
  const button = document.getElementById(id);
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => Module._TypeKeyChar && Module._TypeKeyChar(character));
}
document.getElementById('new-game').addEventListener('click', () => location.reload());

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch((error) => {
    console.warn('No offline play:', error);
  });
}
