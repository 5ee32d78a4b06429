'use strict';
// The page around the game: shows what the program writes and, in plain
// words, how the game ended and what to do next; offers keys to a player
// without a keyboard and full screen, and keeps the site for offline play.

const panel = document.getElementById('panel');
const canvas = document.getElementById('canvas');
const output = document.getElementById('output');
const status = document.getElementById('status');

// The program's code, compiled while the page's scripts and the runtime's
// are still being read and run, rather than after them (Module.instantiateWasm).
// Served with another type than application/wasm, it is compiled from its
// bytes instead, as the runtime itself would.
const ProgramFile = 'fiveinarow.wasm';
const programCompiled = (() => {
  const fetchProgram = () => fetch(ProgramFile, {credentials: 'same-origin'});
  const fromBytes = (response) => {
    if (!response.ok) throw new Error(`${ProgramFile}: ${response.status} ${response.statusText}`);
    return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  };
  if (!WebAssembly.compileStreaming) return fetchProgram().then(fromBytes);
  return WebAssembly.compileStreaming(fetchProgram()).catch(() => fetchProgram().then(fromBytes));
})();

PageLayout.fit();
canvas.addEventListener('contextmenu', (event) => event.preventDefault());

function show(text) {
  output.textContent += text;
  panel.scrollTop = panel.scrollHeight;
}

// Whether an Esc was typed: with no five on the board, it is what ended the
// game (or else a board with no empty cell left).
let escapeTyped = false;
addEventListener('keydown', (event) => {
  if (event.key === 'Escape') escapeTyped = true;
}, true);

// Who won, in words, from the program's result line ("1 VOITTI!" or
// "0 VOITTI!"); null for any other line.
function outcomeOf(line) {
  if (line === '1 VOITTI!') return 'You won: five in a row.';
  if (line !== '0 VOITTI!') return null;
  if (Module._BoardHasFive()) return 'The computer won: five in a row.';
  return escapeTyped ? 'Nobody won: Esc ended the game.' : 'Nobody won: no empty cell was left.';
}

let outcome = '';

function ended(text) {
  status.textContent = outcome ? `${outcome} ${text}` : text;
  document.getElementById('key-esc').hidden = true;
  document.getElementById('key-enter').hidden = true;
  document.getElementById('new-game').hidden = false;
}


var Module = {
  print(text) {
    console.log(text);
    show(text + '\n');
    const words = outcomeOf(text);
    if (words) {
      outcome = words;
      status.textContent = `${outcome} A key, or the Key button, closes the game.`;
      document.getElementById('key-esc').hidden = true;
    }
  },
  printErr(text) {
    console.error(text);
    show(text + '\n');
  },
  instantiateWasm(imports, receiveInstance) {
    programCompiled.then((program) => WebAssembly.instantiate(program, imports)
      .then((instance) => receiveInstance(instance, program)))
      .catch((error) => Module.onAbort(`${error}`));
    return {};  // the program's exports come later, through receiveInstance
  },
  onRuntimeInitialized() { status.textContent = 'Playing.'; },
  onExit(code) { ended(`The program ended with status ${code}.`); },
  onAbort(what) { ended(`The program failed: ${what}`); gameHasLoaded(); },
};

// Buttons that type a key for the game. They never take the focus (through
// a pointer, or a mouse in engines without pointer events), so the
// keyboard's Enter and Space keep going to the game rather than to them.
for (const [id, character] of [['key-esc', 27], ['key-enter', 13]]) {
  const button = document.getElementById(id);
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    if (!Module._TypeKeyChar) return;
    if (character === 27) escapeTyped = true;
    Module._TypeKeyChar(character);
  });
}
document.getElementById('new-game').addEventListener('click', () => location.reload());

// Full screen where the browser offers it. The page fits either way up, so
// it leaves the device's turning to the player.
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
    Promise.resolve(request.call(root)).catch(() => {});  // refused: the page fits as it is
  });
  for (const type of ['fullscreenchange', 'webkitfullscreenchange']) {
    document.addEventListener(type, () => {
      button.textContent = current() ? 'Leave full screen' : 'Full screen';
    });
  }
})();

// The site kept for offline play (sw.js), once the page holds all it loads
// and shows the board (or the game failed), in a task of its own: the
// worker's downloads never slow the page's own, nor its start the game's. A
// new version's worker waits until then too, so that this page never gets
// files of two versions; told to take over, it serves the new version from
// the next load on.
let gameHasLoaded;
const gameLoaded = new Promise((resolve) => { gameHasLoaded = resolve; });
BoardView.firstPicture.then(gameHasLoaded);
if ('serviceWorker' in navigator) {
  gameLoaded.then(() => new Promise((resolve) => setTimeout(resolve, 0)))
    .then(() => navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'})).then((registration) => {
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
