#!/usr/bin/python3
"""The game's web site (build-web/site) played in headless Chromium, served
on 127.0.0.1, driven over the DevTools protocol, its canvas read back.

Where headless Chromium differs from a person's browser:
- input comes from Input.dispatch*Event into the renderer's input pipeline,
  not from a mouse, a touch screen or a keyboard through the system; touch
  events are sent to a page on a machine without a touch screen;
- the device pixel ratio is 1, and 2 only as emulated (Emulation.setDeviceMetricsOverride);
- the window is resized through Browser.setWindowBounds, with no window
  manager; the canvas is drawn in software (--disable-gpu);
- "offline" is the site's server stopped, not a lost network connection;
- the page is always visible, so timers are never throttled as in a hidden tab.

Usage: web_game_test.py SITE_DIR EXPECTED_FIRST_PICTURE.ppm RESULTS_DIR [TEST...]
Prints one line per test and ends with status 1 when any failed.
"""

import functools
import http.server
import json
import os
import shutil
import struct
import sys
import tempfile
import threading
import time
import traceback
import zlib

import devtools

WIDTH, HEIGHT = 640, 480
CELL_WIDTH, CELL_HEIGHT = 32, 24
NOT_IN_GRAPHICS_MODE = "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)"


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


# --- the site, served as any static file server would ---
class Site:
    def __init__(self, directory):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass
        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Quiet, directory=directory))
        self.url = f"http://127.0.0.1:{self.server.server_port}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


# --- pictures ---
def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    check(fields[0] == b"P6" and int(fields[1]) == WIDTH and int(fields[2]) == HEIGHT, f"{path}: not a 640 x 480 PPM")
    return fields[4][:WIDTH * HEIGHT * 3]


