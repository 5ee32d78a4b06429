'use strict';
// The page around the game: shows what the program writes and, in plain
// words, how the game ended and what to do next; offers keys to a player
// without a keyboard and full screen, and keeps the site for offline play.

const panel = document.getElementById('panel');
const canvas = document.getElementById('canvas');
const output = document.getElementById('output');
const words = PageWords.words;
PageWords.apply();

// Opened as a file, the page cannot fetch its program: it says so, and
// loads nothing.
const openedAsFile = location.protocol === 'file:';

// The program's code, compiled while the page's scripts and the runtime's
// are still being read and run, rather than after them (Module.instantiateWasm).
// Served with another type than application/wasm, it is compiled from its
// bytes instead, as the runtime itself would.
const ProgramFile = 'fiveinarow.wasm';
const programCompiled = (() => {
  if (openedAsFile) return new Promise(() => {});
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
// The board has the focus from the start: keys typed go to the game.
canvas.focus({preventScroll: true});

// Keys go where the focus is. Tab and Shift+Tab move it, as on every page,
// and a focused button's Enter and Space press it; none of them reaches the
// game, whose listener is the window's (web_events.cpp). The grid's own keys
// stop at the grid (board_cells.js).
document.addEventListener('keydown', (event) => {
  const onButton = event.target instanceof HTMLButtonElement;
  if (event.key === 'Tab' || (onButton && (event.key === 'Enter' || event.key === ' '))) event.stopPropagation();
});

function show(text) {
  const line = document.createElement('span');
  line.textContent = text;
  output.appendChild(line);
  panel.scrollTop = panel.scrollHeight;
  return line;
}

// The status: how the game ended, once it has, and then what the page is
// doing. Only the second changes at the program's end, so that a screen
// reader says who won once.
function setStatus(now, outcome) {
  if (outcome !== undefined) document.getElementById('outcome').textContent = outcome ? `${outcome} ` : '';
  document.getElementById('state').textContent = now;
}
if (openedAsFile) setStatus(words.mustBeServed);

// Whether an Esc was typed: with no five on the board, it is what ended the
// game (or else a board with no empty cell left).
let escapeTyped = false;
addEventListener('keydown', (event) => {
  if (event.key === 'Escape') escapeTyped = true;
}, true);

// Who won, in words, from the program's result line ("1 VOITTI!" or
// "0 VOITTI!"); null for any other line.
function outcomeOf(line) {
  if (line === '1 VOITTI!') return words.won;
  if (line !== '0 VOITTI!') return null;
  if (Module._BoardHasFive()) return words.computerWon;
  return escapeTyped ? words.escaped : words.boardFull;
}

// Hides a button; the focus, if it had it, goes back to the board.
function hideButton(id) {
  const button = document.getElementById(id);
  if (document.activeElement === button) canvas.focus({preventScroll: true});
  button.hidden = true;
}

// The game is over, or could not run: a new game (a new load) is offered.
function ended(text, offer = words.newGame) {
  setStatus(text);
  hideButton('key-esc');
  hideButton('key-enter');
  const again = document.getElementById('new-game');
  again.textContent = offer;
  again.hidden = false;
  PageLayout.fit();
}

// Forgets what the site's worker kept, and the worker, so that a file that
// failed is never served from there again: the next load comes whole from
// the server.
function forgetKeptSite() {
  const worker = 'serviceWorker' in navigator
    ? navigator.serviceWorker.getRegistration().then((registration) => registration && registration.unregister())
    : null;
  const kept = window.caches
    ? caches.keys().then((names) => Promise.all(names.filter((name) => name.startsWith('fiveinarow-'))
      .map((name) => caches.delete(name))))
    : null;
  return Promise.all([worker, kept]).catch(() => {});
}

let failed = false;
function failedWith(text) {
  if (failed || openedAsFile) return;
  failed = true;
  forgetKeptSite().then(() => ended(text, words.tryAgain));
}

// The program's script that did not come, or would not run, while the page
// loads; an error once the program runs is no failure to load.
let programStarted = false;
addEventListener('error', (event) => {
  const target = event.target;
  const file = target && target.src ? target.src : event.filename;
  if (!programStarted && file && /\/fiveinarow\.js(\?|$)/.test(file)) failedWith(words.notLoaded('fiveinarow.js'));
}, true);

var Module = {
  print(text) {
    console.log(text);
    const line = show(text + '\n');
    const outcome = outcomeOf(text);
    if (outcome) {
      line.lang = PageWords.ProgramLanguage;
      setStatus(words.keyCloses, outcome);
      hideButton('key-esc');
      PageLayout.fit();
    }
  },
  printErr(text) {
    console.error(text);
    show(text + '\n');
  },
  instantiateWasm(imports, receiveInstance) {
    programCompiled.then((program) => WebAssembly.instantiate(program, imports)
      .then((instance) => receiveInstance(instance, program)))
      .catch((error) => failedWith(words.notLoaded(`${error}`)));
    return {};  // the program's exports come later, through receiveInstance
  },
  onRuntimeInitialized() {
    programStarted = true;
    setStatus(words.playing);
  },
  onExit(code) { ended(words.ended(code)); },
  onAbort(what) { failedWith(words.failed(what)); },
};

// Buttons that type a key for the game. A pointer does not give them the
// focus (nor a mouse, in engines without pointer events), which stays where
// it was, on the board; from the keyboard, Enter or Space on one presses it.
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
// A new game is a new load. After a failed one, the program's files are
// fetched anew first, so that no cache of the browser's gives back what
// failed.
document.getElementById('new-game').addEventListener('click', () => {
  const anew = failed ? ['fiveinarow.js', ProgramFile].map((file) => fetch(file, {cache: 'reload'}).catch(() => null)) : [];
  Promise.all(anew).then(() => location.reload());
});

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
      button.textContent = current() ? words.leaveFullScreen : words.fullScreen;
    });
  }
})();

// The site kept for offline play (sw.js), once the page holds all it loads
// and shows the board, in a task of its own: the
// worker's downloads never slow the page's own, nor its start the game's. A
// new version's worker waits until then too, so that this page never gets
// files of two versions; told to take over, it serves the new version from
// the next load on.
let gameHasLoaded;
const gameLoaded = new Promise((resolve) => { gameHasLoaded = resolve; });
BoardView.firstPicture.then(gameHasLoaded);
if ('serviceWorker' in navigator && !openedAsFile) {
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
