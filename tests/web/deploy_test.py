"""A site owner puts a new version over the old one, in the same folder of
the server, while players have the old one kept by its service worker, and
then takes the site away (retire-sw.js).

Both versions are the built site as another build would make it, their
workers written by the build's own script (write_service_worker.cmake):
the old one with a test's hook in its page (HOLD_WASM), the new one with
that, a mark in its page and another .wasm (the same program with a
section of its own).

Each test serves a folder of its own on a server of its own: a new origin,
so no worker or cache of another test is there. They run in every engine:
WebKitGTK's MiniBrowser, too, runs service workers on http://127.0.0.1."""

import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import time

from game_page import Game, Site, check

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
NEW_VERSION_MARK = '<meta name="five-test-version" content="new">\n'
IS_NEW_VERSION = "document.querySelector('meta[name=five-test-version]') !== null"
CONTROLLED = "navigator.serviceWorker.controller !== null"
PLAYING = "document.getElementById('status').textContent === 'Playing.'"
HEX = "(digest) => Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('')"

# In both versions' pages, before their own scripts: on a load asked for
# with hold-wasm in the session's storage, the page fetches its .wasm only
# once a new worker is installed (as a slow device might, the new worker's
# downloads done first): once the new worker controls the page, or has
# waited for half a second. It notes the SHA-256 of what it got as
# wasmDigest.
# A hook in the page itself, as only that runs before the page's scripts in
# every engine: a script of the site's own (hold-wasm.js), as the page's
# Content-Security-Policy runs no other.
HOLD_WASM_FILE = "hold-wasm.js"
HOLD_WASM_TAG = f'<script src="{HOLD_WASM_FILE}"></script>\n'
HOLD_WASM = f"""
if (sessionStorage.getItem('hold-wasm')) {{
  sessionStorage.removeItem('hold-wasm');
  const fetchNow = window.fetch, first = navigator.serviceWorker.controller;
  const newWorker = navigator.serviceWorker.getRegistration().then((registration) => {{
    registration.update().catch(() => {{}});
    let waitingSince = null;
    return new Promise(function wait(resolve) {{
      waitingSince = registration.waiting ? waitingSince || performance.now() : null;
      const waited = waitingSince && performance.now() - waitingSince >= 500;
      if (waited || navigator.serviceWorker.controller !== first) resolve();
      else setTimeout(() => wait(resolve), 20);
    }});
  }});
  window.fetch = (resource, options) => !String(resource).endsWith('.wasm') ? fetchNow(resource, options)
    : newWorker.then(() => fetchNow(resource, options)).then((response) => {{
        window.wasmDigest = response.clone().arrayBuffer().then((bytes) => crypto.subtle.digest('SHA-256', bytes))
          .then({HEX});
        return response;
      }});
}}
"""

# What the origin keeps: {cache: {path: SHA-256 in hex}}.
KEPT = f"""caches.keys().then((names) => Promise.all(names.map((name) => caches.open(name)
    .then((cache) => cache.keys())
    .then((requests) => Promise.all(requests.map((request) => caches.match(request, {{cacheName: name}})
      .then((response) => response.arrayBuffer())
      .then((bytes) => crypto.subtle.digest('SHA-256', bytes))
      .then((digest) => [new URL(request.url).pathname, ({HEX})(digest)]))))
    .then((files) => [name, Object.fromEntries(files)]))))
  .then((entries) => Object.fromEntries(entries))"""

# Asks the browser to look for a new worker now, and tells what became of
# the one it found: "installed", or "redundant" when its install failed.
# What became of the new version's worker, once no worker is installing
# any more: "waiting" or "activated" when it was taken, "redundant" when the
# worker before it still serves. The update is asked for here, but the
# page's own check at load (offline_play.js) or the browser's may have begun it
# already, and the browser may join the two: so this follows the
# registration, not one worker's events.
NEW_WORKER_FATE = """navigator.serviceWorker.getRegistration().then(async (registration) => {
    const before = registration.active;
    await registration.update().catch(() => {});
    while (registration.installing) await new Promise((resolve) => setTimeout(resolve, 20));
    if (registration.waiting) return 'waiting';
    return registration.active === before ? 'redundant' : 'activated';
  })"""


# --- the sites ---
def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def worker_files(site):
    """The files that the site's worker keeps, as the build recorded them."""
    with open(os.path.join(site, "sw.js")) as f:
        return re.findall(r"\['([^']+)', 'sha256-", f.read())


def leb128(n):
    out = bytearray()
    while True:
        byte, n = n & 0x7F, n >> 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out)


def rebuild(site, folder, head, wasm_section=None):
    """Writes into FOLDER the site as a build would make it with the test's
    hook (HOLD_WASM) and HEAD at the end of the page's head and, given one,
    a custom section (name, bytes) at the end of the .wasm."""
    shutil.copytree(site, folder)
    with open(os.path.join(folder, HOLD_WASM_FILE), "w") as f:
        f.write(HOLD_WASM)
    head = HOLD_WASM_TAG + head
    page = os.path.join(folder, "index.html")
    with open(page) as f:
        text = f.read()
    check("</head>" in text, "the page has no </head>")
    with open(page, "w") as f:
        f.write(text.replace("</head>", head + "</head>", 1))
    if wasm_section:
        name, payload = wasm_section
        body = leb128(len(name)) + name + payload
        with open(os.path.join(folder, "fiveinarow.wasm"), "ab") as f:
            f.write(b"\0" + leb128(len(body)) + body)
    files = [os.path.join(folder, name) for name in worker_files(site) + [HOLD_WASM_FILE]]
    subprocess.run(["cmake", f"-DSITE={folder}", f"-DTEMPLATE={SOURCES}/web/site/sw.js.in",
                    f"-DFILES={';'.join(files)}", "-P", f"{SOURCES}/web/site/write_service_worker.cmake"],
                   check=True)


