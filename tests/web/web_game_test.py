"""The game's web site (build-web/site), served on 127.0.0.1, played in
three engines, each driven by the small client of its protocol:
- headless Chromium over the DevTools protocol (devtools.py);
- headless Firefox ESR over WebDriver BiDi (bidi.py);
- WebKitGTK's MiniBrowser under its WebKitWebDriver in a private Xvfb, over
  classic WebDriver (webdriver.py).
Every test runs in every engine whose client can give what it needs
(conftest.py; each client's Page says what it cannot, and why).

Where these differ from a person's browser:
- input comes from the protocol into the browser's input pipeline, not from
  a mouse, a touch screen or a keyboard through the system; touch events are
  sent to a page on a machine without a touch screen;
- the device pixel ratio is 1, and more only as emulated (Chromium's
  Emulation.setDeviceMetricsOverride, BiDi's browsingContext.setViewport);
- Chromium's window is resized through Browser.setWindowBounds, with no
  window manager; pictures are drawn in software;
- "offline" is the site's server stopped, not a lost network connection;
- the page is always visible, so timers are never throttled as in a hidden tab.

Run by run.sh, through pytest: the site's folder and the expected pictures
(first_picture.ppm, crosses.ppm, drawn by first_picture_ppm) are conftest.py's
options; a failing test leaves its pictures beside the expected ones.
"""

import base64
import io
import json
import time

import pytest
from PIL import Image

import bidi
import devtools
import process_cpu
import webdriver
from game_page import (COMPUTER_WON, ESCAPED, WON, Game, Site, TestFailure, check, check_exact_cross,
                       has_cross, has_nought, picture_difference, still)

CLIENT_ERRORS = (TestFailure, devtools.DevToolsError, bidi.BidiError, webdriver.WebDriverError)
NOT_IN_GRAPHICS_MODE = "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)"


# --- the tests ---
def test_first_picture(browser, site, pictures):
    game = Game(browser, site)
    try:
        deadline = time.monotonic() + 5
        while True:
            actual = game.picture()
            difference = picture_difference(actual, pictures.first, pictures.results, "first_picture")
            if difference is None:
                break
            if time.monotonic() > deadline:
                raise TestFailure(f"first picture: {difference}")
            time.sleep(0.05)
        check(game.status() == "Playing.", f"status while playing: {game.status()!r}")
    finally:
        game.close()


def test_won_game(browser, site, pictures):
    game = Game(browser, site)
    try:
        picture = game.first_picture_shown(pictures.first)
        cells = [(i, j) for j in range(1, 21) for i in range(1, 21)]
        moves = 0
        while "VOITTI" not in game.output():
            i, j = next(c for c in cells if not has_cross(picture, *c) and not has_nought(picture, *c))
            picture = game.mark(i, j)
            moves += 1
            check(moves <= 60, "no five in a row after 60 moves")
            time.sleep(0.05)
        game.check_result("1 VOITTI!\n", WON)
        check(still(game, picture, 0.2), "the picture changed after the result")
        game.check_closed(WON, lambda: game.page.key("x", "KeyX", 88, text="x"))
        if hasattr(game.page, "console_messages"):
            check(("log", "1 VOITTI!") in game.page.console_messages(), "the result line is not in the console")
        game.page.browser.pump(0.2)  # whatever the page reports as it ends
        check(not game.page.errors(), f"errors reported by the page: {game.page.errors()}")
    finally:
        game.close()


def test_esc_game(browser, site, pictures):
    # An Esc game, and the page's words for it. The page tells the computer's
    # five from an Esc by asking the board (BoardHasFive in the program); a
    # five of the computer's own comes at random and rarely, so in the second
    # game the board is made to say it has one.
    for board_says, outcome in [(None, ESCAPED), ("Module._BoardHasFive = () => 1", COMPUTER_WON)]:
        game = Game(browser, site)
        try:
            game.first_picture_shown(pictures.first)
            if board_says:
                game.page.evaluate(board_says)
            game.escape()  # read at the start of the next turn, which ends the game
            game.mark(1, 1)
            time.sleep(0.2)
            check(game.output() == "", f"output after one move: {game.output()!r}")
            game.mark_any([(3, 1), (5, 1), (7, 1)])
            game.check_result("0 VOITTI!\n", outcome)
            game.check_closed(outcome, lambda: game.page.key("Enter", "Enter", 13, text="\r"))
        finally:
            game.close()


