#!/usr/bin/python3
"""The web site's figures in each engine that the web tests play it in
(headless Chromium, headless Firefox ESR, WebKitGTK in Xvfb; the tests'
clients drive them): load to the first picture, and against its floor (a
page of one canvas and one putImageData, on the same server), a click's
release to its cross on the board, CPU while the game waits; the standard audit's
performance score and blocking time (Lighthouse, in Chromium;
lighthouse.py); and the site's size gzipped.

Usage: web_bench.py SITE_DIR LIGHTHOUSE_DIR
Standard output: one row per figure, tab-separated: what, figure, goal, met.
Times are measured in the page itself (performance.now): the load to the
page's own "first picture" mark, a click's release to the board's update
that shows its cross; so the time of the protocols' round trips is not
counted. The loads are served over HTTP/1.1 with connections kept open, as a
real server serves them; over Python's HTTP/1.0, a new connection for each
file, Firefox took about 150 ms longer.
FIVE_WEB_ENGINES (default "chromium firefox webkit") chooses the engines."""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import bidi  # noqa: E402
import devtools  # noqa: E402
import lighthouse  # noqa: E402
import process_cpu  # noqa: E402
import webdriver  # noqa: E402
from game_page import Game, Site, has_cross, has_nought  # noqa: E402

ENGINES = {"chromium": ("headless Chromium", devtools.Browser), "firefox": ("headless Firefox ESR", bidi.Browser),
           "webkit": ("WebKitGTK in Xvfb", webdriver.Browser)}
LOADS = 9            # single cold loads here vary by tens of milliseconds
LOAD_GOAL_MS = 150
LOAD_PAUSE_SECONDS = 2
MOVES = 20           # goal: at least 15
PRESS_GOAL_MS = 2
# The audit's performance score in each preset, and the mobile preset's
# total blocking time (its processor slowed 4 times).
PERFORMANCE_GOALS = {"desktop": 100, "mobile": 95}
BLOCKING_GOAL_MS = 150
IDLE_SECONDS = 10
CPU_GOAL_PERCENT = 1
SIZE_GOAL_KB = 100

# Put in once the page has loaded: notes the time of each update of the
# board (board_view.js), and of each press and release as the window first
# sees them (pointer events come before mouse events).
HOOKS = """(() => {
    window.benchPresents = [];
    window.benchPresses = [];
    window.benchReleases = [];
    const put = BoardView.put;
    BoardView.put = function (...args) {
      put.apply(this, args);
      benchPresents.push(performance.now());
    };
    addEventListener('pointerdown', () => benchPresses.push(performance.now()), true);
    addEventListener('pointerup', () => benchReleases.push(performance.now()), true);
  })()"""
# Counts the timers that the page sets from now on: the game sets one each
# time it goes to sleep, so their count is how often it woke.
COUNT_TIMERS = """(() => {
    window.timersSet = 0;
    const setTimer = window.setTimeout;
    window.setTimeout = function (...args) { ++window.timersSet; return setTimer.apply(this, args); };
  })()"""
FIRST_PICTURE = "performance.getEntriesByName('first picture').map((mark) => mark.startTime)[0]"


def row(what, figure, goal, met):
    print(f"{what}\t{figure}\t{goal}\t{met}", flush=True)


