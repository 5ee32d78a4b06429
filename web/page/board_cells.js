'use strict';
// The board for a keyboard and a screen reader: a grid of its 20 x 20 cells
// laid over the canvas (the ARIA grid pattern), one stop of the Tab order.
// In it the arrows, Home, End, PgUp and PgDn choose a cell, and Enter or
// Space takes it as a click at its centre does (OnClickAt in
// web_events.cpp), so the game refuses an occupied cell as it refuses a
// click there; every other key (Esc among them) is the game's. Each cell is
// named by where it is and what the board shows there, and after each turn
// a polite live region says what changed. All of it is read from the
// picture as shown (BoardView.lit): the page keeps no rules of its own.

const BoardCells = (() => {
  const {Size, CellWidth, CellHeight} = BoardGeometry;
  // From a cell's corner: its centre, and the top of its ellipse, whose
  // radii are a pixel short of half the cell (DrawNought).
  const CentreX = Math.floor(CellWidth / 2);
  const CentreY = Math.floor(CellHeight / 2);
  const EllipseTop = 1;
  const PageRows = 5;  // what PgUp and PgDn move
  const words = PageWords.words;

  const grid = document.getElementById('cells');
  const turn = document.getElementById('turn');
  grid.setAttribute('aria-label', words.cells);
  // cells[j - 1][i - 1]: column i, row j. Made once the first picture is
  // shown, in a task of their own, so that they never delay it.
  const cells = [];
  function makeCells() {
    for (let j = 1; j <= Size; ++j) {
      const row = document.createElement('div');
      row.setAttribute('role', 'row');
      row.style.top = `${(j - 1) * 100 / Size}%`;
      row.style.height = `${100 / Size}%`;
      const inRow = [];
      for (let i = 1; i <= Size; ++i) {
        const cell = document.createElement('div');
        cell.setAttribute('role', 'gridcell');
        cell.style.left = `${(i - 1) * 100 / Size}%`;
        cell.style.width = `${100 / Size}%`;
        cell.tabIndex = -1;
        cell.dataset.cell = `${i} ${j}`;
        row.appendChild(cell);
        inRow.push(cell);
      }
      grid.appendChild(row);
      cells.push(inRow);
    }
    choose(chosen[0], chosen[1], false);
    nameCells(marksNow());
    said = marksNow();
  }

  // Columns by letter from A, rows by number from 1: J10 is the centre.
  function nameOf(i, j) { return `${String.fromCharCode(64 + i)}${j}`; }

  // What the board shows in a cell. A cross always passes through the cell's
  // centre, which no ellipse does; an ellipse always lights the pixel under
  // the middle of the cell's top edge, which no cross does, nor any mark of
  // another cell.
  function marksAt(i, j) {
    const x = (i - 1) * CellWidth + CentreX;
    const top = (j - 1) * CellHeight;
    return {cross: BoardView.lit(x, top + CentreY), nought: BoardView.lit(x, top + EllipseTop)};
  }

  function shownAs({cross, nought}) {
    if (nought) return cross ? words.noughtOverCross : words.nought;
    return cross ? words.cross : words.empty;
  }

  // The chosen cell: the grid's one stop in the Tab order.
  let chosen = [10, 10];
  function choose(i, j, focus) {
    if (cells.length === 0) return;
    cells[chosen[1] - 1][chosen[0] - 1].tabIndex = -1;
    chosen = [Math.min(Size, Math.max(1, i)), Math.min(Size, Math.max(1, j))];
    const cell = cells[chosen[1] - 1][chosen[0] - 1];
    cell.tabIndex = 0;
    if (focus) cell.focus();
  }

  // The cell's new place for a key that moves in the grid, or null.
  function moved(event) {
    const [i, j] = chosen;
    switch (event.key) {
      case 'ArrowLeft': return [i - 1, j];
      case 'ArrowRight': return [i + 1, j];
      case 'ArrowUp': return [i, j - 1];
      case 'ArrowDown': return [i, j + 1];
      case 'Home': return event.ctrlKey ? [1, 1] : [1, j];
      case 'End': return event.ctrlKey ? [Size, Size] : [Size, j];
      case 'PageUp': return [i, j - PageRows];
      case 'PageDown': return [i, j + PageRows];
      default: return null;
    }
  }

  // The grid's keys are its own: the browser does not scroll with them, and
  // the game never hears them.
  grid.addEventListener('keydown', (event) => {
    if (event.altKey || event.metaKey) return;
    const to = moved(event);
    if (to) {
      choose(to[0], to[1], true);
    } else if (event.key === 'Enter' || event.key === ' ') {
      if (!event.repeat) take(...chosen);
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  });
  // A cell focused by a screen reader's own moves becomes the chosen one.
  grid.addEventListener('focusin', (event) => {
    const at = event.target.dataset.cell;
    if (at) choose(...at.split(' ').map(Number), false);
  });

  // As a click at the cell's centre, where the game reads its cell.
  function take(i, j) {
    if (Module._OnClickAt) Module._OnClickAt((i - 1) * CellWidth + CentreX, (j - 1) * CellHeight + CentreY);
  }

  // The marks as last said, to tell what a turn changed.
  let said = null;

  function marksNow() {
    const now = [];
    for (let j = 1; j <= Size; ++j) {
      for (let i = 1; i <= Size; ++i) now.push(marksAt(i, j));
    }
    return now;
  }

  // What changed since it was last said: the person's crosses first, then
  // the computer's marks.
  function changes(before, now) {
    const crosses = [];
    const noughts = [];
    now.forEach((marks, k) => {
      const i = k % Size + 1;
      const j = Math.floor(k / Size) + 1;
      if (marks.cross && !before[k].cross) crosses.push(words.youTook(nameOf(i, j)));
      if (marks.nought && !before[k].nought) {
        noughts.push((marks.cross ? words.computerTookOver : words.computerTook)(nameOf(i, j)));
      }
    });
    if (crosses.length === 0 && noughts.length === 0) return '';
    if (noughts.length === 0) noughts.push(words.nothingElse);
    return crosses.concat(noughts).join(' ');
  }

  const Awaited = {press: 0, release: 1, key: 2};

  // Told by the game (web_input.cpp) each time it waits, once the picture
  // it drew is shown: the cells' names follow the board, and when it waits
  // for a press (or, at the end, for a key) the turn is over and is said.
  function nameCells(now) {
    now.forEach((marks, k) => {
      const i = k % Size + 1;
      const j = Math.floor(k / Size) + 1;
      const name = `${nameOf(i, j)}, ${shownAs(marks)}`;
      const cell = cells[j - 1][i - 1];
      if (cell.getAttribute('aria-label') !== name) cell.setAttribute('aria-label', name);
    });
  }

  function gameAwaits(awaited) {
    if (cells.length === 0) return;  // named and said from what shows once they are made
    const now = marksNow();
    nameCells(now);
    if (awaited === Awaited.release) return;
    const told = changes(said, now);
    if (told) turn.textContent = told;
    said = now;
  }

  BoardView.firstPicture.then(() => setTimeout(makeCells, 0));
  return {gameAwaits, nameOf};
})();