def test_occupied_cell_and_two_character_key(browser, site, pictures):
    game = Game(browser, site)
    try:
        game.first_picture_shown(pictures.first)
        game.page.click(*game.cell_point(10, 10))  # the computer's first mark
        check(still(game, pictures.first), "a click on the occupied centre cell changed the picture")
        # Up gives 0 and then 72, read in two turns; the Esc after them ends
        # the game only with the fourth move.
        game.page.key("ArrowUp", "ArrowUp", 38)
        game.escape()
        row = [(i, 20) for i in range(1, 21, 2)]  # odd columns: no five
        for n in range(1, 4):
            game.mark_any(row)
            time.sleep(0.2)
            check(game.output() == "", f"output after move {n}: {game.output()!r}")
        game.mark_any(row)
        game.check_result("0 VOITTI!\n", ESCAPED)
        game.check_closed(ESCAPED, lambda: game.page.key("a", "KeyA", 65, text="a"))
    finally:
        game.close()


def test_full_key_queue(browser, site, pictures):
    # 31 characters wait at most: of 31 a's and an Esc typed at once the
    # first a is dropped, so the Esc is read at the start of the 32nd turn
    # (the first turn had begun before the keys came).
    game = Game(browser, site)
    try:
        game.first_picture_shown(pictures.first)
        for _ in range(31):
            game.page.key("a", "KeyA", 65, text="a")
        game.escape()
        # Cells with odd column and odd row: no two touch, so no five.
        cells = [(i, j) for j in range(1, 21, 2) for i in range(1, 21, 2)]
        for move in range(1, 33):
            check(game.output() == "", f"output after move {move - 1}: {game.output()!r}")
            game.mark_any(cells)
            time.sleep(0.05)
        game.wait_for_output("0 VOITTI!\n")
    finally:
        game.close()


def test_press_and_release_in_one_task(browser, site, pictures):
    # Both events in one task of the page, as a busy browser hands over a
    # quick click: the game sees them only after both have been taken in.
    game = Game(browser, site)
    try:
        game.first_picture_shown(pictures.first)
        x, y = game.cell_point(4, 5)
        game.page.evaluate(f"""(() => {{
            const at = {{clientX: {x}, clientY: {y}, bubbles: true, button: 0}};
            document.getElementById('canvas').dispatchEvent(new MouseEvent('mousedown', {{...at, buttons: 1}}));
            document.getElementById('canvas').dispatchEvent(new MouseEvent('mouseup', {{...at, buttons: 0}}));
          }})()""")
        game.wait_for_picture(lambda p: has_cross(p, 4, 5), "the cross of a press released in the same task")
        game.mark_any([(6, 5), (8, 5), (10, 5)])  # and the game goes on to the next move
    finally:
        game.close()


def test_press_beside_the_canvas(browser, site, pictures):
    game = Game(browser, site, 1000, 700)
    try:
        game.first_picture_shown(pictures.first)
        left, top, _, _ = game.board_box()
        check(left >= 40, f"no room beside the canvas: it starts at x {left}")
        beside = (left / 2, top + 100)
        cell = game.cell_point(2, 2)
        # Pressed beside it and released on a cell: nothing.
        game.page.mouse("press", *beside, 1)
        game.page.mouse("move", *cell, 1)
        game.page.mouse("release", *cell, 0)
        check(still(game, pictures.first), "a press beside the canvas marked a cell")
        # Pressed on a cell and released beside it: the press ends there.
        game.page.mouse("move", *cell, 0)
        game.page.mouse("press", *cell, 1)
        time.sleep(0.1)
        game.page.mouse("move", *beside, 1)
        game.page.mouse("release", *beside, 0)
        game.wait_for_picture(lambda p: has_cross(p, 2, 2), "the cross of a press released beside the canvas")
        game.mark_any([(4, 2), (6, 2), (8, 2)])
    finally:
        game.close()


