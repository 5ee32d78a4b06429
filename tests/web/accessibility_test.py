"""The page for a screen reader, and in another language: the board's cells
and the words said after each turn, read from the accessibility tree that
Chromium gives screen readers (Accessibility.getFullAXTree), not from the
page's own elements; and the page in a Finnish browser and an English one.
No screen reader runs here: what one would say of the live regions is not
heard, only their words read."""

import json

import pytest

from game_page import ESCAPED, Game, TestFailure, check, has_cross, has_nought

COLUMNS = "ABCDEFGHIJKLMNOPQRST"
# The computer's cells come from a generator seeded with the clock's
# milliseconds (GetTickCount): a fixed clock gives the same answers in
# every page.
FIXED_CLOCK = "Date.now = () => %d;"
SEEDS = [20240611, 777, 31337, 4096, 123457]


def name(i, j):
    return f"{COLUMNS[i - 1]}{j}"


def ax_value(node, key):
    return node.get(key, {}).get("value")


def tree_words(nodes):
    """The names of the board's cells, {(i, j): name}, and the words of each
    polite live region, [text], in the page's order."""
    by_id = {node["nodeId"]: node for node in nodes}
    cells = {}
    regions = []

    def text(node):
        if ax_value(node, "role") == "StaticText":
            return ax_value(node, "name") or ""
        return "".join(text(by_id[child]) for child in node.get("childIds", []) if child in by_id)

    for node in nodes:
        role, label = ax_value(node, "role"), ax_value(node, "name") or ""
        if role == "gridcell":
            cell = label.split(",")[0]
            cells[(COLUMNS.index(cell[0]) + 1, int(cell[1:]))] = label
        if any(p["name"] == "live" and ax_value(p, "value") == "polite" for p in node.get("properties", [])):
            regions.append(text(node))
    return cells, regions


def new_noughts(before, after):
    return [(i, j) for i in range(1, 21) for j in range(1, 21)
            if has_nought(after, i, j) and not has_nought(before, i, j)]


def computer_answer(browser, site, pictures, seed):
    """The cell of the computer's first answer under this seed, to a cross
    in A1; None when it changed nothing or fell on A1."""
    game = Game(browser, site, before_load=[FIXED_CLOCK % seed])
    try:
        first = game.first_picture_shown(pictures.first)
        after = game.mark(1, 1)
        try:
            after = game.wait_for_picture(lambda p: new_noughts(first, p), "the computer's answer", timeout=2)
        except TestFailure:
            return None
        [answer] = new_noughts(first, after)
        return answer if answer != (1, 1) else None
    finally:
        game.close()


def wait_for_turn(game, words):
    try:
        game.page.wait_for(f"document.getElementById('turn').textContent === {json.dumps(words)}", 5)
    except Exception:
        said = game.page.evaluate("document.getElementById('turn').textContent")
        raise TestFailure(f"after the turn the page said {said!r}, not {words!r}")


@pytest.mark.needs("accessibility_tree", "script_before_load")
def test_board_for_a_screen_reader(browser, site, pictures):
    seed, answer = next(((s, a) for s in SEEDS for a in [computer_answer(browser, site, pictures, s)] if a),
                        (None, None))
    check(answer, f"no seed of {SEEDS} gave an answer to take over")
    game = Game(browser, site, before_load=[FIXED_CLOCK % seed])
    try:
        game.first_picture_shown(pictures.first)
        cells, _ = tree_words(game.page.accessibility_tree())
        expected = {(i, j): f"{name(i, j)}, empty" for i in range(1, 21) for j in range(1, 21)}
        expected[(10, 10)] = "J10, the computer's mark"
        check(cells == expected, f"the cells' names at the start: {len(cells)} cells,"
              f" {[(c, n) for c, n in cells.items() if expected.get(c) != n][:5]} differ")
        # A cross where the computer's first answer falls: the answer takes it over.
        game.mark(*answer)
        x = name(*answer)
        wait_for_turn(game, f"You took {x}. The computer took {x}, over your cross.")
        cells, regions = tree_words(game.page.accessibility_tree())
        check(cells[answer] == f"{x}, the computer's mark over your cross", f"the cell {x} is named {cells[answer]!r}")
        check(f"You took {x}. The computer took {x}, over your cross." in regions,
              f"no live region says the turn: {regions}")
        # A cross of the person's own, then Esc and the end, said once.
        picture = game.picture()
        mine = next((i, 3) for i in range(1, 21, 2) if not has_cross(picture, i, 3) and not has_nought(picture, i, 3))
        game.escape()
        picture = game.mark(*mine)
        game.page.wait_for(f"document.getElementById('turn').textContent.startsWith('You took {name(*mine)}.')", 5)
        cells, _ = tree_words(game.page.accessibility_tree())
        kept = "the computer's mark over your cross" if has_nought(game.picture(), *mine) else "your cross"
        check(cells[mine] == f"{name(*mine)}, {kept}", f"the cell {name(*mine)} is named {cells[mine]!r}")
        game.mark_any([(i, 5) for i in range(1, 21, 2)])
        game.check_result("0 VOITTI!\n", ESCAPED)
        _, regions = tree_words(game.page.accessibility_tree())
        saying = [r for r in regions if ESCAPED in r]
        check(len(saying) == 1 and "You took" in " ".join(regions), f"the end in the live regions: {regions}")
        check("0 VOITTI!" in " ".join(regions), f"the program's line is in no live region: {regions}")
        line = game.page.evaluate("Array.from(output.children).filter((e) => e.textContent.includes('VOITTI'))"
                                  ".map((e) => e.lang)")
        check(line == ["fi"], f"the program's line is marked as {line}, not Finnish")
    finally:
        game.close()


# (language, the page's language, status while playing, the Esc button's
# words, the end, as the page says them)
LANGUAGES = [
    ("fi", "fi", "Peli käynnissä.", "Esc lopeta peli",
     "Kukaan ei voittanut: Esc lopetti pelin. Mikä tahansa näppäin tai Näppäin-painike sulkee pelin."),
    (None, "en", "Playing.", "Esc end the game",
     "Nobody won: Esc ended the game. A key, or the Key button, closes the game."),
]


@pytest.mark.needs("browser_language")
def test_words_in_the_browsers_language(browser, site, pictures):
    for language, page_language, playing, esc_words, end in LANGUAGES:
        own = type(browser)(language=language) if language else browser
        try:
            game = Game(own, site)
            try:
                game.first_picture_shown(pictures.first)
                shown = game.page.evaluate("[document.documentElement.lang, document.getElementById('state').textContent,"
                                           " document.getElementById('key-esc').textContent]")
                check(shown == [page_language, playing, esc_words],
                      f"a browser asking for {language or 'its default'}: the page shows {shown}")
                game.end_by_escape()
                game.page.wait_for(f"document.getElementById('status').textContent === {json.dumps(end)}", 5)
                line = game.page.evaluate("Array.from(output.children).map((e) => e.lang)")
                check(line == ["fi"], f"in {page_language}, the program's line is marked as {line}, not Finnish")
            finally:
                game.close()
        finally:
            if own is not browser:
                own.close()
