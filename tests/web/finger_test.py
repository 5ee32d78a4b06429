"""A finger on a phone held sideways, and the mouse beside it: touch events
sent to an emulated phone screen, on a machine with no touch screen, through
Chromium's Input.dispatchTouchEvent or Firefox's input.performActions."""

import base64
import time

import pytest

from screens_test import LAYOUT
from game_page import CELL_HEIGHT, CELL_WIDTH, HEIGHT, WIDTH, Game, TestFailure, check, check_exact_cross, has_cross, still

PHONE_SIDEWAYS = (844, 390, 3, True)
ZOOM = 4  # picture pixels to the magnifier's buffer pixels (finger.js)

MAGNIFIER = """(() => {
    const m = document.getElementById('magnifier');
    const b = m.getBoundingClientRect();
    const data = m.getContext('2d').getImageData(0, 0, m.width, m.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return {hidden: m.hidden, cell: m.dataset.cell || null, box: [b.left, b.top, b.width, b.height],
            width: m.width, rgba: btoa(text)};
  })()"""


def magnifier_shows(game, picture, finger_at, i, j):
    """The magnifier is shown away from the fingertip, names the cell, and
    shows the cell with its neighbours as the board shows them (picture:
    read from the canvas), enlarged, under its outline of the cell."""
    shown = game.page.evaluate(MAGNIFIER)
    check(not shown["hidden"] and shown["cell"] == f"{i} {j}",
          f"the marker shows {'nothing' if shown['hidden'] else shown['cell']}, not the cell ({i}, {j})")
    left, top, width, height = shown["box"]
    x, y = finger_at
    nearest_x, nearest_y = min(max(x, left), left + width), min(max(y, top), top + height)
    check(((nearest_x - x) ** 2 + (nearest_y - y) ** 2) ** 0.5 >= 30,
          f"the marker at {shown['box']} lies under the fingertip at {finger_at}")
    rgba = base64.b64decode(shown["rgba"])
    buffer_height = len(rgba) // (4 * shown["width"])
    # The outline: a ring ZOOM wide around the cell's frame (finger.js).
    ring_left, ring_top = CELL_WIDTH * ZOOM - ZOOM, CELL_HEIGHT * ZOOM - ZOOM
    ring_right, ring_bottom = ring_left + (CELL_WIDTH + 2) * ZOOM, ring_top + (CELL_HEIGHT + 2) * ZOOM

    def on_ring(mx, my):
        outside_inner = not (ring_left + ZOOM <= mx < ring_right - ZOOM and ring_top + ZOOM <= my < ring_bottom - ZOOM)
        return ring_left <= mx < ring_right and ring_top <= my < ring_bottom and outside_inner

    area_left, area_top = (i - 2) * CELL_WIDTH, (j - 2) * CELL_HEIGHT
    for py in range(3 * CELL_HEIGHT + 1):
        for px in range(3 * CELL_WIDTH + 1):
            x, y = area_left + px, area_top + py
            mx, my = px * ZOOM + ZOOM // 2, py * ZOOM + ZOOM // 2
            if not (0 <= x < WIDTH and 0 <= y < HEIGHT) or mx >= shown["width"] or my >= buffer_height \
                    or on_ring(mx, my):
                continue
            k, m = 3 * (y * WIDTH + x), 4 * (my * shown["width"] + mx)
            if rgba[m:m + 3] != picture[k:k + 3]:
                raise TestFailure(f"around cell ({i}, {j}) the marker shows picture pixel ({x}, {y}) as"
                                  f" #{rgba[m:m + 3].hex()}, the board as #{picture[k:k + 3].hex()}")


def marker_hidden(game):
    return game.page.evaluate("document.getElementById('magnifier').hidden")


@pytest.mark.needs("touch", "emulated_screen")
def test_finger_takes_the_cell_where_it_lifts(browser, site, pictures):
    game = Game(browser, site, screen=PHONE_SIDEWAYS)
    try:
        picture = game.first_picture_shown(pictures.first)
        check(marker_hidden(game), "a marker is shown before any finger")
        # Down beside the computer's first mark, slid to another cell, lifted
        # there: the second, exactly. The magnifier shows the mark beside the
        # first.
        first, second = game.cell_point(11, 10), game.cell_point(6, 5)
        game.page.touch_down(0, *first)
        magnifier_shows(game, picture, first, 11, 10)
        game.page.touch_move(0, *game.cell_point(8, 7))
        game.page.touch_move(0, *second)
        magnifier_shows(game, picture, second, 6, 5)
        check(still(game, pictures.first, 0.2), "a finger that is still down took a cell")
        game.page.touch_up(0)
        picture = game.wait_for_cross(6, 5)
        check_exact_cross(picture, pictures, 6, 5)
        check(not has_cross(picture, 11, 10), "the cell where the finger landed was taken too")
        game.page.wait_for("document.getElementById('magnifier').hidden", timeout=2)
        # Slid off the board and lifted: nothing.
        before = game.picture()
        left, top, _, _ = game.board_box()
        game.page.touch_down(0, *game.cell_point(1, 8))
        magnifier_shows(game, before, game.cell_point(1, 8), 1, 8)
        game.page.touch_move(0, left - 20, top + 100)
        check(marker_hidden(game), "the marker stays shown off the board")
        game.page.touch_up(0)
        check(still(game, before), "a finger lifted off the board took a cell")
        # And the next finger alone takes its cell again.
        i, j = game.empty_cell([(9, 3), (9, 1), (7, 1)], before)
        game.page.tap(*game.cell_point(i, j))
        game.wait_for_cross(i, j)
    finally:
        game.close()


