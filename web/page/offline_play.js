'use strict';
// The site kept for offline play (sw.js): the worker registered once the
// page holds all it loads and shows the board, in a task of its own, so
// that the worker's downloads never slow the page's own, nor its start the
// game's. A new version's worker waits until then too, so that this page
// never gets files of two versions; told to take over, it serves the new
// version from the next load on.

(() => {
  if (!('serviceWorker' in navigator) || Program.openedAsFile) return;
  BoardView.firstPicture.then(() => new Promise((resolve) => setTimeout(resolve, 0)))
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
})();
