'use strict';
// What the page says beside the board: the program's output, line by line,
// and the status: how the game ended, once it has, and then what the page
// is doing. Once the program has ended, or could not run, a new game (a new
// load) is offered in place of the key buttons.

const PageStatus = (() => {
  const panel = document.getElementById('panel');
  const output = document.getElementById('output');

  // A line of the program's output, kept in view; returns its element.
  function show(text) {
    const line = document.createElement('span');
    line.textContent = text;
    output.appendChild(line);
    panel.scrollTop = panel.scrollHeight;
    return line;
  }

  // Only the state changes at the program's end, not the outcome, so that
  // a screen reader says who won once.
  function set(now, outcome) {
    if (outcome !== undefined) document.getElementById('outcome').textContent = outcome ? `${outcome} ` : '';
    document.getElementById('state').textContent = now;
  }

  // Hides a button; the focus, if it had it, goes back to the board.
  function hideButton(id) {
    const button = document.getElementById(id);
    if (document.activeElement === button) document.getElementById('canvas').focus({preventScroll: true});
    button.hidden = true;
  }

  function ended(text, offer = PageWords.words.newGame) {
    set(text);
    hideButton('key-esc');
    hideButton('key-enter');
    const again = document.getElementById('new-game');
    again.textContent = offer;
    again.hidden = false;
    PageLayout.fit();
  }

  return {show, set, hideButton, ended};
})();
