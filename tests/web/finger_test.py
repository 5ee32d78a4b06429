"""A finger on a phone held sideways, and the mouse beside it, in headless
Chromium: touch events sent through Input.dispatchTouchEvent to an emulated
phone screen, on a machine with no touch screen."""

import base64
import time

from game_page import CELL_HEIGHT, CELL_WIDTH, WIDTH, Game, TestFailure, check, check_exact_cross, has_cross, still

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
    shows the inside of the cell as the picture has it, enlarged."""
    shown = game.page.evaluate(MAGNIFIER)
    check(not shown["hidden"] and shown["cell"] == f"{i} {j}",
          f"the marker shows {'nothing' if shown['hidden'] else shown['cell']}, not the cell ({i}, {j})")
    left, top, width, height = shown["box"]
    x, y = finger_at
    nearest_x, nearest_y = min(max(x, left), left + width), min(max(y, top), top + height)
    check(((nearest_x - x) ** 2 + (nearest_y - y) ** 2) ** 0.5 >= 30,
          f"the marker at {shown['box']} lies under the fingertip at {finger_at}")
    rgba = base64.b64decode(shown["rgba"])
    cell_left, cell_top = (i - 1) * CELL_WIDTH, (j - 1) * CELL_HEIGHT
    for py in range(1, CELL_HEIGHT):
        for px in range(1, CELL_WIDTH):
            k = 3 * ((cell_top + py) * WIDTH + cell_left + px)
            m = 4 * ((CELL_HEIGHT + py) * ZOOM * shown["width"] + (CELL_WIDTH + px) * ZOOM)
            if rgba[m:m + 3] != picture[k:k + 3]:
                raise TestFailure(f"the marker shows pixel ({px}, {py}) of cell ({i}, {j}) as #{rgba[m:m + 3].hex()},"
                                  f" the picture as #{picture[k:k + 3].hex()}")


def marker_hidden(game):
    return game.page.evaluate("document.getElementById('magnifier').hidden")


def test_finger_takes_the_cell_where_it_lifts(browser, site, pictures):
    game = Game(browser, site, screen=PHONE_SIDEWAYS)
    try:
        picture = game.first_picture_shown(pictures.first)
        check(marker_hidden(game), "a marker is shown before any finger")
        # Down on one cell, slid to another, lifted there: the second, exactly.
        first, second = game.cell_point(3, 5), game.cell_point(6, 5)
        game.page.touch_down(0, *first)
        magnifier_shows(game, picture, first, 3, 5)
        game.page.touch_move(0, *game.cell_point(5, 5))
        game.page.touch_move(0, *second)
        magnifier_shows(game, picture, second, 6, 5)
        check(still(game, pictures.first, 0.2), "a finger that is still down took a cell")
        game.page.touch_up(0)
        picture = game.wait_for_cross(6, 5)
        check_exact_cross(picture, pictures, 6, 5)
        check(not has_cross(picture, 3, 5), "the cell where the finger landed was taken too")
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
        # A second finger changes nothing: its moves and its lift take no cell,
        # and the first finger's lift still takes its own. (Empty cells: the
        # computer's answers may have taken any.)
        i, j = game.empty_cell([(9, 3), (9, 1), (7, 1)], before)
        first, second = game.cell_point(i, j), game.cell_point(12, 7)
        game.page.touch_down(0, *first)
        game.page.touch_down(1, *second)
        game.page.touch_move(1, *game.cell_point(13, 7))
        magnifier_shows(game, before, first, i, j)
        game.page.touch_up(1)
        check(still(game, before), "a second finger's lift took a cell")
        magnifier_shows(game, before, first, i, j)
        game.page.touch_up(0)
        picture = game.wait_for_cross(i, j)
        check(not has_cross(picture, 12, 7) and not has_cross(picture, 13, 7), "the second finger took a cell")
        # The first finger lifted before the second: the second takes nothing.
        i, j = game.empty_cell([(15, 3), (17, 3), (19, 3)], picture)
        game.page.touch_down(0, *game.cell_point(i, j))
        game.page.touch_down(1, *game.cell_point(15, 9))
        game.page.touch_up(0)
        picture = game.wait_for_cross(i, j)
        game.page.touch_up(1)
        check(still(game, picture), "the second finger's lift, after the first's, took a cell")
    finally:
        game.close()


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


TESTS = [test_finger_takes_the_cell_where_it_lifts, test_mouse_takes_its_cell_where_pressed]