def tap_button(game, name, settled=False):
    """Taps the button's centre. settled: once the button has stayed where it
    is for a few reads, as a person taps where the page has settled."""
    where = (f"(() => {{ const b = document.getElementById('{name}').getBoundingClientRect();"
             " return [b.left + b.width / 2, b.top + b.height / 2]; })()")
    x, y = game.page.evaluate(where)
    if settled:
        deadline, same = time.monotonic() + 5, 0
        while same < 3:
            check(time.monotonic() < deadline, f"the {name} button keeps moving")
            time.sleep(0.1)
            now = game.page.evaluate(where)
            same = same + 1 if now == [x, y] else 0
            x, y = now
    game.page.tap(x, y)


@pytest.mark.needs("touch")
def test_game_by_touch_alone(browser, site, pictures):
    # A phone: taps on cells, the page's Esc and Key buttons, then a new game.
    game = Game(browser, site)
    try:
        game.first_picture_shown(pictures.first)
        tap_button(game, "key-esc")
        game.mark(5, 8, tap=True)
        game.mark_any([(7, 8), (9, 8), (11, 8)], tap=True)
        scrolled = game.page.evaluate("[scrollX, scrollY, visualViewport.scale].join(' ')")
        check(scrolled == "0 0 1", f"the page scrolled or zoomed under the taps: {scrolled}")
        game.check_result("0 VOITTI!\n", ESCAPED)
        game.check_closed(ESCAPED, lambda: tap_button(game, "key-enter"))
        tap_button(game, "new-game")
        game.page.wait_for("document.getElementById('status').textContent === 'Playing.'"
                           " && document.getElementById('output').textContent === ''")
        game.first_picture_shown(pictures.first)
        game.mark(9, 8, tap=True)
    finally:
        game.close()


def test_offline_after_first_load(browser, site_dir, pictures):
    site = Site(site_dir)  # a server of its own, to be stopped
    game = Game(browser, site)
    try:
        game.first_picture_shown(pictures.first)
        game.page.wait_for("navigator.serviceWorker.controller !== null", timeout=10)
        site.stop()
        check(game.page.evaluate("fetch('/no-such-file').then(() => 'fetched', () => 'failed')", True) == "failed",
              "the server still answers")
        game.page.reload()
        game.page.wait_for("document.getElementById('status').textContent === 'Playing.'")
        game.first_picture_shown(pictures.first)
        game.end_by_escape()
        game.check_result("0 VOITTI!\n", ESCAPED)
        game.check_closed(ESCAPED, lambda: game.page.key("Enter", "Enter", 13, text="\r"))
    finally:
        game.close()


# Counts the timers that the page sets from now on: the game sets one each
# time it goes to sleep, so their count is how often it woke.
COUNT_TIMERS = """(() => {
    window.timersSet = 0;
    const setTimer = window.setTimeout;
    window.setTimeout = function (...args) { ++window.timersSet; return setTimer.apply(this, args); };
  })()"""


