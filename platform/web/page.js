'use strict';
// The page around the game: shows what the
// program writes and how it ended, offers keys to a player without a
// keyboard, and keeps the site for offline play.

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
