'use strict';
// Fits the board and the panel to the window: the board as large as the
// window allows, the panel beside it or under it, wherever it leaves the
// board more room (beside it when the window is wider than tall and both
// leave the same). Sizes and places are worked out in device pixels, so that
// every edge of the board falls on a device pixel.

const PageLayout = (() => {
  // The panel's room: its width beside the board (at least the first, at
  // most the second), its height under it.
  const PanelWidthEm = [10, 15];
  const PanelHeightEm = 7.5;
  // From 2 device pixels per CSS pixel up, a line a device pixel wider than
  // its neighbour cannot be seen: the board then fills its room unless a
  // whole factor of device pixels comes this close.
  const WholeFactorShareKept = 0.9;

  // The board's size in device pixels within a room of this many.
  function boardSize(roomWidth, roomHeight, ratio) {
    const {Width, Height} = BoardGeometry;
    const fit = Math.max(0, Math.min(roomWidth / Width, roomHeight / Height));
    let scale = fit;
    if (fit >= 1) {
      const whole = Math.floor(fit);
      if (ratio < 2 || whole >= WholeFactorShareKept * fit) scale = whole;
    }
    return [Math.max(1, Math.floor(Width * scale)), Math.max(1, Math.floor(Height * scale))];
  }

  // The fewest CSS pixels that make a whole number of device pixels: places
  // are rounded to it, so that they are exact in both.
  function cssStep(ratio) {
    for (let n = 1; n <= 16; ++n) {
      if (Math.abs(n * ratio - Math.round(n * ratio)) < 1e-6) return n;
    }
    return 1;
  }

  function place(element, left, top, width, height) {
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
  }

  // Places board and panel with at least this much height for the panel's
  // words (CSS pixels).
  function placeAll(wordsHeight) {
    const ratio = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const panel = document.getElementById('panel');
    const canvas = document.getElementById('canvas');
    const em = parseFloat(getComputedStyle(panel).fontSize);
    const panelWidth = Math.min(Math.round(PanelWidthEm[0] * em), Math.floor(width / 3));
    const panelHeight = Math.max(Math.min(Math.round(PanelHeightEm * em), Math.floor(height / 3)), wordsHeight);
    // The canvas's box is a whole number of steps (below), so the board's
    // room is too: the box never reaches past the window.
    const step = cssStep(ratio);
    const room = (css) => Math.round(Math.floor(css / step) * step * ratio);
    const besideSize = boardSize(room(width - panelWidth), room(height), ratio);
    const underSize = boardSize(room(width), room(height - panelHeight), ratio);
    const beside = besideSize[0] > underSize[0] || (besideSize[0] === underSize[0] && width > height);
    const [boardWidth, boardHeight] = beside ? besideSize : underSize;
    document.body.classList.toggle('beside', beside);
    document.body.classList.toggle('under', !beside);
    // Board and panel centred together, the board's corner on a step. The
    // canvas's box is a whole number of steps too, so that its size in device
    // pixels is exact in every engine: the board fills its top left, and the
    // few device pixels left over at its right and bottom stay black.
    const snap = (css) => Math.max(0, Math.floor(css / step) * step);
    const boardCssWidth = boardWidth / ratio;
    const boardCssHeight = boardHeight / ratio;
    const boxWidth = Math.ceil(boardCssWidth / step - 1e-6) * step;
    const boxHeight = Math.ceil(boardCssHeight / step - 1e-6) * step;
    let left;
    let top;
    if (beside) {
      const besideWidth = Math.max(panelWidth, Math.min(Math.round(PanelWidthEm[1] * em), width - boxWidth));
      left = snap((width - boxWidth - besideWidth) / 2);
      top = snap((height - boxHeight) / 2);
      // Taller than the board where its words need it, and on screen.
      const besideHeight = Math.min(height, Math.max(boxHeight, wordsHeight));
      place(canvas, left, top, boxWidth, boxHeight);
      place(panel, left + boxWidth, Math.min(top, height - besideHeight), besideWidth, besideHeight);
    } else {
      left = snap((width - boxWidth) / 2);
      top = snap((height - boxHeight - panelHeight) / 2);
      place(canvas, left, top, boxWidth, boxHeight);
      place(panel, 0, top + boxHeight, width, Math.min(panelHeight, height - top - boxHeight));
    }
    // The cells lie over the board's part of the canvas.
    place(document.getElementById('cells'), left, top, boardCssWidth, boardCssHeight);
    return [boardWidth, boardHeight, Math.round(boxWidth * ratio), Math.round(boxHeight * ratio)];
  }

  // The panel grows to hold its words: placed again, taller, while they
  // overflow it (at most twice, as the panel may move beside or under the
  // board and take another width).
  function fit() {
    const panel = document.getElementById('panel');
    let sizes = placeAll(0);
    for (let again = 0; again < 2 && panel.scrollHeight > panel.clientHeight; ++again) {
      sizes = placeAll(panel.scrollHeight);
    }
    BoardView.resize(...sizes);
    document.documentElement.classList.remove('unplaced');
  }

  window.addEventListener('resize', fit);
  // A change of zoom or of screen changes the device pixel ratio alone.
  // Older engines know the ratio only by its -webkit- name, and listen to a
  // query's changes only through addListener.
  (function watchRatio() {
    const ratio = window.devicePixelRatio;
    let query = matchMedia(`(resolution: ${ratio}dppx)`);
    if (query.media === 'not all') query = matchMedia(`(-webkit-device-pixel-ratio: ${ratio})`);
    const changed = () => {
      if (query.removeEventListener) query.removeEventListener('change', changed);
      else query.removeListener(changed);
      fit();
      watchRatio();
    };
    if (query.addEventListener) query.addEventListener('change', changed);
    else query.addListener(changed);
  })();
  return {fit};
})();