# A finger whose end never came, as the page would see it from a browser
# that lost it: a touch start on the board and nothing after it. Made in the
# page itself, as the protocols always end the touches they start.
LOST_FINGER = """(() => {
    const canvas = document.getElementById('canvas');
    const touch = {identifier: 1000, clientX: %f, clientY: %f, target: canvas};
    const event = new Event('touchstart', {bubbles: true, cancelable: true});
    for (const name of ['touches', 'targetTouches', 'changedTouches'])
      Object.defineProperty(event, name, {value: [touch]});
    canvas.dispatchEvent(event);
  })()"""


@pytest.mark.needs("touch", "emulated_screen")
def test_more_fingers_take_nothing(browser, site, pictures):
    # Once a second finger lands, the gesture takes nothing, whichever
    # finger lifts first: a pinch, or a palm or thumb beside the finger.
    game = Game(browser, site, screen=PHONE_SIDEWAYS)
    try:
        picture = game.first_picture_shown(pictures.first)
        gestures = [
            ("a pinch", [("down", 0, (5, 12)), ("down", 1, (7, 12)), ("move", 0, (4, 12)), ("move", 1, (9, 12)),
                         ("up", 0), ("up", 1)]),
            ("a second finger lifted first", [("down", 0, (5, 14)), ("down", 1, (12, 7)), ("move", 1, (13, 7)),
                                              ("up", 1), ("up", 0)]),
            ("a first finger lifted first", [("down", 0, (15, 3)), ("down", 1, (15, 9)), ("up", 0), ("up", 1)]),
        ]
        for name, steps in gestures:
            for step in steps:
                if step[0] == "down":
                    game.page.touch_down(step[1], *game.cell_point(*step[2]))
                elif step[0] == "move":
                    game.page.touch_move(step[1], *game.cell_point(*step[2]))
                else:
                    game.page.touch_up(step[1])
            check(still(game, picture), f"{name} on the board took a cell")
            check(marker_hidden(game), f"the marker stays shown after {name}")
        # A finger whose end was lost holds up nothing: the next tap takes its
        # cell.
        game.page.evaluate(LOST_FINGER % game.cell_point(3, 3))
        check(not marker_hidden(game), "the lost finger showed no marker")
        i, j = game.empty_cell([(17, 16), (17, 14), (15, 16)], picture)
        game.page.tap(*game.cell_point(i, j))
        check_exact_cross(game.wait_for_cross(i, j), pictures, i, j, "a tap after a lost finger: ")
    finally:
        game.close()


PHONE_UPRIGHT = (390, 844, 3, True)


@pytest.mark.needs("touch", "emulated_screen")
def test_finger_at_the_board_edges(browser, site, pictures):
    # The first picture pixel beside the board names no cell: a finger slid
    # onto the board's right edge shows no magnifier, and lifted there takes
    # nothing. Sideways the board's edge falls on a whole CSS pixel, so the
    # point is exactly there.
    game = Game(browser, site, screen=PHONE_SIDEWAYS)
    try:
        picture = game.first_picture_shown(pictures.first)
        left, top, width, height = game.board_box()
        check(width == int(width), f"the board is {width} CSS pixels wide, its edge not on a whole one")
        x, y = game.cell_point(20, 10)
        game.page.touch_down(0, x, y)
        magnifier_shows(game, picture, (x, y), 20, 10)
        game.page.touch_move(0, left + width, y)
        shown = game.page.evaluate(MAGNIFIER)
        check(shown["hidden"], f"at the board's right edge the marker shows the cell {shown['cell']!r}")
        game.page.touch_up(0)
        check(still(game, picture), "a finger lifted at the board's right edge took a cell")
    finally:
        game.close()
    # Upright the canvas's box is a little taller than the board, its last
    # device pixels black: a tap there is beside the board and takes nothing.
    game = Game(browser, site, screen=PHONE_UPRIGHT)
    try:
        picture = game.first_picture_shown(pictures.first)
        layout = game.page.evaluate(LAYOUT)
        ratio = layout["ratio"]
        board_rows = round(layout["board"][3] * ratio)
        check(layout["buffer"][1] - board_rows >= 1, f"no spare device rows under the board: {layout}")
        x, _ = game.cell_point(5, 20)
        game.page.tap(x, layout["canvas"][1] + (board_rows + 0.5) / ratio)
        check(still(game, picture), "a tap under the board, on the canvas's spare rows, took a cell")
    finally:
        game.close()


@pytest.mark.needs("emulated_screen")
def test_mouse_takes_its_cell_where_pressed(browser, site, pictures):
    # On the same phone screen, the mouse is unchanged: a press takes the cell
    # where it is pressed, wherever it is released, and shows no marker.
    game = Game(browser, site, screen=PHONE_SIDEWAYS)
    try:
        game.first_picture_shown(pictures.first)
        pressed, released = game.cell_point(4, 12), game.cell_point(7, 12)
        game.page.mouse("move", *pressed, 0)
        game.page.mouse("press", *pressed, 1)
        time.sleep(0.1)
        game.page.mouse("move", *released, 1)
        check(marker_hidden(game), "the mouse shows the finger's marker")
        game.page.mouse("release", *released, 0)
        picture = game.wait_for_cross(4, 12)
        check_exact_cross(picture, pictures, 4, 12)
        check(not has_cross(picture, 7, 12), "the cell where the mouse was released was taken")
    finally:
        game.close()
