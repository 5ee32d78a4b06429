#!/usr/bin/python3
"""The web site's figures, measured in headless Chromium (the DevTools client
of tests/web): load to the first picture, a press to its cross on the canvas,
CPU while the game waits, and the site's size gzipped.

Usage: web_bench.py SITE_DIR
Standard output: one row per figure, tab-separated: what, figure, goal, met.
Each figure is measured in the page itself (performance.now), at its own
canvas updates, so the time of reading the canvas back is not counted."""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import devtools  # noqa: E402
from game_page import Game, Site, has_cross, has_nought  # noqa: E402

LOADS = 5
MOVES = 20           # goal: at least 15
PRESS_GOAL_MS = 8
IDLE_SECONDS = 5
CPU_GOAL_PERCENT = 10
SIZE_GOAL_KB = 100

# Notes the time of every canvas update and of the first one that shows the
# grid (the corner pixel (0, 0) white), and of each press.
HOOKS = """
  window.benchPresents = [];
  window.benchPresses = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    const now = performance.now();
    benchPresents.push(now);
    if (window.benchFirstPicture === undefined && this.getImageData(0, 0, 1, 1).data[0] === 255)
      window.benchFirstPicture = now;
  };
  window.benchReleases = [];
  addEventListener('mousedown', () => benchPresses.push(performance.now()), true);
  addEventListener('mouseup', () => benchReleases.push(performance.now()), true);
"""


def row(what, figure, goal, met):
    print(f"{what}\t{figure}\t{goal}\t{met}", flush=True)


def load_to_first_picture(browser, site):
    times = []
    for _ in range(LOADS):  # each in a fresh context: nothing cached
        game = Game(browser, site, before_load=[HOOKS])
        try:
            times.append(game.page.wait_for("window.benchFirstPicture"))
        finally:
            game.close()
    return statistics.median(times), min(times), max(times)


def press_to_cross(browser, site):
    """From the mousedown to the canvas update that shows its cross. The game
    marks a cell at the press's release, so this includes the time between
    the two events of a click as Input.dispatchMouseEvent sends them (about a
    millisecond here); a person's own click holds longer."""
    game = Game(browser, site, before_load=[HOOKS])
    try:
        game.page.wait_for("window.benchFirstPicture")
        delays = []
        # Cells with odd column and odd row: no two touch, so the person's
        # crosses never make five and the game goes on.
        cells = [(i, j) for j in range(1, 21, 2) for i in range(1, 21, 2)]
        picture = game.picture()
        for i, j in cells:
            if len(delays) == MOVES:
                break
            if has_cross(picture, i, j) or has_nought(picture, i, j):
                continue
            presents = game.page.evaluate("benchPresents.length")
            x, y = game.cell_point(i, j)
            game.page.click(x, y)
            picture = game.wait_for_picture(lambda p: has_cross(p, i, j), f"a cross in ({i}, {j})")
            pressed, released, shown = game.page.evaluate(f"[benchPresses.at(-1), benchReleases.at(-1), benchPresents[{presents}]]")
            delays.append(shown - pressed)
            time.sleep(0.05)
        return delays, game.page.evaluate("document.getElementById('output').textContent")
    finally:
        game.close()


def process_tree_cpu_seconds(root_pid):
    """User and system CPU time of a process and all its descendants."""
    ticks = os.sysconf("SC_CLK_TCK")
    children = {}
    total = 0
    stats = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        stats[int(name)] = fields
        children.setdefault(int(fields[1]), []).append(int(name))
    todo = [root_pid]
    while todo:
        pid = todo.pop()
        if pid in stats:
            total += int(stats[pid][11]) + int(stats[pid][12])
        todo.extend(children.get(pid, []))
    return total / ticks


def cpu_while_waiting(browser, site):
    game = Game(browser, site)
    try:
        game.page.wait_for("document.getElementById('status').textContent === 'Playing.'")
        game.page.send("Performance.enable")
        time.sleep(1)

        def page_task_seconds():
            metrics = game.page.send("Performance.getMetrics")["metrics"]
            return next(m["value"] for m in metrics if m["name"] == "TaskDuration")
        task_before = page_task_seconds()
        cpu_before = process_tree_cpu_seconds(browser.process.pid)
        started = time.monotonic()
        time.sleep(IDLE_SECONDS)
        wall = time.monotonic() - started
        cpu = process_tree_cpu_seconds(browser.process.pid) - cpu_before
        task = page_task_seconds() - task_before
        return 100 * task / wall, 100 * cpu / wall
    finally:
        game.close()


def site_gzipped_bytes(site_dir):
    total = 0
    for name in sorted(os.listdir(site_dir)):
        with open(os.path.join(site_dir, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def main():
    site_dir = sys.argv[1]
    site = Site(site_dir)
    browser = devtools.Browser()
    try:
        median, low, high = load_to_first_picture(browser, site)
        row(f"Web: load to first picture (headless Chromium, 127.0.0.1, median of {LOADS} cold loads)",
            f"{median:.0f} ms (from {low:.0f} to {high:.0f})", "(reported)", "-")
        delays, output = press_to_cross(browser, site)
        if len(delays) < 15 or output:
            raise SystemExit(f"only {len(delays)} moves measured (output: {output!r})")
        median = statistics.median(delays)
        row(f"Web: press to cross on the canvas (median of {len(delays)} moves)",
            f"{median:.1f} ms (from {min(delays):.1f} to {max(delays):.1f})", f"<= {PRESS_GOAL_MS} ms",
            "yes" if median <= PRESS_GOAL_MS else "NO")
        page, whole = cpu_while_waiting(browser, site)
        row(f"Web: CPU while the game waits ({IDLE_SECONDS} s; the page's thread / all of Chromium)",
            f"{page:.1f} % / {whole:.1f} % of one core", f"<= {CPU_GOAL_PERCENT} %",
            "yes" if whole <= CPU_GOAL_PERCENT else ("NO (yes on the page's thread)" if page <= CPU_GOAL_PERCENT else "NO"))
    finally:
        browser.close()
        site.stop()
    size = site_gzipped_bytes(site_dir) / 1024
    row("Web: the whole site, each file gzipped -9", f"{size:.1f} KB", f"<= {SIZE_GOAL_KB} KB",
        "yes" if size <= SIZE_GOAL_KB else "NO")


if __name__ == "__main__":
    main()
