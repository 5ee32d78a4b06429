"""The board at the sizes where most players are, on emulated screens
(Chromium's Emulation.setDeviceMetricsOverride, and BiDi's
browsingContext.setViewport in Firefox): a device's size and its device
pixels per CSS pixel, as a real phone, tablet or laptop has them, but no
real display; the screenshot is the page as Chromium's compositor draws it.
"""

import io
import time

import pytest
from PIL import Image

from game_page import (ESCAPED, BOARD_BOX, CELL_HEIGHT, CELL_WIDTH, HEIGHT, WIDTH, Game, TestFailure, cell_pixels, check, check_exact_cross,
                       has_cross, picture_difference)

# name, CSS width and height, device pixels per CSS pixel, a mobile device,
# where the panel goes, and the goal: a test of the board's CSS box.
SCREENS = [
    ("phone upright", 390, 844, 3, True, "under",
     "at least 90 % of the width", lambda box, w, h: box[2] >= 0.9 * w),
    ("phone 412 wide", 412, 915, 2.625, True, "under",
     "at least 90 % of the width", lambda box, w, h: box[2] >= 0.9 * w),
    ("phone sideways", 844, 390, 3, True, "beside",
     "at least 80 % of the height", lambda box, w, h: box[3] >= 0.8 * h),
    ("laptop at 150 %", 1280, 720, 1.5, False, "beside",
     "at least 640 CSS pixels wide", lambda box, w, h: box[2] >= 640),
    ("laptop at 125 %", 1536, 864, 1.25, False, "beside",
     "at least 640 CSS pixels wide", lambda box, w, h: box[2] >= 640),
    ("tablet", 820, 1180, 2, True, "under",
     "at least 75 % of the width", lambda box, w, h: box[2] >= 0.75 * w),
    ("desktop at 100 %", 1366, 768, 1, False, "beside",
     "a whole factor", lambda box, w, h: box[2] % WIDTH == 0 and box[2] / WIDTH == box[3] / HEIGHT),
]

LAYOUT = """(() => {
    const box = (id) => { const b = document.getElementById(id).getBoundingClientRect();
                          return [b.left, b.top, b.width, b.height]; };
    return {board: %s, canvas: box('canvas'), panel: box('panel'),
            buffer: [canvas.width, canvas.height], view: [innerWidth, innerHeight], ratio: devicePixelRatio};
  })()""" % BOARD_BOX

def overlap(a0, a1, b0, b1):
    return min(a1, b1) - max(a0, b0) > 0


def check_arrangement(name, layout, where):
    """The board and the panel wholly in the window, the panel beside or
    under the board, the two centred together, and the board's corner on a
    device pixel."""
    bl, bt, bw, bh = layout["canvas"]
    pl, pt, pw, ph = layout["panel"]
    vw, vh = layout["view"]
    ratio = layout["ratio"]
    check(all(abs(v * ratio - round(v * ratio)) < 0.01 for v in (bl, bt)),
          f"{name}: the board's corner ({bl}, {bt}) falls between device pixels at {ratio} each")
    # Centred to within the few CSS pixels that keep the corner on a device
    # pixel (8 at most, at 2.625 device pixels each).
    right = vw - (pl + pw if where == "beside" else bl + bw)
    bottom = vh - (bt + bh if where == "beside" else pt + ph)
    check(abs(bl - right) <= 16 and abs(bt - bottom) <= 16,
          f"{name}: board and panel are not centred: {bl} left, {right} right, {bt} above, {bottom} below")
    check(bl >= 0 and bt >= 0 and bl + bw <= vw + 0.01 and bt + bh <= vh + 0.01,
          f"{name}: the board {layout['board']} is not wholly in the window {vw} x {vh}")
    check(pl >= -0.01 and pt >= -0.01 and pl + pw <= vw + 0.01 and pt + ph <= vh + 0.01,
          f"{name}: the panel {layout['panel']} is not wholly in the window {vw} x {vh}")
    if where == "beside":
        check(pl >= bl + bw - 0.01 and overlap(pt, pt + ph, bt, bt + bh),
              f"{name}: the panel {layout['panel']} is not beside the board {layout['board']}")
    else:
        check(pt >= bt + bh - 0.01 and overlap(pl, pl + pw, bl, bl + bw),
              f"{name}: the panel {layout['panel']} is not under the board {layout['board']}")