def test_page_rests_while_waiting(browser, site, pictures):
    # While the game waits for a click, the page's processes are asleep nearly
    # all the time and the game wakes only a few times a second; then a click
    # still gives its exact cross. Judged on CPU time, not on a duration: a
    # busy machine does not change the verdict. Beside a person's browser,
    # the page here is never hidden, where its timers would be slowed.
    game = Game(browser, site)
    try:
        game.first_picture_shown(pictures.first)
        game.page.evaluate(COUNT_TIMERS)
        time.sleep(1)  # the browser's own work for a new page done
        renderers = browser.page_processes()
        check(renderers, "no process of the page found")
        timers = game.page.evaluate("timersSet")
        cpu = process_cpu.cpu_seconds(renderers)
        started = time.monotonic()
        time.sleep(2)
        wall = time.monotonic() - started
        cpu = process_cpu.cpu_seconds(renderers) - cpu
        wakes = game.page.evaluate("timersSet") - timers
        check(cpu <= 0.05 * wall, f"the waiting page's processes used {cpu:.2f} s of CPU in {wall:.1f} s")
        check(wakes <= 5 * wall, f"the waiting game woke {wakes} times in {wall:.1f} s")
        picture = game.mark(6, 7)
        check_exact_cross(picture, pictures, 6, 7)
    finally:
        game.close()


# Ends a held press as the page hears it without a release: the pointer
# leaving the page with no button held, the page losing the focus, a move
# with no button held. Sent from the page itself: the protocols cannot move
# a pointer out of the window or take the focus away.
PRESS_ENDINGS = {
    "the pointer leaving the page": "document.documentElement.dispatchEvent(new MouseEvent('mouseout',"
                                    " {bubbles: true, buttons: 0, relatedTarget: null}))",
    "a lost focus": "window.dispatchEvent(new FocusEvent('blur'))",
    "a move with no button held": "document.documentElement.dispatchEvent(new MouseEvent('mousemove',"
                                  " {bubbles: true, buttons: 0, clientX: 5, clientY: 5}))",
}


def test_held_press_ended_without_its_release(browser, site, pictures):
    # With the page's timers stopped only the input state can wake the game:
    # each way of ending a held press must, and the game then draws the
    # press's cross.
    game = Game(browser, site)
    try:
        game.first_picture_shown(pictures.first)
        game.page.evaluate("(() => { window.setTimeout = () => 0; })()")
        cells = [(i, 17) for i in range(1, 21, 2)]
        for what, ending in PRESS_ENDINGS.items():
            i, j = game.empty_cell(cells)
            x, y = game.cell_point(i, j)
            game.page.mouse("move", x, y, 0)
            game.page.mouse("press", x, y, 1)
            check(still(game, game.picture(), 0.2), "a press drew its cross before its release")
            game.page.evaluate(ending)
            try:
                game.wait_for_cross(i, j)
            except TestFailure:
                raise TestFailure(f"a press ended by {what} never gave its cross")
            game.page.mouse("release", x, y, 0)  # the browser's own state, for the next press
    finally:
        game.close()


# The contrast of every shown text with the colour behind it (WCAG 2's
# relative luminance): [text, ratio] of those under 4.5 : 1.
LOW_CONTRAST = """(() => {
    const luminance = (colour) => {
      const [r, g, b] = colour.match(/[0-9.]+/g).slice(0, 3).map((c) => {
        c /= 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const behind = (element) => {
      for (let e = element; e; e = e.parentElement) {
        const colour = getComputedStyle(e).backgroundColor;
        const alpha = colour.match(/[0-9.]+/g)[3];
        if (alpha === undefined || Number(alpha) > 0) return colour;
      }
      return 'rgb(255, 255, 255)';
    };
    const low = [];
    for (const element of document.body.querySelectorAll('*')) {
      const text = Array.from(element.childNodes).filter((n) => n.nodeType === Node.TEXT_NODE)
        .map((n) => n.textContent.trim()).join('');
      if (!text || element.getClientRects().length === 0) continue;
      const [a, b] = [luminance(getComputedStyle(element).color), luminance(behind(element))];
      const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
      if (ratio < 4.5) low.push([text, ratio]);
    }
    return low;
  })()"""


