"""The page by keyboard: Esc read a turn later however long after the
picture it was typed, the focus moved by Tab through every control, each
with its ring, and a whole game played from the board's grid. Keys come
from each client's protocol into the browser's input pipeline (see
web_game_test.py), not from a keyboard through the system."""

import time

from game_page import ESCAPED, Game, TestFailure, check, has_cross, has_nought

# (key, code, Windows key code, text) of the keys typed here.
KEYS = {
    "Tab": ("Tab", "Tab", 9, None),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Space": (" ", "Space", 32, " "),
    "Escape": ("Escape", "Escape", 27, None),
    "x": ("x", "KeyX", 88, "x"),
    "Home": ("Home", "Home", 36, None),
    "End": ("End", "End", 35, None),
    "PageUp": ("PageUp", "PageUp", 33, None),
    "PageDown": ("PageDown", "PageDown", 34, None),
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, None),
    "ArrowUp": ("ArrowUp", "ArrowUp", 38, None),
    "ArrowRight": ("ArrowRight", "ArrowRight", 39, None),
    "ArrowDown": ("ArrowDown", "ArrowDown", 40, None),
}
COLUMNS = "ABCDEFGHIJKLMNOPQRST"
# Cells with odd column and odd row: no two touch, so the person's crosses
# never make five.
APART = [(i, j) for j in range(1, 21, 2) for i in range(1, 21, 2)]


def press(game, name, shift=False):
    key, code, key_code, text = KEYS[name]
    game.page.key(key, code, key_code, text=text, shift=shift)


def cell_name(i, j):
    return f"{COLUMNS[i - 1]}{j}"


def noughts(picture):
    return sum(has_nought(picture, i, j) for i in range(1, 21) for j in range(1, 21))


def move_and_answer_shown(game):
    """Clicks an empty cell and waits until the board shows the computer's
    answer; False when none showed (its mark fell on one of its own)."""
    before = noughts(game.picture())
    game.mark_any(APART)
    try:
        game.wait_for_picture(lambda p: noughts(p) > before, "the computer's answer", timeout=2)
    except TestFailure:
        return False
    return True


def test_escape_a_turn_later(browser, site, pictures):
    # Esc typed while a turn waits for its press is read at the next turn's
    # start however long after the turn's picture it came: two more moves,
    # then the line. Typed, and by the page's Esc button; timed from the
    # picture of the fifth move's answer as the canvas shows it.
    for typed_after, how in [(0.2, "key"), (1.5, "key"), (0.2, "button"), (1.5, "button")]:
        for attempt in range(3):
            game = Game(browser, site)
            try:
                game.first_picture_shown(pictures.first)
                for _ in range(4):
                    game.mark_any(APART)
                if not move_and_answer_shown(game):
                    continue  # no answer to be seen: another game
                time.sleep(typed_after)
                if how == "key":
                    game.escape()
                else:
                    game.page.evaluate("document.getElementById('key-esc').click()")
                for move in (6, 7):
                    check(game.output() == "",
                          f"Esc ({how}) {typed_after} s after move 5's picture: the game ended before move {move}")
                    game.mark_any(APART)
                game.check_result("0 VOITTI!\n", ESCAPED)
                break
            finally:
                game.close()
        else:
            raise TestFailure("three games in a row without a visible answer to move 5")


# The focused element: its id, or its role and cell; and its focus ring as
# drawn: style, width in CSS pixels and colour.
FOCUSED = """(() => {
    const e = document.activeElement;
    const style = getComputedStyle(e);
    return {id: e.id || (e.dataset.cell ? 'cell ' + e.dataset.cell : e.tagName), style: style.outlineStyle,
            width: parseFloat(style.outlineWidth), colour: style.outlineColor};
  })()"""


def luminance(colour):
    channels = [float(c) / 255 for c in colour[colour.index("(") + 1:colour.index(")")].split(",")[:3]]
    linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def check_ring(focused):
    """A ring of at least 2 CSS pixels at 3 : 1 against the page's black."""
    contrast = (luminance(focused["colour"]) + 0.05) / 0.05
    check(focused["style"] not in ("none", "hidden") and focused["width"] >= 2 and contrast >= 3,
          f"{focused['id']} shows no clear focus ring: {focused}")


