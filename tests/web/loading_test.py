"""Loading the page when something goes wrong: the program's files not
served, served broken or cut short, a kept copy gone bad or emptied, the page opened
as a file; and the page under its Content-Security-Policy, as its meta tag
and as the header that docs/web.md gives. Each test serves the site on a
server of its own, whose faults it sets (game_page.Site)."""

import json
import os
import re
import time

import pytest

from game_page import ESCAPED, Game, Site, TestFailure, check

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
NOT_LOADED = "The game could not be loaded ("
PLAYING = "document.getElementById('status').textContent === 'Playing.'"
TRY_AGAIN = ("(() => { const b = document.getElementById('new-game');"
             " return !b.hidden && b.textContent === 'Try again'; })()")
CONTROLLED = "navigator.serviceWorker.controller !== null"
# Every report of a blocked load or script, from the start of the page.
WATCH_POLICY = """window.policyViolations = [];
  document.addEventListener('securitypolicyviolation',
    (event) => policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`));"""


def check_failed_and_retried(game, site, what):
    """The page says it could not load, within seconds, and offers to try
    again; tried again with the fault gone, it plays."""
    try:
        game.page.wait_for(f"document.getElementById('status').textContent.includes({json.dumps(NOT_LOADED)})"
                           f" && {TRY_AGAIN}", timeout=5)
    except Exception:
        raise TestFailure(f"{what}: the page says {game.status()!r}, with no way to try again")
    site.faults.clear()
    game.page.evaluate("document.getElementById('new-game').click()")
    game.page.wait_for(PLAYING, timeout=10)


def test_program_that_does_not_come(browser, site_dir, pictures):
    for path, fault in [("/fiveinarow.js", 404), ("/fiveinarow.wasm", 404), ("/fiveinarow.wasm", 500),
                        ("/fiveinarow.wasm", "cut")]:
        site = Site(site_dir)
        site.faults[path] = fault
        game = None
        try:
            game = Game(browser, site)
            check_failed_and_retried(game, site, f"{path} answered {fault}")
            game.first_picture_shown(pictures.first)
        finally:
            if game:
                game.close()
            site.stop()


def kept_page(game):
    """The text of the page that the site's one cache keeps, or None."""
    return game.page.evaluate("caches.keys().then((names) => names.length === 1 ? caches.open(names[0]) : null)"
                              ".then((cache) => cache && cache.match('index.html'))"
                              ".then((page) => page ? page.text() : null)", True)


def test_kept_copy_gone_bad(browser, site_dir, pictures):
    # The worker's copy of the .wasm replaced by 4 bytes, of the page emptied
    # (a page with no script could never say so): the worker never serves
    # them, but the server's, and keeps the site anew, whole.
    for name, body in [("fiveinarow.wasm", "new Uint8Array([0, 97, 115, 109])"), ("index.html", "''")]:
        site = Site(site_dir)
        game = None
        try:
            game = Game(browser, site)
            game.page.wait_for(PLAYING)
            game.page.wait_for(CONTROLLED, timeout=10)
            whole = kept_page(game)
            game.page.evaluate(f"caches.keys().then((names) => caches.open(names[0])).then((cache) =>"
                               f" cache.put('{name}', new Response({body})))", True)
            for load in ("first", "second"):
                game.page.reload()
                try:
                    game.page.wait_for(PLAYING, timeout=10)
                except Exception:
                    raise TestFailure(f"the {load} load after the kept {name} went bad says {game.status()!r}")
                game.first_picture_shown(pictures.first)
            deadline = time.monotonic() + 10
            while kept_page(game) != whole:
                check(time.monotonic() < deadline, f"after the kept {name} went bad, the site is not kept whole again")
                time.sleep(0.1)
        finally:
            if game:
                game.close()
            site.stop()


def test_failed_load_forgets_the_kept_site(browser, site_dir, pictures):
    # A .wasm the worker does not keep, and the server's does not compile:
    # the page forgets what the worker kept, and the worker, before it
    # offers to try again. Served to be checked at every use, so that the
    # browser's own cache never answers for the server.
    site = Site(site_dir, headers={"Cache-Control": "no-cache"})
    game = None
    try:
        game = Game(browser, site)
        game.page.wait_for(PLAYING)
        game.page.wait_for(CONTROLLED, timeout=10)
        game.page.evaluate("caches.keys().then((names) => caches.open(names[0]))"
                           ".then((cache) => cache.delete('fiveinarow.wasm'))", True)
        site.faults["/fiveinarow.wasm"] = "junk"
        game.page.reload()
        game.page.wait_for(TRY_AGAIN, timeout=5)
        left = game.page.evaluate("Promise.all([caches.keys(), navigator.serviceWorker.getRegistration()])"
                                  ".then(([names, registration]) => [names, registration === undefined])", True)
        check(left == [[], True], f"the failed load left caches or a worker behind: {left}")
        check_failed_and_retried(game, site, "a .wasm that does not compile")
        game.first_picture_shown(pictures.first)
    finally:
        if game:
            game.close()
        site.stop()


def test_opened_as_a_file(browser, site_dir, pictures):
    page = browser.new_page()
    try:
        page.open("file://" + os.path.abspath(os.path.join(site_dir, "index.html")))
        page.wait_for("document.getElementById('status').textContent.includes('must be served')", timeout=5)
        time.sleep(0.5)  # and it stays so, whatever the program's script does
        said = page.evaluate("document.getElementById('status').textContent")
        check("docs/web.md" in said, f"opened as a file, the page says {said!r}")
    finally:
        page.close()


def page_policy(site_dir):
    with open(os.path.join(site_dir, "index.html")) as f:
        return re.search(r'http-equiv="Content-Security-Policy" content="([^"]+)"', f.read()).group(1)


@pytest.mark.needs("script_before_load")
def test_content_security_policy(browser, site_dir, pictures):
    policy = page_policy(site_dir)
    with open(os.path.join(SOURCES, "docs", "web.md")) as f:
        documented = re.findall(r"^Content-Security-Policy: (.+)$", f.read(), re.M)
    check(documented == [policy], f"docs/web.md gives the header {documented}, the page {policy!r}")
    for headers in [None, {"Content-Security-Policy": policy}]:
        site = Site(site_dir, headers=headers)
        game = None
        try:
            game = Game(browser, site, before_load=[WATCH_POLICY])
            game.first_picture_shown(pictures.first)
            game.end_by_escape()
            game.check_result("0 VOITTI!\n", ESCAPED)
            game.check_closed(ESCAPED, lambda: game.page.key("x", "KeyX", 88, text="x"))
            blocked = game.page.evaluate("policyViolations")
            how = "the header and the meta tag" if headers else "the meta tag"
            check(not blocked and not game.page.errors(), f"under {how}: blocked {blocked}, errors {game.page.errors()}")
        finally:
            if game:
                game.close()
            site.stop()
