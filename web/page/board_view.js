'use strict';
// The board as the page shows it. The game's picture is kept here
// exactly as drawn; the canvas shows it enlarged, its drawing buffer as large
// as its box in device pixels, so that the browser never scales it again.
// The board fills the buffer from its top left corner; the page may make the
// buffer a few device pixels larger, left black.
// From 1x up every device pixel shows one picture pixel (nearest neighbour):
// lines stay pure black and white. At a whole factor the browser's own
// scaling is exact and quickest; between whole factors, where engines'
// scaling differs, the device pixels are drawn here. Below 1x the whole
// picture is scaled down smoothly, as its lines cannot all be kept.

const BoardView = (() => {
  const {Width, Height} = BoardGeometry;
  let canvas = null;
  let context = null;
  // The picture as drawn: as RGBA bytes, and as a canvas for the browser to
  // scale from. The bytes are the game's own (put), where it keeps them, so
  // that nothing is copied; until the first picture, none.
  let picture = new ImageData(1, 1);
  let picturePixels = null;
  const pictureCanvas = document.createElement('canvas');
  pictureCanvas.width = Width;
  pictureCanvas.height = Height;
  const pictureContext = pictureCanvas.getContext('2d');
  // The area of the picture that its canvas does not show yet, [left, top,
  // right, bottom], or null: the canvas is brought up to date only when it
  // is scaled from, not at every change (at 1x it never is).
  let canvasBehind = null;

  function pictureCanvasNow() {
    if (canvasBehind) {
      const [left, top, right, bottom] = canvasBehind;
      pictureContext.putImageData(picture, 0, 0, left, top, right - left, bottom - top);
      canvasBehind = null;
    }
    return pictureCanvas;
  }
  // For each device column (row) of the canvas, the picture column (row) it
  // shows; for each picture column (row), its first device column (row).
  let columnOf = null;
  let rowOf = null;
  let firstColumn = null;
  let firstRow = null;
  let smooth = false;
  let wholeFactor = 0;  // the board's whole factor, or 0 between them
  let shown = false;
  let pictureShown = null;
  const firstPicture = new Promise((resolve) => { pictureShown = resolve; });
  // The board's size in device pixels.
  let boardWidth = Width;
  let boardHeight = Height;

  // Device pixel k of n shows the picture pixel under its centre.
  function pixelMap(n, size) {
    const of = new Int32Array(n);
    const first = new Int32Array(size + 1).fill(n);
    for (let k = n - 1; k >= 0; --k) {
      of[k] = Math.min(size - 1, Math.floor((k + 0.5) * size / n));
      first[of[k]] = k;
    }
    return [of, first];
  }

  // Draws the picture's area [left, right) x [top, bottom) onto the canvas.
  function drawArea(left, top, right, bottom) {
    if (smooth) {
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = 'high';
      context.drawImage(pictureCanvasNow(), 0, 0, boardWidth, boardHeight);
      return;
    }
    const width = right - left;
    const height = bottom - top;
    if (wholeFactor === 1) {
      context.putImageData(picture, 0, 0, left, top, width, height);
      return;
    }
    if (wholeFactor > 1) {
      context.imageSmoothingEnabled = false;
      context.drawImage(pictureCanvasNow(), left, top, width, height, left * wholeFactor, top * wholeFactor,
                        width * wholeFactor, height * wholeFactor);
      return;
    }
    const x0 = firstColumn[left];
    const x1 = firstColumn[right];
    const y0 = firstRow[top];
    const y1 = firstRow[bottom];
    if (x1 <= x0 || y1 <= y0) return;
    const area = context.createImageData(x1 - x0, y1 - y0);
    const pixels = new Uint32Array(area.data.buffer);
    const span = x1 - x0;
    for (let y = y0; y < y1; ++y) {
      const at = (y - y0) * span;
      if (y > y0 && rowOf[y] === rowOf[y - 1]) {  // the same picture row again
        pixels.copyWithin(at, at - span, at);
        continue;
      }
      // Each run of one colour in the picture's row fills the device columns
      // that show it: a few fills a row, as the board is mostly black.
      const row = rowOf[y] * Width;
      for (let run = left; run < right;) {
        const colour = picturePixels[row + run];
        let end = run + 1;
        while (end < right && picturePixels[row + end] === colour) ++end;
        pixels.fill(colour, at + firstColumn[run] - x0, at + firstColumn[end] - x0);
        run = end;
      }
    }
    context.putImageData(area, x0, y0);
  }

  return {
    // The picture as the game drew it, as a canvas (for the page's marker).
    get pictureCanvas() { return pictureCanvasNow(); },
    // Settled once the game's first picture is on the board.
    firstPicture,

    // Takes the canvas's 2D context; false when the page has none. The
    // canvas shows black until the game's first picture comes (an opaque
    // context starts black, and so does every resized buffer), which comes
    // whole.
    open() {
      canvas = document.getElementById('canvas');
      context = canvas ? canvas.getContext('2d', {alpha: false}) : null;
      return context !== null;
    },

    // Shows the board at this many device pixels, in a drawing buffer of
    // the canvas's box, and redraws it: nearest neighbour from 1x up, smooth
    // below.
    resize(width, height, bufferWidth, bufferHeight) {
      if (!canvas) canvas = document.getElementById('canvas');
      canvas.width = bufferWidth;
      canvas.height = bufferHeight;
      boardWidth = width;
      boardHeight = height;
      smooth = width < Width || height < Height;
      wholeFactor = width % Width === 0 && width / Width === height / Height ? width / Width : 0;
      [columnOf, firstColumn] = pixelMap(width, Width);
      [rowOf, firstRow] = pixelMap(height, Height);
      if (context) this.drawAll();
    },

    // The board's box on the page, in CSS pixels: [left, top, width, height].
    box() {
      const box = canvas.getBoundingClientRect();
      return [box.left, box.top, box.width * boardWidth / canvas.width, box.height * boardHeight / canvas.height];
    },

    drawAll() {
      if (context && columnOf && picturePixels) drawArea(0, 0, Width, Height);
    },

    // Shows an area of the game's picture: bytes, RGBA, the whole picture,
    // which stays where the game keeps it and as it is until the next put.
    put(bytes, left, top, width, height) {
      if (picture.data.buffer !== bytes.buffer || picture.data.byteOffset !== bytes.byteOffset) {
        picture = new ImageData(new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, Width * Height * 4),
                                Width, Height);
        picturePixels = new Uint32Array(bytes.buffer, bytes.byteOffset, Width * Height);
      }
      canvasBehind = canvasBehind ? [Math.min(canvasBehind[0], left), Math.min(canvasBehind[1], top),
                                     Math.max(canvasBehind[2], left + width), Math.max(canvasBehind[3], top + height)]
                                  : [left, top, left + width, top + height];
      if (columnOf) drawArea(left, top, left + width, top + height);
      if (!shown) {
        shown = true;
        // For measuring how long a load takes to show the board.
        performance.mark('first picture');
        pictureShown();
      }
    },

    // Whether the picture pixel (x, y) is lit, as the board shows it; none
    // is before the first picture.
    lit(x, y) {
      return picturePixels !== null && (picturePixels[y * Width + x] & 0xFFFFFF) !== 0;
    },

    // The picture pixel shown under a point of the page (CSS pixels), or
    // where it would be, outside the board.
    pointAt(clientX, clientY) {
      const [left, top, width, height] = this.box();
      const x = (clientX - left) / width;
      const y = (clientY - top) / height;
      if (smooth || !columnOf || x < 0 || x >= 1 || y < 0 || y >= 1) {
        return [Math.floor(x * Width), Math.floor(y * Height)];
      }
      return [columnOf[Math.floor(x * boardWidth)], rowOf[Math.floor(y * boardHeight)]];
    },
  };
})();
