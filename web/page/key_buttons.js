'use strict';
// Keys for a player without a keyboard, and the page's own keys kept from
// the game. The Esc and Key buttons type a character for the game. Keys go
// where the focus is: Tab and Shift+Tab move it, as on every page, and a
// focused button's Enter and Space press it; none of them reaches the game,
// whose listener is the window's (web_events.cpp). The grid's own keys stop
// at the grid (board_cells.js).

document.addEventListener('keydown', (event) => {
  const onButton = event.target instanceof HTMLButtonElement;
  if (event.key === 'Tab' || (onButton && (event.key === 'Enter' || event.key === ' '))) event.stopPropagation();
});

// A pointer does not give the buttons the focus (nor a mouse, in engines
// without pointer events), which stays where it was, on the board; from the
// keyboard, Enter or Space on one presses it.
for (const [id, character] of [['key-esc', 27], ['key-enter', 13]]) {
  const button = document.getElementById(id);
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    if (!Module._TypeKeyChar) return;
    if (character === 27) GameOutcome.escapeTypedByButton();
    Module._TypeKeyChar(character);
  });
}