def rgb_of(rgba):
    rgb = bytearray(len(rgba) // 4 * 3)
    for channel in range(3):
        rgb[channel::3] = rgba[channel::4]
    return bytes(rgb)


def write_png(path, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + rgb[y * WIDTH * 3:(y + 1) * WIDTH * 3] for y in range(HEIGHT))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def picture_difference(actual, expected, results, name):
    """None when equal; otherwise writes the actual, expected and difference
    pictures and returns where and how they differ."""
    if actual == expected:
        return None
    differing = [k for k in range(WIDTH * HEIGHT) if actual[3 * k:3 * k + 3] != expected[3 * k:3 * k + 3]]
    xs = [k % WIDTH for k in differing]
    ys = [k // WIDTH for k in differing]
    difference = bytearray(WIDTH * HEIGHT * 3)
    for k in differing:
        difference[3 * k:3 * k + 3] = b"\xff\x00\x00"
    os.makedirs(results, exist_ok=True)
    paths = [os.path.join(results, f"{name}.{kind}.png") for kind in ("actual", "expected", "diff")]
    for path, picture in zip(paths, (actual, expected, bytes(difference))):
        write_png(path, picture)
    samples = ", ".join(f"({k % WIDTH},{k // WIDTH}) actual #{actual[3 * k:3 * k + 3].hex()} "
                        f"expected #{expected[3 * k:3 * k + 3].hex()}" for k in differing[:5])
    return (f"{len(differing)} pixels differ within x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}; "
            f"{samples}; pictures: {' '.join(paths)}")


def white(rgb, x, y):
    return rgb[3 * (y * WIDTH + x):3 * (y * WIDTH + x) + 3] == b"\xff\xff\xff"


def has_cross(rgb, i, j):  # both strokes of a cross pass through the cell's centre
    return white(rgb, (i - 1) * CELL_WIDTH + 16, (j - 1) * CELL_HEIGHT + 12)


def has_nought(rgb, i, j):  # the ellipse's top, where no cross passes
    return white(rgb, (i - 1) * CELL_WIDTH + 16, (j - 1) * CELL_HEIGHT + 1)


# --- the game in a page ---
class Game:
    def __init__(self, browser, site, width=800, height=700, before_load=None):
        self.page = browser.new_page(width, height)
        for source in before_load or []:
            self.page.add_script_on_load(source)
        self.page.open(site.url)
        self.page.wait_for("document.getElementById('status').textContent !== 'Loading…'")

    def close(self):
        self.page.close()

    def picture(self):
        return rgb_of(self.page.canvas_rgba())

    def wait_for_picture(self, test, what, timeout=5):
        deadline = time.monotonic() + timeout
        while True:
            picture = self.picture()
            if test(picture):
                return picture
            if time.monotonic() > deadline:
                raise TestFailure(f"the canvas never showed {what}")
            time.sleep(0.02)

    def output(self):
        return self.page.evaluate("document.getElementById('output').textContent")

    def status(self):
        return self.page.evaluate("document.getElementById('status').textContent")

    def wait_for_output(self, text, timeout=5):
        return self.page.wait_for(f"document.getElementById('output').textContent === {json.dumps(text)}", timeout)

    def wait_for_exit(self, timeout=5):
        self.page.wait_for("document.getElementById('status').textContent.includes('status')", timeout)
        return self.status()

    def canvas_box(self):
        return self.page.evaluate("(() => { const b = document.getElementById('canvas').getBoundingClientRect();"
                                  " return [b.left, b.top, b.width, b.height]; })()")

    def cell_point(self, i, j, dx=16.5, dy=12.5):
        left, top, width, height = self.canvas_box()
        return (left + ((i - 1) * CELL_WIDTH + dx) * width / WIDTH,
                top + ((j - 1) * CELL_HEIGHT + dy) * height / HEIGHT)

    def mark(self, i, j, tap=False):
        """A click (or a tap) on the cell; returns the picture with its cross."""
        x, y = self.cell_point(i, j)
        (self.page.tap if tap else self.page.click)(x, y)
        # The cell's centre read alone while waiting: a whole picture takes longer.
        centre = ((i - 1) * CELL_WIDTH + 16, (j - 1) * CELL_HEIGHT + 12)
        try:
            self.page.wait_for("document.getElementById('canvas').getContext('2d')"
                               f".getImageData({centre[0]}, {centre[1]}, 1, 1).data.join() === '255,255,255,255'",
                               timeout=5, interval=0.005)
        except devtools.DevToolsError:
            shown = self.picture()
            what = "an ellipse" if has_nought(shown, i, j) else "no mark"
            raise TestFailure(f"the canvas never showed a cross in cell ({i}, {j}); it shows {what} there")
        return self.picture()

    def mark_any(self, cells, tap=False):
        """Marks the first of these cells that the picture shows empty: the
        computer's answers may have taken any cell picked in advance."""
        picture = self.picture()
        cell = next((c for c in cells if not has_cross(picture, *c) and not has_nought(picture, *c)), None)
        check(cell is not None, f"none of the cells {cells} is empty")
        return self.mark(*cell, tap=tap)

    def escape(self):
        self.page.key("Escape", "Escape", 27)

    def first_picture_shown(self, expected):
        return self.wait_for_picture(lambda p: p == expected, "the first picture", timeout=5)


def still(game, expected, seconds=0.3):
    """The picture stays as expected while the game runs on for a while."""
    time.sleep(seconds)
    return game.picture() == expected


# --- the tests ---
def test_first_picture(browser, site, expected, results):
    game = Game(browser, site)
    try:
        check(game.page.evaluate("[canvas.width, canvas.height].join('x')") == "640x480",
              "the canvas's drawing buffer is not 640 x 480")
        deadline = time.monotonic() + 5
        while True:
            actual = game.picture()
            difference = picture_difference(actual, expected, results, "first_picture")
            if difference is None:
                break
            if time.monotonic() > deadline:
                raise TestFailure(f"first picture: {difference}")
            time.sleep(0.05)
        check(game.status() == "Playing.", f"status while playing: {game.status()!r}")
    finally:
        game.close()


def test_won_game(browser, site, expected, results):
    game = Game(browser, site)
    try:
        picture = game.first_picture_shown(expected)
        cells = [(i, j) for j in range(1, 21) for i in range(1, 21)]
        moves = 0
        while "VOITTI" not in game.output():
            i, j = next(c for c in cells if not has_cross(picture, *c) and not has_nought(picture, *c))
            picture = game.mark(i, j)
            moves += 1
            check(moves <= 60, "no five in a row after 60 moves")
            time.sleep(0.05)
        game.wait_for_output("1 VOITTI!\n")
        check("status" not in game.status(), "the program ended before its final key")
        check(still(game, picture, 0.2), "the picture changed after the result")
        game.page.key("x", "KeyX", 88, text="x")
        status = game.wait_for_exit()
        check(status == "The program ended with status 0.", f"status: {status!r}")
        check(("log", "1 VOITTI!") in game.page.console_messages(), "the result line is not in the console")
    finally:
        game.close()


def test_esc_game(browser, site, expected, results):
    game = Game(browser, site)
    try:
        game.first_picture_shown(expected)
        game.escape()  # read at the start of the next turn, which ends the game
        game.mark(1, 1)
        time.sleep(0.2)
        check(game.output() == "", f"output after one move: {game.output()!r}")
        game.mark_any([(3, 1), (5, 1), (7, 1)])
        game.wait_for_output("0 VOITTI!\n")
        game.page.key("Enter", "Enter", 13, text="\r")
        status = game.wait_for_exit()
        check(status == "The program ended with status 0.", f"status: {status!r}")
    finally:
        game.close()


def test_occupied_cell_and_two_character_key(browser, site, expected, results):
    game = Game(browser, site)
    try:
        game.first_picture_shown(expected)
        game.page.click(*game.cell_point(10, 10))  # the computer's first mark
        check(still(game, expected), "a click on the occupied centre cell changed the picture")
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
        game.wait_for_output("0 VOITTI!\n")
        game.page.key("a", "KeyA", 65, text="a")
        check(game.wait_for_exit() == "The program ended with status 0.", f"status: {game.status()!r}")
    finally:
        game.close()


def test_full_key_queue(browser, site, expected, results):
    # 31 characters wait at most: of 31 a's and an Esc typed at once the
    # first a is dropped, so the Esc is read at the start of the 32nd turn
    # (the first turn had begun before the keys came).
    game = Game(browser, site)
    try:
        game.first_picture_shown(expected)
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


def test_press_and_release_in_one_task(browser, site, expected, results):
    # Both events in one task of the page, as a busy browser hands over a
    # quick click: the game sees them only after both have been taken in.
    game = Game(browser, site)
    try:
        game.first_picture_shown(expected)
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


def test_press_beside_the_canvas(browser, site, expected, results):
    game = Game(browser, site)
    try:
        game.first_picture_shown(expected)
        left, top, _, _ = game.canvas_box()
        check(left >= 40, f"no room beside the canvas: it starts at x {left}")
        beside = (left / 2, top + 100)
        cell = game.cell_point(2, 2)
        # Pressed beside it and released on a cell: nothing.
        game.page.mouse("mousePressed", *beside, 1)
        game.page.mouse("mouseMoved", *cell, 1)
        game.page.mouse("mouseReleased", *cell, 0)
        check(still(game, expected), "a press beside the canvas marked a cell")
        # Pressed on a cell and released beside it: the press ends there.
        game.page.mouse("mouseMoved", *cell, 0, "none")
        game.page.mouse("mousePressed", *cell, 1)
        time.sleep(0.1)
        game.page.mouse("mouseMoved", *beside, 1)
        game.page.mouse("mouseReleased", *beside, 0)
        game.wait_for_picture(lambda p: has_cross(p, 2, 2), "the cross of a press released beside the canvas")
        game.mark_any([(4, 2), (6, 2), (8, 2)])
    finally:
        game.close()


def tap_button(game, name):
    x, y = game.page.evaluate(f"(() => {{ const b = document.getElementById('{name}').getBoundingClientRect();"
                              " return [b.left + b.width / 2, b.top + b.height / 2]; })()")
    game.page.tap(x, y)


def test_game_by_touch_alone(browser, site, expected, results):
    # A phone: taps on cells, the page's Esc and Key buttons, then a new game.
    game = Game(browser, site)
    try:
        game.first_picture_shown(expected)
        tap_button(game, "key-esc")
        game.mark(5, 8, tap=True)
        game.mark_any([(7, 8), (9, 8), (11, 8)], tap=True)
        scrolled = game.page.evaluate("[scrollX, scrollY, visualViewport.scale].join(' ')")
        check(scrolled == "0 0 1", f"the page scrolled or zoomed under the taps: {scrolled}")
        game.wait_for_output("0 VOITTI!\n")
        tap_button(game, "key-enter")
        check(game.wait_for_exit() == "The program ended with status 0.", f"status: {game.status()!r}")
        tap_button(game, "new-game")
        game.page.wait_for("document.getElementById('status').textContent === 'Playing.'"
                           " && document.getElementById('output').textContent === ''")
        game.first_picture_shown(expected)
        game.mark(9, 8, tap=True)
    finally:
        game.close()


def test_window_resized(browser, site, expected, results):
    game = Game(browser, site)
    try:
        game.first_picture_shown(expected)
        # (window width, height, expected scale): whole factors where there is
        # room, the whole picture scaled down where there is not.
        # A ratio of 2 device pixels to a CSS pixel, as on a phone or a laptop
        # at 200 %, emulated: the factor counts device pixels.
        sizes = [(1400, 1200, 2, 1), (800, 700, 1, 1), (2000, 1650, 3, 1), (480, 460, None, 1), (800, 700, 2, 2)]
        for n, (width, height, factor, device_ratio) in enumerate(sizes):
            if device_ratio != 1:
                game.page.send("Emulation.setDeviceMetricsOverride",
                               {"width": 0, "height": 0, "deviceScaleFactor": device_ratio, "mobile": False})
            game.page.resize_window(width, height)
            game.page.wait_for(f"innerWidth <= {width} && innerWidth > {width} - 20")
            time.sleep(0.1)
            left, top, box_width, box_height = game.canvas_box()
            ratio, inner_width, board_height = game.page.evaluate(
                "[devicePixelRatio, innerWidth, document.getElementById('board').clientHeight]")
            check(ratio == device_ratio, f"device pixel ratio {ratio}, not {device_ratio}")
            if factor:
                check(box_width * ratio == WIDTH * factor and box_height * ratio == HEIGHT * factor,
                      f"window {width} x {height}: canvas {box_width} x {box_height}, not {factor}x")
                check(abs(left - (inner_width - box_width) / 2) <= 1 and abs(top - (board_height - box_height) / 2) <= 1,
                      f"window {width} x {height}: canvas at {left}, {top}, not centred")
            else:
                check(box_width < WIDTH and left >= 0 and box_width <= inner_width,
                      f"window {width} x {height}: canvas {box_width} wide at {left}, not scaled down whole")
            # A click still lands on its cell: an empty one, as the computer's
            # answers may have taken any; even columns only, so no five.
            game.mark_any([(i, 15) for i in range(2 + 2 * n, 21, 2)])
    finally:
        game.close()


def test_offline_after_first_load(browser, site_dir, expected, results):
    site = Site(site_dir)  # a server of its own, to be stopped
    game = Game(browser, site)
    try:
        game.first_picture_shown(expected)
        game.page.wait_for("navigator.serviceWorker.controller !== null", timeout=10)
        site.stop()
        check(game.page.evaluate("fetch('/no-such-file').then(() => 'fetched', () => 'failed')", True) == "failed",
              "the server still answers")
        game.page.reload()
        game.page.wait_for("document.getElementById('status').textContent === 'Playing.'")
        game.first_picture_shown(expected)
        game.escape()
        game.mark(1, 1)
        game.mark_any([(3, 1), (5, 1), (7, 1)])
        game.wait_for_output("0 VOITTI!\n")
        game.page.key("Enter", "Enter", 13, text="\r")
        check(game.wait_for_exit() == "The program ended with status 0.", f"status: {game.status()!r}")
    finally:
        game.close()


def test_new_version_served(browser, site_dir, expected, results):
    # A copy of the site, changed while the page is open as a new build would.
    served = tempfile.mkdtemp(prefix="five-web-site-")
    shutil.copytree(site_dir, served, dirs_exist_ok=True)
    site = Site(served)
    game = Game(browser, site)
    try:
        game.first_picture_shown(expected)
        game.page.wait_for("navigator.serviceWorker.controller !== null", timeout=10)
        old = game.page.evaluate("caches.keys().then(keys => keys.join(' '))", True)
        with open(os.path.join(served, "index.html")) as f:
            page = f.read()
        with open(os.path.join(served, "index.html"), "w") as f:
            f.write(page.replace("<title>Five in a row", "<title>Five in a row, the new version"))
        with open(os.path.join(served, "sw.js")) as f:
            worker = f.read()
        with open(os.path.join(served, "sw.js"), "w") as f:
            f.write(worker.replace("const Cache = 'fiveinarow-", "const Cache = 'fiveinarow-new"))
        game.page.reload()  # still the old page, from the old worker's cache; the new worker comes
        game.page.wait_for("caches.keys().then(keys => keys.join(' ').startsWith('fiveinarow-new')"
                           " && !keys.includes(" + json.dumps(old) + "))", timeout=10, await_promise=True)
        site.stop()  # and the new version plays offline too
        game.page.reload()
        check(game.page.evaluate("document.title.endsWith('the new version')"), "the page is still the old version")
        game.first_picture_shown(expected)
        game.mark(1, 1)
    finally:
        game.close()
        shutil.rmtree(served, ignore_errors=True)


def test_no_2d_context(browser, site, expected, results):
    game = Game(browser, site, before_load=["HTMLCanvasElement.prototype.getContext = () => null;"])
    try:
        status = game.wait_for_exit()
        check(status == "The program ended with status 1.", f"status: {status!r}")
        check(game.output() == NOT_IN_GRAPHICS_MODE + "\n", f"output: {game.output()!r}")
        check(("error", NOT_IN_GRAPHICS_MODE) in game.page.console_messages(), "the error is not in the console")
    finally:
        game.close()


TESTS = [test_first_picture, test_won_game, test_esc_game, test_occupied_cell_and_two_character_key, test_full_key_queue,
         test_press_and_release_in_one_task, test_press_beside_the_canvas, test_game_by_touch_alone, test_window_resized,
         test_offline_after_first_load, test_new_version_served, test_no_2d_context]
OWN_SERVER = (test_offline_after_first_load, test_new_version_served)  # given the site's folder


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    site_dir, expected_path, results = sys.argv[1:4]
    chosen = [t for t in TESTS if len(sys.argv) == 4 or t.__name__ in sys.argv[4:]]
    expected = read_ppm(expected_path)
    site = Site(site_dir)
    browser = devtools.Browser()
    failed = []
    try:
        for test in chosen:
            started = time.monotonic()
            try:
                test(browser, site_dir if test in OWN_SERVER else site, expected, results)
                print(f"PASS {test.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
            except (TestFailure, devtools.DevToolsError) as failure:
                failed.append(test.__name__)
                print(f"FAIL {test.__name__}: {failure}", flush=True)
            except Exception:
                failed.append(test.__name__)
                print(f"FAIL {test.__name__}:\n{traceback.format_exc()}", flush=True)
    finally:
        browser.close()
        site.stop()
    print(f"web tests: {len(chosen) - len(failed)} of {len(chosen)} passed"
          + (f"; failed: {' '.join(failed)}" if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
