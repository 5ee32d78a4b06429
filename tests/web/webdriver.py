"""A small client of classic WebDriver (HTTP), for WebKitGTK's
WebKitWebDriver: starts a private Xvfb, the driver and its MiniBrowser in
automation mode, and drives the page in its one window. Python's own urllib
is all it needs.

Its pages offer what every engine's client offers (see game_page.py). What
the driver cannot do:
- touch: WebKitGTK turns a touch action into mouse events, so a tap is a
  click here and the finger's own path is never taken;
- emulate a screen: no device pixel ratio but the display's, which is 1;
- show the focus: its window never has the system's focus, so :focus
  never matches (the focus itself moves as it should);
- scripts before a page loads, and the page's log: the page's uncaught
  exceptions and console errors are caught by listeners put in right after
  it has loaded, so anything earlier goes unseen;
- a page with storage of its own: each new page is the same window again,
  sharing the session's storage, so a test keeps apart by its own server's
  origin where that matters. (A second tab is no help: input sent to a tab
  that is not shown never arrives.)
"""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import browser_process
import polling
import process_cpu
import webdriver_actions as actions

DRIVER = os.environ.get("FIVE_WEBKIT_DRIVER", "/usr/bin/WebKitWebDriver")

# Put in right after a page has loaded: keeps what the page reports as errors.
CATCH_ERRORS = """
  if (!window.pageErrors) {
    window.pageErrors = [];
    addEventListener('error', (event) => pageErrors.push('uncaught: ' + event.message));
    addEventListener('unhandledrejection', (event) => pageErrors.push('unhandled rejection: ' + event.reason));
    const error = console.error;
    console.error = (...args) => { pageErrors.push('console: ' + args.join(' ')); error.apply(console, args); };
  }
"""


class WebDriverError(Exception):
    pass


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    name = "webkit"

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="five-web-webkit-")
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24",
                                      "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            display = f.readline().strip()
        if not display:
            raise WebDriverError("Xvfb did not start")
        environment = dict(os.environ, DISPLAY=f":{display}", HOME=self.home, XDG_RUNTIME_DIR=self.home,
                           XDG_CACHE_HOME=f"{self.home}/cache", XDG_CONFIG_HOME=f"{self.home}/config",
                           XDG_DATA_HOME=f"{self.home}/data", GDK_BACKEND="x11")
        environment.pop("WAYLAND_DISPLAY", None)
        self.port = _free_port()
        self.process = subprocess.Popen([DRIVER, f"--port={self.port}"], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while True:
            try:
                self._request("GET", "/status", timeout=1)
                break
            except (OSError, WebDriverError):
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.close()
                    raise WebDriverError("WebKitWebDriver did not start")
                time.sleep(0.05)
        session = self._request("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"args": ["--automation"]}}}}, timeout=60)
        self.session = f"/session/{session['sessionId']}"

    def _request(self, method, path, body=None, timeout=30):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.load(response)["value"]
        except urllib.error.HTTPError as error:
            value = json.load(error).get("value", {})
            raise WebDriverError(f"{method} {path}: {value.get('error')}: {value.get('message')}")

    def command(self, method, path, body=None, timeout=30):
        return self._request(method, self.session + path, body, timeout)

    def page_processes(self):
        """WebKit's web processes, where pages run."""
        return process_cpu.descendants(self.process.pid, "WebKitWebProcess")

    def close(self):
        try:
            if getattr(self, "session", None):
                try:
                    self._request("DELETE", self.session, timeout=10)
                except (OSError, WebDriverError):
                    pass
        finally:
            browser_process.stop(self.process)
            browser_process.stop(self.xvfb)
            shutil.rmtree(self.home, ignore_errors=True)

    def pump(self, seconds):
        time.sleep(seconds)

    def new_page(self, width=800, height=700):
        page = Page(self)
        page.resize_window(width, height)
        return page


class Page:
    # What the tests may need that this client cannot give (conftest.py's
    # NEEDS), and why. The page's errors it reads only through listeners put
    # in once the page has loaded.
    cannot = {
        "touch": "WebKitGTK turns a touch action into mouse events",
        "script_before_load": "classic WebDriver runs no script before a page loads",
        "browser_language": "MiniBrowser takes its languages from the system",
        "console_messages": "classic WebDriver does not read the page's log",
        "accessibility_tree": "classic WebDriver has no command that gives it",
        "emulated_screen": "no device pixel ratio but the display's, which is 1, and no screen but Xvfb's",
        "screenshot": "this client takes none (the screens' tests read Chromium's, from DevTools)",
    }
    # Its window in Xvfb, with no window manager, never has the system's
    # focus: the page's focus moves, but :focus never matches, so no ring
    # is drawn.
    shows_focus = False

    def __init__(self, browser):
        self.browser = browser

    def command(self, method, path, body=None, timeout=30):
        return self.browser.command(method, path, body, timeout)

    def close(self):
        self.command("DELETE", "/actions")
        self.command("POST", "/url", {"url": "about:blank"})

    def evaluate(self, expression, await_promise=False):
        """The expression's value, through JSON. A promise is always waited for."""
        script = ("const done = arguments[arguments.length - 1];"
                  f" Promise.resolve(({expression})).then((value) => done(['value', JSON.stringify(value)]),"
                  " (error) => done(['error', String(error)]));")
        kind, value = self.command("POST", "/execute/async", {"script": script, "args": []})
        if kind == "error":
            raise WebDriverError(f"{expression[:60]}...: {value}")
        return json.loads(value) if value is not None else None

    def add_script_on_load(self, source):
        raise WebDriverError("classic WebDriver runs no script before a page loads")

    def open(self, url):
        self.command("POST", "/url", {"url": url}, timeout=60)
        self.evaluate(f"(() => {{ {CATCH_ERRORS} }})()")

    def reload(self):
        self.command("POST", "/refresh", {}, timeout=60)
        self.evaluate(f"(() => {{ {CATCH_ERRORS} }})()")

    def resize_window(self, width, height):
        self.command("POST", "/window/rect", {"width": width, "height": height})

    def wait_for(self, expression, timeout=10, interval=0.02, await_promise=False):
        return polling.wait_for(self, expression, timeout, interval, await_promise, WebDriverError)

    def errors(self):
        return self.evaluate("window.pageErrors || ['the page lost its error listeners']")

    # --- input, as the driver's actions give it ---
    def _act(self, *sources):
        self.command("POST", "/actions", {"actions": list(sources)})

    def mouse(self, kind, x, y, buttons):
        self._act(actions.mouse(kind, x, y))

    def click(self, x, y):
        self._act(actions.click(x, y))

    def tap(self, x, y):
        raise WebDriverError("WebKitGTK's driver gives no touch events")

    def key(self, key, code, key_code, text=None, shift=False):
        self._act(actions.key(key, text, shift))