def check_screenshots(page, manifest, pictures):
    """A wide and a narrow screenshot, each as large as the manifest says,
    showing the game's first picture at a whole factor, centred on black."""
    shots = {shot.get("form_factor"): shot for shot in manifest.get("screenshots", [])}
    check(set(shots) == {"wide", "narrow"}, f"the manifest's screenshots: {manifest.get('screenshots')}")
    for form, shot in shots.items():
        data = page.evaluate(f"fetch({json.dumps(shot['src'])}).then((r) => r.arrayBuffer())"
                             ".then((b) => btoa(String.fromCharCode(...new Uint8Array(b))))", True)
        image = Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")
        check(f"{image.size[0]}x{image.size[1]}" == shot["sizes"], f"the {form} screenshot is {image.size}, not {shot['sizes']}")
        factor = min(image.size[0] // 640, image.size[1] // 480)
        left, top = (image.size[0] - 640 * factor) // 2, (image.size[1] - 480 * factor) // 2
        board = image.crop((left, top, left + 640 * factor, top + 480 * factor)).resize((640, 480), Image.NEAREST)
        difference = picture_difference(board.tobytes(), pictures.first, pictures.results, f"screenshot_{form}")
        check(difference is None, f"the {form} screenshot does not show the first picture: {difference}")
        outside = image.copy()
        outside.paste((0, 0, 0), (left, top, left + 640 * factor, top + 480 * factor))
        check(outside.getcolors() == [(image.size[0] * image.size[1], (0, 0, 0))],
              f"the {form} screenshot is not black around the board")


@pytest.mark.needs("touch")  # the page's buttons tapped
def test_page_hygiene(browser, site, pictures):
    game = Game(browser, site)
    try:
        game.first_picture_shown(pictures.first)
        page = game.page
        check(page.evaluate("document.documentElement.lang") == "en", "the page does not state its language")
        # The board takes the game's keys, and says so.
        label = page.evaluate("[canvas.getAttribute('role'), canvas.getAttribute('aria-label')]")
        check(label[0] == "application" and label[1] and "game" in label[1], f"the canvas's label: {label}")
        live = page.evaluate("['status', 'output', 'turn'].map((id) => document.getElementById(id).getAttribute('aria-live'))")
        check(live == ["polite", "polite", "polite"], f"#status, #output and #turn aria-live: {live}")
        # On a touch screen there are no tooltips: each key's meaning is in
        # its visible text.
        keys = page.evaluate("['key-esc', 'key-enter'].map((id) => document.getElementById(id).innerText)")
        check("end" in keys[0] and "close" in keys[1], f"the key buttons say only {keys}")
        low = page.evaluate(LOW_CONTRAST)
        check(not low, f"text under a contrast of 4.5 : 1: {low}")
        # Zoom is the player's: the viewport neither fixes nor limits it.
        viewport = page.evaluate("document.querySelector('meta[name=viewport]').content")
        check("user-scalable" not in viewport and "maximum-scale" not in viewport, f"the viewport: {viewport!r}")
        check(page.evaluate("document.querySelector('meta[name=description]').content.length") > 50,
              "the page has no description")
        # So is the way up: neither the manifest nor full screen locks it.
        manifest = json.loads(page.evaluate("fetch('manifest.webmanifest').then((r) => r.text())", True))
        check(manifest["display"] == "fullscreen" and manifest["orientation"] == "any",
              f"installed, it opens {manifest['display']}, {manifest['orientation']}")
        check(manifest.get("id") and manifest.get("lang") == "en" and "games" in manifest.get("categories", []),
              f"the manifest's id, lang and categories: {[manifest.get(k) for k in ('id', 'lang', 'categories')]}")
        check_screenshots(page, manifest, pictures)
        page.evaluate("(() => { window.orientationLocks = [];"
                      " screen.orientation.lock = (how) => { orientationLocks.push(how); return Promise.resolve(); };"
                      " })()")
        # Full screen and back, by the page's own button. Headless Chromium's
        # full screen is only the page's state: its window does not change.
        # Headless Firefox's takes its screen's size, and gives the page back
        # its own a little after it has left full screen: the board is then
        # placed where it was.
        check(page.evaluate("!document.getElementById('full-screen').hidden"), "no full-screen button")
        placed = game.board_box()
        tap_button(game, "full-screen")
        page.wait_for("document.fullscreenElement === document.documentElement"
                      " && document.getElementById('full-screen').textContent === 'Leave full screen'")
        # Headless Firefox lays the page out anew at its screen's size once
        # full screen has begun. On a loaded machine the exit failed to come
        # now and then (2 runs of the web stage in 6 on two cores), as a tap
        # aimed at the button before the new layout would: the tap waits
        # until the button stays where it is.
        tap_button(game, "full-screen", settled=True)
        try:
            page.wait_for("document.fullscreenElement === null")
        except CLIENT_ERRORS as error:
            seen = page.evaluate("(() => { const b = document.getElementById('full-screen').getBoundingClientRect();"
                                 " return `button at ${b.left},${b.top}, page ${innerWidth}x${innerHeight},"
                                 " screen ${screen.width}x${screen.height}`; })()")
            raise TestFailure(f"full screen was not left by the button's tap ({seen}): {error}") from error
        deadline = time.monotonic() + 5
        while game.board_box() != placed:
            check(time.monotonic() < deadline, f"out of full screen the board is at {game.board_box()}, not {placed}")
            time.sleep(0.05)
        locks = page.evaluate("orientationLocks")
        check(not locks, f"full screen locked the orientation: {locks}")
        game.mark(2, 2)
        check(not page.errors(), f"errors reported by the page: {page.errors()}")
    finally:
        game.close()


@pytest.mark.needs("script_before_load", "console_messages")
def test_no_2d_context(browser, site, pictures):
    game = Game(browser, site, before_load=["HTMLCanvasElement.prototype.getContext = () => null;"])
    try:
        status = game.wait_for_exit()
        check(status == "The program ended with status 1.", f"status: {status!r}")
        check(game.output() == NOT_IN_GRAPHICS_MODE + "\n", f"output: {game.output()!r}")
        check(("error", NOT_IN_GRAPHICS_MODE) in game.page.console_messages(), "the error is not in the console")
    finally:
        game.close()


# An older engine: no addEventListener on a media query (Safari before 14,
# Edge 44), only addListener, whose listeners are kept here to be called.
OLDER_MEDIA_QUERIES = """(() => {
    MediaQueryList.prototype.addEventListener = undefined;
    MediaQueryList.prototype.removeEventListener = undefined;
    window.mediaListeners = [];
    const add = MediaQueryList.prototype.addListener;
    MediaQueryList.prototype.addListener = function (listener) {
      mediaListeners.push(listener);
      return add.call(this, listener);
    };
  })()"""


@pytest.mark.needs("script_before_load")
def test_page_without_newer_interfaces(browser, site, pictures):
    # In an older engine the page still shows the board, plays, and follows
    # a change of the device pixel ratio. Chromium's emulated ratio fires no
    # media query's change: the listener is called here as the engine would.
    game = Game(browser, site, before_load=[OLDER_MEDIA_QUERIES])
    try:
        game.first_picture_shown(pictures.first)
        check(game.status() == "Playing.", f"status: {game.status()!r}")
        check(game.page.evaluate("mediaListeners.length") == 1, "the page does not watch the device pixel ratio")
        game.mark(4, 4)
        if isinstance(game.page, devtools.Page):
            buffer = game.page.evaluate("canvas.width")
            game.page.emulate_screen(0, 0, 2, False)
            game.page.evaluate("mediaListeners[0]()")
            try:
                game.page.wait_for(f"canvas.width === 2 * {buffer}")
            except CLIENT_ERRORS:
                raise TestFailure(f"a device pixel ratio of 2 left the board's buffer {game.page.evaluate('canvas.width')}"
                                  f" device pixels wide, from {buffer}")
            check(game.page.evaluate("mediaListeners.length") == 2, "the page stopped watching the device pixel ratio")
            check_exact_cross(game.picture(), pictures, 4, 4, "at 2 device pixels: ")
    finally:
        game.close()
