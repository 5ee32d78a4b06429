'use strict';
// Who won, in plain words, from the program's result line. "1 VOITTI!" is
// the person's five; "0 VOITTI!" is the computer's five, an Esc, or a board
// with no empty cell left: the board (BoardHasFive in the program) and the
// keys typed tell them apart.

const GameOutcome = (() => {
  const words = PageWords.words;
  // Whether an Esc was typed: with no five on the board, it is what ended the
  // game (or else a board with no empty cell left).
  let escapeTyped = false;
  addEventListener('keydown', (event) => {
    if (event.key === 'Escape') escapeTyped = true;
  }, true);

  return {
    // An Esc typed by the page's own Esc button.
    escapeTypedByButton() { escapeTyped = true; },

    // Who won, in words, for a line of the program's; null for any line but
    // the result.
    of(line) {
      if (line === '1 VOITTI!') return words.won;
      if (line !== '0 VOITTI!') return null;
      if (Module._BoardHasFive()) return words.computerWon;
      return escapeTyped ? words.escaped : words.boardFull;
    },
  };
})();
