'use strict';
// Full screen, by the page's button, where the browser offers it. The page
// fits either way up, so it leaves the device's turning to the player.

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
      button.textContent = current() ? PageWords.words.leaveFullScreen : PageWords.words.fullScreen;
    });
  }
})();