def test_keyboard_alone(browser, site, pictures):
    game = Game(browser, site)
    try:
        game.first_picture_shown(pictures.first)
        page = game.page
        # The board has the focus from the start; Tab leads through every
        # control, in order, and Shift+Tab back.
        order = ["canvas", "cell 10 10", "key-esc", "key-enter"]
        if page.evaluate("!document.getElementById('full-screen').hidden"):
            order.append("full-screen")
        seen = []
        for n in range(len(order)):
            if n:
                press(game, "Tab")
            focused = page.evaluate(FOCUSED)
            if page.shows_focus:
                check_ring(focused)
            seen.append(focused["id"])
        check(seen == order, f"Tab went through {seen}, not {order}")
        for expected in reversed(order[1:-1]):  # back to the board's cells
            press(game, "Tab", shift=True)
            check(page.evaluate(FOCUSED)["id"] == expected,
                  f"Shift+Tab gave {page.evaluate(FOCUSED)['id']}, not {expected}")
        # The grid's keys move the chosen cell and are never typed to the
        # game: J10, Home to A10, 4 right to E10, PgUp to E5.
        for name in ["Home", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "PageUp"]:
            press(game, name)
        check(page.evaluate(FOCUSED)["id"] == "cell 5 5", f"the keys chose {page.evaluate(FOCUSED)['id']}, not E5")
        press(game, "Enter")
        game.wait_for_cross(5, 5)
        # The computer's first mark, J10: taken as a click there would be,
        # that is not at all.
        for name in ["ArrowDown"] * 5 + ["ArrowRight"] * 5:
            press(game, name)
        before = game.picture()
        press(game, "Space")
        time.sleep(0.3)
        check(game.picture() == before, "Space on the computer's mark changed the board")
        # Esc by the focused Esc button, Enter on it; then two moves from
        # the grid, and the line: End, PgDn and the arrows reach the far
        # cells.
        press(game, "Tab")
        check(page.evaluate(FOCUSED)["id"] == "key-esc", "Tab from the grid did not reach the Esc button")
        press(game, "Enter")
        press(game, "Tab", shift=True)
        for moves, keys, onward in [(1, ["End"], "ArrowUp"), (2, ["PageDown", "PageDown"], "ArrowLeft")]:
            check(game.output() == "", f"the game ended before the grid's move {moves}")
            for name in keys:
                press(game, name)
            picture = game.picture()
            while True:  # on, past the computer's marks
                i, j = map(int, page.evaluate(FOCUSED)["id"].split()[1:])
                if not has_cross(picture, i, j) and not has_nought(picture, i, j):
                    break
                press(game, onward)
            press(game, "Enter")
            game.wait_for_cross(i, j)
        game.check_result("0 VOITTI!\n", ESCAPED)
        # The final key, from the Key button.
        while page.evaluate(FOCUSED)["id"] != "key-enter":
            press(game, "Tab")
        game.check_closed(ESCAPED, lambda: press(game, "Enter"))
        check(not page.errors(), f"errors reported by the page: {page.errors()}")
    finally:
        game.close()


def test_tab_then_escape(browser, site, pictures):
    # Tab moves the focus and is no key of the game's, and Esc on the
    # board's cells is: typed after a Tab, it still ends the game after two
    # moves.
    game = Game(browser, site)
    try:
        game.first_picture_shown(pictures.first)
        press(game, "Tab")
        check(game.page.evaluate(FOCUSED)["id"] == "cell 10 10", "Tab did not lead to the board's cells")
        game.escape()
        game.mark_any(APART)
        time.sleep(0.2)
        check(game.output() == "", f"output after one move: {game.output()!r}")
        game.mark_any(APART)
        game.check_result("0 VOITTI!\n", ESCAPED)
    finally:
        game.close()
