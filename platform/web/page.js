'use strict';
// The page around the game: shows what the program writes and how it ended,
// offers keys to a player without a keyboard and full screen, and keeps the
// site for offline play.

const panel = document.getElementById('panel');
const canvas = document.getElementById('canvas');
const output = document.getElementById('output');
const status = document.getElementById('status');

PageLayout.fit();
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
  onRuntimeInitialized() { status.textContent = 'Playing.'; gameHasLoaded(); },
  onExit(code) { ended(`The program ended with status ${code}.`); },
  onAbort(what) { ended(`The program failed: ${what}`); gameHasLoaded(); },
};

// Buttons that type a key for the game. They never take the focus, so the
// keyboard's Enter and Space keep going to the game rather than to them.
for (const [id, character] of [['key-esc', 27], ['key-enter', 13]]) {
  const button = document.getElementById(id);
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => Module._TypeKeyChar && Module._TypeKeyChar(character));
}
document.getElementById('new-game').addEventListener('click', () => location.reload());

// Full screen where the browser offers it, held sideways where the device
// lets a page turn it.
(() => {
  const button = document.getElementById('full-screen');
  const root = document.documentElement;
  const request = root.requestFullscreen || root.webkitRequestFullscreen;
  if (!request || !(document.fullscreenEnabled || document.webkitFullscreenEnabled)) return;
  const current = () => document.fullscreenElement || document.webkitFullscreenElement;
  button.hidden = false;
  button.addEventListener('click', () => {
    if (current()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    Promise.resolve(request.call(root)).then(() => {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      return undefined;
    }).catch(() => {});  // refused, or a device that does not turn: the page fits either way
  });
  for (const type of ['fullscreenchange', 'webkitfullscreenchange']) {
    document.addEventListener(type, () => {
      button.textContent = current() ? 'Leave full screen' : 'Full screen';
    });
  }
})();

// The site kept for offline play (sw.js), once the page holds all it loads
// (the game has started, or failed): the worker's downloads never slow the
// page's own. A new version's worker waits until then too, so that this page
// never gets files of two versions; told to take over, it serves the new
// version from the next load on.
let gameHasLoaded;
const gameLoaded = new Promise((resolve) => { gameHasLoaded = resolve; });
if ('serviceWorker' in navigator) {
  gameLoaded.then(() => navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'})).then((registration) => {
    const takeOver = (worker) => worker.postMessage('take over');
    const whenInstalled = (worker) => worker && worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') takeOver(worker);
    });
    if (registration.waiting) takeOver(registration.waiting);
    whenInstalled(registration.installing);
    registration.addEventListener('updatefound', () => whenInstalled(registration.installing));
  }).catch((error) => {
    console.warn('No offline play:', error);
  });
}