# The floor of a first picture: a page that shows one 640 x 480 canvas with
# one putImageData, and nothing else, served beside the site.
FLOOR_PATH = "/floor.html"
FLOOR_PAGE = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Floor</title></head>
<body style="margin: 0; background: #000"><canvas id="canvas" width="640" height="480"></canvas>
<script>
const context = document.getElementById('canvas').getContext('2d', {alpha: false});
context.putImageData(context.createImageData(640, 480), 0, 0);
performance.mark('first picture');
</script></body></html>
"""
LOAD_RATIO_GOAL = 1.25


def load_to_first_picture(browser, site_dir, path=""):
    """The median, least and most of LOADS cold loads of the page at path
    (the game's by default) to its first picture, in ms."""
    times = []
    for _ in range(LOADS):  # each from a server of its own: a new origin, nothing cached
        site = Site(site_dir, keep_alive=True)
        site.pages[FLOOR_PATH] = FLOOR_PAGE
        page = browser.new_page()
        try:
            page.open(site.url + path.lstrip("/"))
            times.append(page.wait_for(FIRST_PICTURE))
        finally:
            page.close()
            site.stop()
        # Each load from a browser at rest, as a player's would be: the page
        # before leaves its worker's install and its cache being written, which
        # delayed Firefox's next requests by up to 300 ms.
        time.sleep(LOAD_PAUSE_SECONDS)
    return statistics.median(times), min(times), max(times)


def click_to_cross(browser, site):
    """Each click's time from press to release as the client sends it, and
    from that release to the board's update that shows its cross: the game
    marks a cell at the release, so the second is the game's own delay, and
    the first a person's hold (a millisecond or three from the clients)."""
    game = Game(browser, site)
    try:
        game.page.wait_for(FIRST_PICTURE)
        game.page.evaluate(HOOKS)
        holds, delays = [], []
        # Cells with odd column and odd row: no two touch, so the person's
        # crosses never make five and the game goes on.
        cells = [(i, j) for j in range(1, 21, 2) for i in range(1, 21, 2)]
        picture = game.picture()
        for i, j in cells:
            if len(delays) == MOVES:
                break
            if has_cross(picture, i, j) or has_nought(picture, i, j):
                continue
            game.page.click(*game.cell_point(i, j))
            picture = game.wait_for_cross(i, j)
            # The first update after the release: the one with the cross
            # (the computer's answer follows it).
            pressed, released, shown = game.page.evaluate(
                "[benchPresses.at(-1), benchReleases.at(-1),"
                " benchPresents.find((t) => t >= benchReleases.at(-1))]")
            holds.append(released - pressed)
            delays.append(shown - released)
            time.sleep(0.05)
        return holds, delays, game.output()
    finally:
        game.close()


SETTLE_SECONDS = 3  # for the browser's own work on a new page


def cpu_seconds_over(browser, seconds):
    """CPU seconds of the page's processes and of all the browser's, and the
    wall-clock seconds they were measured over."""
    pages = browser.page_processes()
    everything = process_cpu.descendants(browser.process.pid)
    page_before, all_before = process_cpu.cpu_seconds(pages), process_cpu.cpu_seconds(everything)
    started = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - started
    return process_cpu.cpu_seconds(pages) - page_before, process_cpu.cpu_seconds(everything) - all_before, wall


def cpu_of_a_blank_page(browser):
    """The same, with about:blank: what the engine itself costs."""
    page = browser.new_page()
    try:
        page.open("about:blank")
        time.sleep(SETTLE_SECONDS)
        pages, whole, wall = cpu_seconds_over(browser, IDLE_SECONDS)
        return 100 * pages / wall, 100 * whole / wall
    finally:
        page.close()


def cpu_while_waiting(browser, site):
    """The share of one core that the page's processes, and all of the
    browser's, use while the game waits for a click; and the game's wakes
    a second."""
    game = Game(browser, site)
    try:
        game.page.wait_for(FIRST_PICTURE)
        game.page.evaluate(COUNT_TIMERS)
        time.sleep(SETTLE_SECONDS)
        wakes_before = game.page.evaluate("timersSet")
        page, whole, wall = cpu_seconds_over(browser, IDLE_SECONDS)
        wakes = game.page.evaluate("timersSet") - wakes_before
        return 100 * page / wall, 100 * whole / wall, wakes / wall
    finally:
        game.close()


def measure(engine, site_dir, site):
    name, browser_class = ENGINES[engine]
    browser = browser_class()
    try:
        # First, while the browser has no other page behind it.
        page, whole = cpu_of_a_blank_page(browser)
        row(f"Web, {name}: beside it, CPU with a blank page ({IDLE_SECONDS} s; the same processes)",
            f"{page:.2f} % / {whole:.1f} % of one core", "(reported)", "-")
        page, whole, wakes = cpu_while_waiting(browser, site)
        row(f"Web, {name}: CPU while the game waits ({IDLE_SECONDS} s; the page's processes / all the browser's)",
            f"{page:.2f} % / {whole:.1f} % of one core", f"<= {CPU_GOAL_PERCENT} %",
            "yes" if page <= CPU_GOAL_PERCENT else "NO")
        row(f"Web, {name}: wake-ups of the waiting game a second", f"{wakes:.1f}", "(reported)", "-")
        median, low, high = load_to_first_picture(browser, site_dir)
        row(f"Web, {name}: load to first picture (127.0.0.1, median of {LOADS} cold loads)",
            f"{median:.0f} ms (from {low:.0f} to {high:.0f})", f"<= {LOAD_GOAL_MS} ms",
            "yes" if median <= LOAD_GOAL_MS else "NO")
        floor, floor_low, floor_high = load_to_first_picture(browser, site_dir, FLOOR_PATH)
        row(f"Web, {name}: beside it, its floor: one canvas and one putImageData (the same server and loads)",
            f"{floor:.0f} ms (from {floor_low:.0f} to {floor_high:.0f})", "(reported)", "-")
        ratio = median / floor
        row(f"Web, {name}: load to first picture against its floor", f"{ratio:.2f}", f"<= {LOAD_RATIO_GOAL}",
            "yes" if ratio <= LOAD_RATIO_GOAL else "NO")
        holds, delays, output = click_to_cross(browser, site)
        if len(delays) < 15 or output:
            raise SystemExit(f"{engine}: only {len(delays)} moves measured (output: {output!r})")
        median = statistics.median(delays)
        row(f"Web, {name}: a click's release to its cross on the board (median of {len(delays)} moves)",
            f"{median:.1f} ms (from {min(delays):.1f} to {max(delays):.1f})", f"<= {PRESS_GOAL_MS} ms",
            "yes" if median <= PRESS_GOAL_MS else "NO")
        row(f"Web, {name}: beside it, the client's click from press to release (median)",
            f"{statistics.median(holds):.1f} ms", "(reported)", "-")
    finally:
        browser.close()


def audit(site, folder):
    """Lighthouse's performance score in both presets, and the blocking time
    under the mobile one, with the long tasks it counted."""
    command = lighthouse.install(folder)
    for preset in ("desktop", "mobile"):
        report = lighthouse.audit(command, site.url, preset)
        score = lighthouse.scores(report)["performance"]
        goal = PERFORMANCE_GOALS[preset]
        row(f"Web, Lighthouse {preset}: performance score", f"{score}", f">= {goal}", "yes" if score >= goal else "NO")
        if preset == "mobile":
            blocking = lighthouse.figure(report, "total-blocking-time")
            tasks = ", ".join(f"{duration} ms {script or 'page'}" for _, duration, script in lighthouse.long_tasks(report))
            row(f"Web, Lighthouse mobile: total blocking time (long tasks: {tasks or 'none'})",
                f"{blocking:.0f} ms", f"<= {BLOCKING_GOAL_MS} ms", "yes" if blocking <= BLOCKING_GOAL_MS else "NO")


def site_gzipped_bytes(site_dir):
    total = 0
    for name in sorted(os.listdir(site_dir)):
        with open(os.path.join(site_dir, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def main():
    site_dir, lighthouse_dir = sys.argv[1:3]
    site = Site(site_dir)
    try:
        for engine in os.environ.get("FIVE_WEB_ENGINES", "chromium firefox webkit").split():
            measure(engine, site_dir, site)
        audit(site, lighthouse_dir)
    finally:
        site.stop()
    size = site_gzipped_bytes(site_dir) / 1024
    row("Web: the whole site, each file gzipped -9", f"{size:.1f} KB", f"<= {SIZE_GOAL_KB} KB",
        "yes" if size <= SIZE_GOAL_KB else "NO")


if __name__ == "__main__":
    main()