def expected_cache(site):
    """{path: SHA-256} of what the site's worker keeps, as KEPT gives it."""
    return {f"/{name}": digest(os.path.join(site, name)) for name in worker_files(site)}


def upload(source, target):
    """Puts a file on the server, as an upload does some time after the last:
    with a later time than any file served before. Python's server answers a
    browser's check of a file by its time, to the second, so a file replaced
    within the second it was served would pass for unchanged (304)."""
    shutil.copyfile(source, target)
    later = time.time() + 2
    os.utime(target, (later, later))


class Deployment:
    """The old version, the new one, and the folder served, which holds the
    old version at first."""

    def __init__(self, site_dir, headers=None):
        self.root = tempfile.mkdtemp(prefix="five-web-deploy-")
        self.old, self.new, self.served = (os.path.join(self.root, name) for name in ("old", "new", "served"))
        rebuild(site_dir, self.old, "")
        rebuild(site_dir, self.new, NEW_VERSION_MARK, (b"five-test", b"the new version"))
        shutil.copytree(self.old, self.served)
        self.site = Site(self.served, headers=headers)

    def put(self, names):
        """Uploads these files of the new version."""
        for name in names:
            upload(os.path.join(self.new, name), os.path.join(self.served, name))

    def close(self):
        self.site.stop()
        shutil.rmtree(self.root, ignore_errors=True)


# --- the page ---
def kept(game):
    return game.page.evaluate(KEPT, True)


def load_until_controlled(deployment, browser):
    """The old version, loaded until its worker controls the page and keeps
    the old site whole."""
    game = Game(browser, deployment.site)
    game.page.wait_for(PLAYING)
    game.page.wait_for(CONTROLLED, timeout=10)
    cached = kept(game)
    check(list(cached.values()) == [expected_cache(deployment.old)],
          f"the old version's worker keeps {cached}, not the old version")
    return game


def reload_and_play(game, pictures):
    game.page.reload()
    game.page.wait_for(PLAYING)
    game.first_picture_shown(pictures.first)
    game.mark(1, 1)


# --- the tests ---
def test_deploying_twice(browser, site_dir, pictures):
    # The new version uploaded over the old one in two goes: all but its
    # .wasm (a mix the players' worker never takes), then the rest. Served
    # as many hosts serve static files, to be kept for a while: the
    # browser's own cache then holds the old files, which the new worker
    # must never take for the new ones.
    deployment = Deployment(site_dir, headers={"Cache-Control": "max-age=600"})
    game = None
    try:
        game = load_until_controlled(deployment, browser)
        old = kept(game)
        [old_cache] = old
        deployment.put(name for name in os.listdir(deployment.new) if name != "fiveinarow.wasm")
        fate = game.page.evaluate(NEW_WORKER_FATE, True)
        check(fate == "redundant", f"the half upload's worker was {fate}, not refused")
        check(kept(game) == old, f"the half upload changed what is kept: {kept(game)}")
        reload_and_play(game, pictures)
        check(not game.page.evaluate(IS_NEW_VERSION), "the half upload's page is shown")
        check(kept(game) == old, f"a load with the half upload changed what is kept: {kept(game)}")

        deployment.put(["fiveinarow.wasm"])
        # The first load after it: the new worker installs while the page
        # loads, and the page still gets the old .wasm, as the rest of it.
        game.page.evaluate("sessionStorage.setItem('hold-wasm', 'yes')")
        reload_and_play(game, pictures)
        check(not game.page.evaluate(IS_NEW_VERSION), "the first load after the new version came shows it")
        got = game.page.wait_for("window.wasmDigest", await_promise=True)
        check(got == digest(os.path.join(deployment.old, "fiveinarow.wasm")),
              "the old page got the new version's .wasm from the worker that installed while it loaded")
        # The new worker takes over while that page is open: the second load
        # is the new version, kept whole.
        game.page.wait_for(f"caches.keys().then((names) => names.length === 1 && names[0] !== '{old_cache}')",
                           timeout=15, await_promise=True)
        reload_and_play(game, pictures)
        check(game.page.evaluate(IS_NEW_VERSION), "the second load after the new version came shows the old one")
        cached = kept(game)
        check(list(cached.values()) == [expected_cache(deployment.new)],
              f"the new version's worker keeps {cached}, not the new version")

        deployment.site.stop()  # and the new version plays offline
        game.page.reload()
        check(game.page.evaluate(IS_NEW_VERSION), "offline, the page is the old version")
        game.first_picture_shown(pictures.first)
        game.mark(1, 1)
    finally:
        if game:
            game.close()
        deployment.close()


def test_retired_site(browser, site_dir, pictures):
    # The site's files all replaced by retire-sw.js as sw.js: the next visit
    # still gets the kept version, whose check for a new worker brings the
    # retiring one; it clears the site and loads the open page again, which
    # then shows the server's answer with no worker behind it.
    deployment = Deployment(site_dir)
    game = None
    try:
        game = load_until_controlled(deployment, browser)
        shutil.rmtree(deployment.served)
        os.mkdir(deployment.served)
        upload(os.path.join(site_dir, "retire-sw.js"), os.path.join(deployment.served, "sw.js"))
        game.page.reload()
        game.page.wait_for("document.readyState === 'complete' && document.getElementById('canvas') === null"
                           " && navigator.serviceWorker.controller === null", timeout=15)
        gone = game.page.evaluate("Promise.all([caches.keys(), navigator.serviceWorker.getRegistration()])"
                                  ".then(([names, registration]) => [names, registration === undefined])", True)
        check(gone == [[], True], f"the retired site left caches or a worker behind: {gone}")
    finally:
        if game:
            game.close()
        deployment.close()
