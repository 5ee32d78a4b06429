'use strict';
// The page made ready to be seen: its words put in, the board and the panel
// fitted to the window (nothing shows until then), the focus on the board,
// where typed keys go to the game, and no menu of the browser's over the
// board. Opened as a file, it says that it must be served.

PageWords.apply();
PageLayout.fit();
(() => {
  const canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  canvas.focus({preventScroll: true});
})();
if (Program.openedAsFile) PageStatus.set(PageWords.words.mustBeServed);
