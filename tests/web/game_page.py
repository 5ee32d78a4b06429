"""What every web test and the benchmark share, whatever the engine: the site
served on 127.0.0.1, the expected pictures, and the game in a page, driven
through a browser client (devtools.py, bidi.py or webdriver.py) whose pages
all offer evaluate, wait_for, open, click, mouse, tap, key and close."""

import functools
import http.server
import json
import os
import socket
import struct
import sys
import threading
import time
import zlib

WIDTH, HEIGHT = 640, 480
CELL_WIDTH, CELL_HEIGHT = 32, 24


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


# --- the site, served as any static file server would ---
class Site:
    """The site served on 127.0.0.1 by Python's static file server: over
    HTTP/1.0, a connection for each file; or, keep_alive, over HTTP/1.1 with
    connections kept open between requests, as real servers serve a page
    (the benchmark's loads). Stopped, it closes every connection it had
    open too."""

    def __init__(self, directory, keep_alive=False, headers=None):
        """headers: added to every answer. pages (set any time): {path: HTML}
        served beside the folder's files. faults (set any time): {path:
        status}, answered with that status instead; {path: "cut"}, the
        file's first half sent under its whole length, then the connection
        closed; {path: "junk"}, 4 bytes that are not the file."""
        self.faults = {}
        self.pages = {}
        site = self

        class Quiet(http.server.SimpleHTTPRequestHandler):
            protocol_version = "HTTP/1.1" if keep_alive else "HTTP/1.0"

            def log_message(self, *args):
                pass

            def end_headers(self):
                for name, value in (headers or {}).items():
                    self.send_header(name, value)
                super().end_headers()

            def do_GET(self):
                page = site.pages.get(self.path.split("?")[0])
                if page is not None:
                    body = page.encode()
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html; charset=utf-8")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return None
                fault = site.faults.get(self.path.split("?")[0])
                if fault is None:
                    return super().do_GET()
                if fault == "junk":
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(self.path))
                    self.send_header("Content-Length", "4")
                    self.end_headers()
                    self.wfile.write(b"\0asm")
                    return None
                if fault != "cut":
                    return self.send_error(fault)
                with open(os.path.join(directory, self.path.split("?")[0].lstrip("/")), "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(self.path))
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[:len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)

        class Server(http.server.ThreadingHTTPServer):
            request_queue_size = 64

            def __init__(self, *args):
                self.connections = set()
                self.connections_lock = threading.Lock()
                super().__init__(*args)

            def process_request(self, request, client_address):
                with self.connections_lock:
                    self.connections.add(request)
                super().process_request(request, client_address)

            def shutdown_request(self, request):
                with self.connections_lock:
                    self.connections.discard(request)
                super().shutdown_request(request)

            def handle_error(self, request, client_address):
                # A page closed or reloaded while a file was on its way.
                if not isinstance(sys.exc_info()[1], (ConnectionError, OSError)):
                    super().handle_error(request, client_address)

        self.server = Server(("127.0.0.1", 0), functools.partial(Quiet, directory=directory))
        self.url = f"http://127.0.0.1:{self.server.server_port}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        with self.server.connections_lock:
            for connection in self.server.connections:
                try:
                    connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
        self.thread.join()


# --- pictures: 640 x 480 RGB bytes ---
def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    check(fields[0] == b"P6" and int(fields[1]) == WIDTH and int(fields[2]) == HEIGHT, f"{path}: not a 640 x 480 PPM")
    return fields[4][:WIDTH * HEIGHT * 3]


class Pictures:
    """The expected pictures (drawn by first_picture_ppm), and where a failing
    test leaves what it saw."""

    def __init__(self, results):
        self.results = results
        self.first = read_ppm(os.path.join(results, "first_picture.ppm"))
        self.crosses = read_ppm(os.path.join(results, "crosses.ppm"))


def rgb_of(rgba):
    rgb = bytearray(len(rgba) // 4 * 3)
    for channel in range(3):
        rgb[channel::3] = rgba[channel::4]
    return bytes(rgb)


def write_png(path, rgb, width=WIDTH, height=HEIGHT):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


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


def cell_pixels(rgb, i, j):
    """The cell's pixels, its frame included. Marks of other cells never
    light one of them that the cell's own cross leaves dark."""
    left, top = (i - 1) * CELL_WIDTH, (j - 1) * CELL_HEIGHT
    return b"".join(rgb[3 * (y * WIDTH + left):3 * (y * WIDTH + left + CELL_WIDTH + 1)]
                    for y in range(top, top + CELL_HEIGHT + 1))


def check_exact_cross(rgb, pictures, i, j, what=""):
    """Fails unless the cell shows exactly its cross (see exact_cross); the
    failure leaves the picture shown in the results folder."""
    if exact_cross(rgb, pictures, i, j):
        return
    path = os.path.join(pictures.results, f"cross_{i}_{j}.actual.png")
    os.makedirs(pictures.results, exist_ok=True)
    write_png(path, rgb)
    shown, cross = cell_pixels(rgb, i, j), cell_pixels(pictures.crosses, i, j)
    size = CELL_WIDTH + 1
    differing = [(k // 3 % size, k // 3 // size) for k in range(0, len(shown), 3) if shown[k:k + 3] != cross[k:k + 3]]
    raise TestFailure(f"{what}the cross in ({i}, {j}) is not exact: {len(differing)} of its pixels differ"
                      f" from the cross alone, first (from the cell's corner) {differing[:5]}; picture: {path}")


def exact_cross(rgb, pictures, i, j):
    """The cell shows exactly its cross; or, where the computer's answer
    took the same cell, exactly its cross and the computer's ellipse."""
    shown, cross = cell_pixels(rgb, i, j), cell_pixels(pictures.crosses, i, j)
    if shown == cross:
        return True
    ellipse = cell_pixels(pictures.first, 10, 10)  # the computer's first mark
    return shown == bytes(a | b for a, b in zip(cross, ellipse))


# The board as the canvas shows it, read from its drawing buffer, never from
# the page's own copy of the picture. The board fills the buffer from its
# top left corner, and the rest of the buffer stays black; the board's top
# row and left column of picture pixels are the grid's white lines from
# corner to corner, so the last lit device pixel of the buffer's first row
# and column gives the board's size in device pixels (a board scaled down
# below 1x shows them grey). Each picture pixel is read at its centre.
SHOWN_BOARD = """const canvas = document.getElementById('canvas');
    const context = canvas.getContext('2d');
    const top = context.getImageData(0, 0, canvas.width, 1).data;
    const left = context.getImageData(0, 0, 1, canvas.height).data;
    const lit = (data, k) => data[4 * k] + data[4 * k + 1] + data[4 * k + 2] > 0;
    const white = (data, k) => data[4 * k] === 255 && data[4 * k + 1] === 255 && data[4 * k + 2] === 255;
    let width = canvas.width, height = canvas.height;
    while (width > 0 && !lit(top, width - 1)) --width;
    while (height > 0 && !lit(left, height - 1)) --height;
    const column = (x) => Math.floor((x + 0.5) * width / 640);
    const row = (y) => Math.floor((y + 0.5) * height / 480);"""

# The whole board, in runs of one colour: [0xRRGGBB, count, ...], short to
# send even through slow clients; all black before the first picture.
PICTURE_RUNS = """(() => {
    %s
    if (width === 0 || height === 0) return [0, 640 * 480];
    const data = context.getImageData(0, 0, width, height).data;
    const runs = [];
    let colour = -1;
    for (let y = 0; y < 480; ++y) {
      const at = row(y) * width;
      for (let x = 0; x < 640; ++x) {
        const k = 4 * (at + column(x));
        const now = data[k] << 16 | data[k + 1] << 8 | data[k + 2];
        if (now === colour) { ++runs[runs.length - 1]; continue; }
        colour = now;
        runs.push(now, 1);
      }
    }
    return runs;
  })()""" % SHOWN_BOARD

# The board's box on the page in CSS pixels, [left, top, width, height],
# from the canvas's own box and the board's size in its drawing buffer.
BOARD_BOX = """(() => {
    %s
    const box = canvas.getBoundingClientRect();
    return [box.left, box.top, width * box.width / canvas.width, height * box.height / canvas.height];
  })()""" % SHOWN_BOARD


def picture_of_runs(runs):
    return b"".join(runs[k].to_bytes(3, "big") * runs[k + 1] for k in range(0, len(runs), 2))


def picture_pixel_is_white(x, y):
    return f"""(() => {{
    {SHOWN_BOARD}
    if (width === 0) return false;
    return white(context.getImageData(column({x}), row({y}), 1, 1).data, 0);
  }})()"""


# The page's words for how a game ended (game_outcome.js), and for what a key does then.
WON = "You won: five in a row."
COMPUTER_WON = "The computer won: five in a row."
ESCAPED = "Nobody won: Esc ended the game."
KEY_CLOSES = "A key, or the Key button, closes the game."


# --- the game in a page ---
class Game:
    def __init__(self, browser, site, width=800, height=700, before_load=None, screen=None):
        """A new page at this window size, or on an emulated screen: (CSS
        width, height, device pixels per CSS pixel, mobile)."""
        self.page = browser.new_page(width, height)
        if screen:
            self.page.emulate_screen(*screen)
        for source in before_load or []:
            self.page.add_script_on_load(source)
        self.page.open(site.url)
        self.page.wait_for("document.getElementById('status').textContent !== 'Loading…'")

    def close(self):
        self.page.close()

    def picture(self):
        return picture_of_runs(self.page.evaluate(PICTURE_RUNS))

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

    def check_result(self, line, outcome):
        """The program's own line on the page, and beside it the page's words
        for who won and what a key does now."""
        self.wait_for_output(line)
        said = f"{outcome} {KEY_CLOSES}"
        try:
            self.page.wait_for(f"document.getElementById('status').textContent === {json.dumps(said)}", 2)
        except Exception:
            raise TestFailure(f"after {line.strip()!r} the page says {self.status()!r}, not {said!r}")

    def check_closed(self, outcome, key):
        """A key closes the game: the words stay, with the program's status."""
        key()
        status = self.wait_for_exit()
        check(status == f"{outcome} The program ended with status 0.", f"status after the final key: {status!r}")

    def board_box(self):
        """The board's box on the page, CSS pixels: left, top, width, height."""
        return self.page.evaluate(BOARD_BOX)

    def cell_point(self, i, j, dx=16.5, dy=12.5):
        left, top, width, height = self.board_box()
        return (left + ((i - 1) * CELL_WIDTH + dx) * width / WIDTH,
                top + ((j - 1) * CELL_HEIGHT + dy) * height / HEIGHT)

    def wait_for_cross(self, i, j, timeout=5):
        """Waits for a cross in the cell; returns the picture with it."""
        # The cell's centre read alone while waiting: a whole picture takes longer.
        centre = ((i - 1) * CELL_WIDTH + 16, (j - 1) * CELL_HEIGHT + 12)
        try:
            self.page.wait_for(picture_pixel_is_white(*centre), timeout=timeout, interval=0.005)
        except Exception:
            shown = self.picture()
            what = "an ellipse" if has_nought(shown, i, j) else "no mark"
            raise TestFailure(f"the canvas never showed a cross in cell ({i}, {j}); it shows {what} there")
        return self.picture()

    def mark(self, i, j, tap=False):
        """A click (or a tap) on the cell; returns the picture with its cross."""
        x, y = self.cell_point(i, j)
        (self.page.tap if tap else self.page.click)(x, y)
        return self.wait_for_cross(i, j)

    def empty_cell(self, cells, picture=None):
        """The first of these cells that the picture shows empty: the
        computer's answers may have taken any cell picked in advance."""
        picture = picture or self.picture()
        cell = next((c for c in cells if not has_cross(picture, *c) and not has_nought(picture, *c)), None)
        check(cell is not None, f"none of the cells {cells} is empty")
        return cell

    def mark_any(self, cells, tap=False):
        return self.mark(*self.empty_cell(cells), tap=tap)

    def escape(self):
        self.page.key("Escape", "Escape", 27)

    def end_by_escape(self):
        """Esc, then the two moves that it ends the game after, by clicks
        in row 1; returns once the program's line is on the page."""
        self.escape()
        self.mark(1, 1)
        self.mark_any([(3, 1), (5, 1), (7, 1)])
        self.wait_for_output("0 VOITTI!\n")

    def first_picture_shown(self, expected):
        return self.wait_for_picture(lambda p: p == expected, "the first picture", timeout=5)


def still(game, expected, seconds=0.3):
    """The picture stays as expected while the game runs on for a while."""
    time.sleep(seconds)
    return game.picture() == expected
