'use strict';
// A finger on the board: while it is down, a magnifier beside the
// fingertip, out from under it, shows the cell it will take, enlarged with
// its neighbours and outlined (the page's own marker, over the canvas: the
// game's picture stays as drawn). The cell is taken where the finger lifts:
// the game gets that point's press and release (OnClickAt in
// web_events.cpp). Lifted off the board it takes nothing, and so does a
// gesture of more than one finger.

const Finger = (() => {
  const {Width, Height, CellWidth, CellHeight} = BoardGeometry;
  // The magnifier shows 3 x 3 cells, each picture pixel as Zoom x Zoom of its
  // buffer, at Size CSS pixels per picture pixel.
  const Zoom = 4;
  const Size = 1.5;
  // How far the magnifier stays from the touch point, in CSS pixels: a
  // fingertip covers about this much around it.
  const Clearance = 40;

  const magnifier = document.getElementById('magnifier');
  const context = magnifier.getContext('2d');
  magnifier.width = 3 * CellWidth * Zoom;
  magnifier.height = 3 * CellHeight * Zoom;
  magnifier.style.width = 3 * CellWidth * Size + 'px';
  magnifier.style.height = 3 * CellHeight * Size + 'px';

  // The cell (column, row from 1) under a point of the page, or null off the
  // board; the same cell as the game takes for a press there.
  function cellAt(clientX, clientY) {
    const [x, y] = BoardView.pointAt(clientX, clientY);
    if (x < 0 || x >= Width || y < 0 || y >= Height) return null;
    return [Math.floor(x / CellWidth) + 1, Math.floor(y / CellHeight) + 1];
  }

  function show(touch) {
    const cell = cellAt(touch.clientX, touch.clientY);
    if (!cell) {
      hide();
      return;
    }
    const [i, j] = cell;
    context.fillStyle = '#000';
    context.fillRect(0, 0, magnifier.width, magnifier.height);
    context.imageSmoothingEnabled = false;
    // The cell's neighbours, as far as the board has them.
    const left = (i - 2) * CellWidth;
    const top = (j - 2) * CellHeight;
    const x0 = Math.max(0, left);
    const y0 = Math.max(0, top);
    const x1 = Math.min(Width, left + 3 * CellWidth + 1);
    const y1 = Math.min(Height, top + 3 * CellHeight + 1);
    context.drawImage(BoardView.pictureCanvas, x0, y0, x1 - x0, y1 - y0,
                      (x0 - left) * Zoom, (y0 - top) * Zoom, (x1 - x0) * Zoom, (y1 - y0) * Zoom);
    context.strokeStyle = '#ffd000';
    context.lineWidth = Zoom;
    context.strokeRect(CellWidth * Zoom - Zoom / 2, CellHeight * Zoom - Zoom / 2,
                       (CellWidth + 1) * Zoom, (CellHeight + 1) * Zoom);
    magnifier.dataset.cell = `${i} ${j}`;
    magnifier.setAttribute('aria-label', `Column ${i}, row ${j}`);
    // Above the fingertip where there is room, else beside it, away from
    // the edge it is nearer to.
    const width = parseFloat(magnifier.style.width);
    const height = parseFloat(magnifier.style.height);
    const room = document.documentElement;
    let x = touch.clientX - width / 2;
    let y = touch.clientY - Clearance - height;
    if (y < 0) {
      x = touch.clientX < room.clientWidth / 2 ? touch.clientX + Clearance : touch.clientX - Clearance - width;
      y = touch.clientY - height / 2;
    }
    magnifier.style.left = Math.max(0, Math.min(room.clientWidth - width, x)) + 'px';
    magnifier.style.top = Math.max(0, Math.min(room.clientHeight - height, y)) + 'px';
    magnifier.hidden = false;
  }

  function hide() {
    magnifier.hidden = true;
    delete magnifier.dataset.cell;
  }

  // The gesture on the board: the finger that landed first, every finger of
  // the gesture still down, and whether its lift still takes a cell. A
  // second finger (a pinch, a palm, a thumb) makes the whole gesture take
  // nothing, whichever finger lifts first.
  let gesture = null;

  // Forgets the fingers that are no longer on the screen though their end
  // never came, so that a lost end never holds up later touches.
  function forgetLostFingers(event) {
    if (!gesture) return;
    const down = Array.from(event.touches).map((touch) => touch.identifier);
    for (const finger of Array.from(gesture.fingers)) {
      if (down.indexOf(finger) < 0) gesture.fingers.delete(finger);
    }
    if (gesture.fingers.size === 0) gesture = null;
  }

  // Counts the fingers on the screen, anywhere, with those that this event
  // lifts: more than one, and the gesture takes nothing.
  function noteFingers(event, lifting) {
    const down = event.touches.length + (lifting ? event.changedTouches.length : 0);
    if (gesture.takes && down > 1) {
      gesture.takes = false;
      hide();
    }
  }

  function followed(event) {
    return Array.from(event.changedTouches).find((touch) => touch.identifier === gesture.first);
  }

  // Every touch on the board is the page's alone: no scrolling, zooming or
  // mouse events made up from it.
  const canvas = document.getElementById('canvas');
  canvas.addEventListener('touchstart', (event) => {
    event.preventDefault();
    forgetLostFingers(event);
    for (const touch of Array.from(event.changedTouches)) {
      if (!gesture) {
        gesture = {first: touch.identifier, fingers: new Set(), takes: true};
        show(touch);
      }
      gesture.fingers.add(touch.identifier);
    }
    noteFingers(event, false);
  }, {passive: false});
  canvas.addEventListener('touchmove', (event) => {
    event.preventDefault();
    if (!gesture) return;
    noteFingers(event, false);
    const touch = followed(event);
    if (touch && gesture.takes) show(touch);
  }, {passive: false});
  for (const type of ['touchend', 'touchcancel']) {
    canvas.addEventListener(type, (event) => {
      event.preventDefault();
      if (!gesture) return;
      noteFingers(event, true);
      const touch = followed(event);
      if (touch) {
        hide();
        if (type === 'touchend' && gesture.takes && Module._OnClickAt) {
          const [x, y] = BoardView.pointAt(touch.clientX, touch.clientY);
          Module._OnClickAt(x, y);
        }
        gesture.takes = false;
      }
      for (const lifted of Array.from(event.changedTouches)) gesture.fingers.delete(lifted.identifier);
      if (gesture.fingers.size === 0) gesture = null;
    }, {passive: false});
  }
  return {cellAt};
})();