def check_shown_board(game, name, layout, picture, results):
    """The canvas as the compositor shows it, read back at device resolution:
    its drawing buffer is as large as its box, every device pixel of it is
    pure black or pure white, and the device pixel under each picture
    pixel's centre shows that pixel."""
    ratio = layout["ratio"]
    width, height = layout["buffer"]
    check(abs(layout["canvas"][2] * ratio - width) < 0.01 and abs(layout["canvas"][3] * ratio - height) < 0.01,
          f"{name}: a drawing buffer of {width} x {height} for a box of {layout['canvas'][2:]} CSS pixels"
          f" at {ratio} device pixels each")
    shot = Image.open(io.BytesIO(game.page.screenshot(*layout["canvas"]))).convert("RGB")
    check(shot.size == (width, height),
          f"{name}: a screenshot of {shot.size} device pixels for a buffer of {width} x {height}")
    path = f"{results}/{name.replace(' ', '_')}.shown.png"
    colours = {colour for _, colour in shot.getcolors(maxcolors=1 << 24)}
    if not colours <= {(0, 0, 0), (255, 255, 255)}:
        shot.save(path)
        raise TestFailure(f"{name}: the board shows colours other than black and white:"
                          f" {sorted(colours - {(0, 0, 0), (255, 255, 255)})[:5]}; picture: {path}")
    board_width, board_height = round(layout["board"][2] * ratio), round(layout["board"][3] * ratio)
    # Pillow's nearest neighbour takes the pixel under each one's centre.
    sampled = shot.crop((0, 0, board_width, board_height)).resize((WIDTH, HEIGHT), Image.NEAREST).tobytes()
    if sampled != picture:
        wrong = [(k % WIDTH, k // WIDTH) for k in range(WIDTH * HEIGHT)
                 if sampled[3 * k:3 * k + 3] != picture[3 * k:3 * k + 3]]
        shot.save(path)
        raise TestFailure(f"{name}: {len(wrong)} picture pixels not shown at their centre, first {wrong[:5]};"
                          f" picture: {path}")


@pytest.mark.needs("emulated_screen", "screenshot")
def test_board_fills_each_screen(browser, site, pictures):
    for n, (name, width, height, ratio, mobile, where, goal, meets) in enumerate(SCREENS):
        game = Game(browser, site, screen=(width, height, ratio, mobile))
        try:
            picture = game.first_picture_shown(pictures.first)
            layout = game.page.evaluate(LAYOUT)
            check(layout["view"] == [width, height] and layout["ratio"] == ratio,
                  f"{name}: the page sees {layout['view']} at {layout['ratio']}")
            check(meets(layout["board"], width, height),
                  f"{name}: the board's box {layout['board']} is not {goal}")
            check_arrangement(name, layout, where)
            check_shown_board(game, name, layout, picture, pictures.results)
            # A click just inside a cell's top-left corner, and one just inside
            # another's bottom-right corner, as the board shows them; on empty
            # cells, as the computer's answers may have taken any.
            for row, dx, dy in [(3, 1.5, 1.5), (18, CELL_WIDTH - 1.5, CELL_HEIGHT - 1.5)]:
                before = game.picture()
                i, j = game.empty_cell([(i, row) for i in range(1 + n, 21, 5)], before)
                game.page.click(*game.cell_point(i, j, dx, dy))
                after = game.wait_for_cross(i, j)
                check_exact_cross(after, pictures, i, j, f"{name}: ")
                others = [(a, b) for a in range(1, 21) for b in range(1, 21)
                          if (a, b) != (i, j) and has_cross(after, a, b) != has_cross(before, a, b)]
                check(not others, f"{name}: a click in ({i}, {j}) also marked {others}")
        finally:
            game.close()


@pytest.mark.needs("emulated_screen", "window_size")  # sizes worked out for a window
def test_window_resized(browser, site, pictures):
    # A desktop window resized, and its device pixel ratio changed as a zoom
    # or a move to another screen does: the page follows each.
    # (window width, height, device pixel ratio, where the panel goes, the
    # board's factor: whole, or "fill" for a non-whole one, or "down" below 1x)
    # A tall window where both places leave the board the same: under it.
    sizes = [(1400, 1200, 1, "under", 2), (800, 700, 1, "beside", 1), (2000, 1650, 1, "under", 3),
             (480, 460, 1, "under", "down"), (1000, 1400, 1, "under", 1), (800, 700, 2, "beside", 2),
             (900, 900, 2, "under", "fill"), (1000, 700, 2, "beside", "fill")]
    game = Game(browser, site)
    try:
        # The board as shown before each resize, and after it the same, redrawn
        # whole; below 1x, where lines blur, only lit at each grid crossing.
        picture = game.first_picture_shown(pictures.first)
        taken_below_1x = None
        for n, (width, height, device_ratio, where, factor) in enumerate(sizes):
            if device_ratio != 1:
                game.page.emulate_screen(0, 0, device_ratio, False)
            game.page.resize_window(width, height)
            game.page.wait_for(f"innerWidth <= {width} && innerWidth > {width} - 20")
            time.sleep(0.1)
            layout = game.page.evaluate(LAYOUT)
            name = f"window {width} x {height} at {device_ratio}"
            check(layout["ratio"] == device_ratio, f"{name}: device pixel ratio {layout['ratio']}")
            buffer_width, buffer_height = (round(size * device_ratio) for size in layout["board"][2:])
            if factor == "down":
                check(buffer_width < WIDTH, f"{name}: a board of {buffer_width} device pixels, not scaled down")
            elif factor == "fill":
                check(buffer_width % WIDTH != 0 and buffer_width > WIDTH * 2,
                      f"{name}: a board of {buffer_width} device pixels, not filling its room ({layout})")
            else:
                check([buffer_width, buffer_height] == [WIDTH * factor, HEIGHT * factor],
                      f"{name}: a board of {buffer_width} x {buffer_height} device pixels, not {factor}x ({layout})")
            check_arrangement(name, layout, where)
            shown = game.picture()
            if factor == "down":
                dark = [(x, y) for x in range(0, WIDTH, CELL_WIDTH) for y in range(0, HEIGHT, CELL_HEIGHT)
                        if shown[3 * (y * WIDTH + x):3 * (y * WIDTH + x) + 3] == b"\0\0\0"]
                check(not dark, f"{name}: the board is not redrawn: its grid is dark at {dark[:5]}")
            else:
                if taken_below_1x:  # the cross taken below 1x, now shown exactly
                    check_exact_cross(shown, pictures, *taken_below_1x, f"{name}: ")
                else:
                    difference = picture_difference(shown, picture, pictures.results, f"resized_{n}")
                    check(difference is None, f"{name}: the board is not shown as before the resize: {difference}")
                taken_below_1x = None
            # A click still lands on its cell: an empty one, as the computer's
            # answers may have taken any; even columns only, so no five.
            cells = [(i, 15) for i in range(2 + 2 * n, 21, 2)]
            if factor == "down":
                # Below 1x a cross is only a blur: wait for the cell to change.
                i, j = game.empty_cell(cells, picture)
                game.page.click(*game.cell_point(i, j))
                game.wait_for_picture(lambda p: cell_pixels(p, i, j) != cell_pixels(shown, i, j),
                                      f"a change in the clicked cell ({i}, {j}) below 1x")
                taken_below_1x = (i, j)
            else:
                picture = game.mark_any(cells)
    finally:
        game.close()


@pytest.mark.needs("emulated_screen")
def test_narrow_window_zoomed(browser, site, pictures):
    # A window 400 CSS pixels wide (800 at 200 %): the panel beside the
    # board takes a third of the width, which leaves the board more room
    # than the panel under it would.
    game = Game(browser, site, screen=(400, 300, 2, False))
    try:
        game.page.wait_for("document.getElementById('status').textContent === 'Playing.'")  # below 1x: a blur
        layout = game.page.evaluate(LAYOUT)
        check_arrangement("window 400 x 300 at 2", layout, "beside")
        check(layout["board"][2] >= 400 * 2 / 3 - 0.5, f"the board {layout['board']} has less than two thirds of the width")
    finally:
        game.close()


# The panel's box and the room its words take, and the status's box.
PANEL_WORDS = """(() => {
    const panel = document.getElementById('panel');
    const b = panel.getBoundingClientRect();
    const s = document.getElementById('status').getBoundingClientRect();
    return {box: [b.left, b.top, b.width, b.height], client: panel.clientHeight, content: panel.scrollHeight,
            status: [s.left, s.top, s.width, s.height], view: [innerWidth, innerHeight]};
  })()"""


@pytest.mark.needs("emulated_screen")
def test_end_fits_on_phones(browser, site, pictures):
    # While the game waits for the final key, the panel holds its words
    # whole, the result line and the words of the end among them, on screen.
    for name, width, height, ratio, mobile, *_ in [s for s in SCREENS if s[0].startswith("phone")]:
        game = Game(browser, site, screen=(width, height, ratio, mobile))
        try:
            game.first_picture_shown(pictures.first)
            game.end_by_escape()
            game.check_result("0 VOITTI!\n", ESCAPED)
            shown = game.page.evaluate(PANEL_WORDS)
            check(shown["content"] <= shown["client"],
                  f"{name}: the panel's words take {shown['content']} CSS pixels, its box {shown['client']}")
            left, top, w, h = shown["box"]
            check(left >= -0.01 and top >= -0.01 and left + w <= width + 0.01 and top + h <= height + 0.01,
                  f"{name}: the panel {shown['box']} is not wholly on the screen {width} x {height}")
            sl, st, sw, sh = shown["status"]
            check(st >= top - 0.01 and st + sh <= top + h + 0.01,
                  f"{name}: the words of the end {shown['status']} are not whole in the panel {shown['box']}")
        finally:
            game.close()
