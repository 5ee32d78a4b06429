"""A small client of WebDriver BiDi, as Firefox has it built in: starts
headless Firefox ESR with a fresh profile, and drives pages over one
WebSocket. Debian's python3-websocket is all it needs.

Its pages offer what every engine's client offers (see game_page.py): each
page is a tab in a user context of its own (no storage shared with other
pages), its errors come from log.entryAdded, and input goes through
input.performActions, touch included, as Firefox's own input pipeline
delivers it. What it cannot do: emulate a mobile device (the viewport's
size and device pixel ratio only), or take the page's processes apart
from those of other pages.
"""

import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

import browser_process
import polling
import process_cpu
import webdriver_actions as actions

FIREFOX = os.environ.get("FIVE_FIREFOX", "/usr/bin/firefox-esr")

# A profile for a machine without a network: nothing fetched, reported or
# checked in the background.
PREFERENCES = {
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.page": 0,
    "browser.newtabpage.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "extensions.update.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "dom.input_events.security.minNumTicks": 0,
}


class BidiError(Exception):
    pass


class Browser:
    name = "firefox"

    def __init__(self, language=None):
        """language: the one language the browser asks pages for."""
        self.profile = tempfile.mkdtemp(prefix="five-web-firefox-")
        preferences = dict(PREFERENCES, **({"intl.accept_languages": language} if language else {}))
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in preferences.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        environment = dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1")
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port=0",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
        self.socket = websocket.create_connection(self._wait_for_address(), timeout=30, suppress_origin=True)
        self.next_id = 0
        self.events = []  # (method, params), oldest first
        self.send("session.new", {"capabilities": {}})
        self.send("session.subscribe", {"events": ["log.entryAdded"]})

    def _wait_for_address(self):
        port_file = os.path.join(self.profile, "WebDriverBiDiServer.json")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise BidiError(f"firefox ended with status {self.process.returncode}")
            try:
                with open(port_file) as f:
                    server = json.load(f)
                return f"ws://{server['ws_host']}:{server['ws_port']}/session"
            except (OSError, ValueError, KeyError):
                time.sleep(0.05)
        raise BidiError("firefox did not open its WebDriver BiDi port")

    def page_processes(self):
        """Firefox's content processes for web pages (not its utility ones):
        where pages run, those kept ready for the next ones included."""
        return process_cpu.descendants(self.process.pid, "-isForBrowser")

    def close(self):
        try:
            try:
                self.send("session.end", timeout=5)
            except (BidiError, OSError, websocket.WebSocketException):
                pass
            self.socket.close()
        finally:
            browser_process.stop(self.process)
            shutil.rmtree(self.profile, ignore_errors=True)

    def _receive(self, timeout):
        """The next message within this time, or None; events are kept."""
        self.socket.settimeout(max(timeout, 0.001))
        try:
            message = json.loads(self.socket.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if message.get("type") == "event":
            self.events.append((message["method"], message["params"]))
        return message

    def send(self, method, params=None, timeout=30):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            message = self._receive(deadline - time.monotonic())
            if message and message.get("id") == self.next_id:
                if message.get("type") == "error":
                    raise BidiError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})
        raise BidiError(f"{method}: no answer in {timeout} s")

    def pump(self, seconds):
        """Takes in the events that arrive within this time."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self._receive(deadline - time.monotonic())

    def new_page(self, width=800, height=700):
        user_context = self.send("browser.createUserContext")["userContext"]
        context = self.send("browsingContext.create", {"type": "tab", "userContext": user_context})["context"]
        page = Page(self, context, user_context)
        page.resize_window(width, height)
        return page


class Page:
    # What the tests may need that this client cannot give (conftest.py's
    # NEEDS), and why. Touch (input.performActions with pointerType touch),
    # scripts before a page's own (script.addPreloadScript), the browser's
    # language (intl.accept_languages), the page's errors and console messages
    # (log.entryAdded) and an emulated screen's size and ratio
    # (browsingContext.setViewport) it gives.
    cannot = {
        "accessibility_tree": "WebDriver BiDi has no command that gives it",
        "screenshot": "this client takes none (the screens' tests read Chromium's, from DevTools)",
        "window_size": "this client sizes the page's viewport, with no window frame around it",
    }
    shows_focus = True      # the focused element matches :focus, and shows its ring

    def __init__(self, browser, context, user_context):
        self.browser, self.context, self.user_context = browser, context, user_context
        self.ratio = None
        self.viewport = None
        self.preload = []

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, timeout)

    def close(self):
        self.send("browsingContext.close", {"context": self.context})
        for script in self.preload:
            self.send("script.removePreloadScript", {"script": script})
        self.send("browser.removeUserContext", {"userContext": self.user_context})

    def evaluate(self, expression, await_promise=False):
        """The expression's value, through JSON. A promise is always waited for."""
        result = self.send("script.evaluate", {
            "expression": f"Promise.resolve(({expression})).then((value) => JSON.stringify(value))",
            "target": {"context": self.context}, "awaitPromise": True, "resultOwnership": "none"})
        if result.get("type") == "exception":
            details = result["exceptionDetails"]
            raise BidiError(f"{expression[:60]}...: {details.get('text')}")
        value = result["result"]
        return json.loads(value["value"]) if value.get("type") == "string" else None

    def add_script_on_load(self, source):
        script = self.send("script.addPreloadScript", {"functionDeclaration": f"() => {{ {source} }}",
                                                       "userContexts": [self.user_context]})["script"]
        self.preload.append(script)

    def open(self, url):
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def reload(self):
        self.send("browsingContext.reload", {"context": self.context, "wait": "complete"})

    def resize_window(self, width, height):
        self.viewport = {"width": width, "height": height}
        self._set_viewport()

    def emulate_screen(self, width, height, ratio, mobile):
        """The viewport's size and device pixel ratio; Firefox has no mobile mode."""
        self.viewport = {"width": width, "height": height} if width else self.viewport
        self.ratio = ratio
        self._set_viewport()

    def _set_viewport(self):
        params = {"context": self.context, "viewport": self.viewport}
        if self.ratio:
            params["devicePixelRatio"] = self.ratio
        self.send("browsingContext.setViewport", params)

    def wait_for(self, expression, timeout=10, interval=0.02, await_promise=False):
        return polling.wait_for(self, expression, timeout, interval, await_promise, BidiError)

    def errors(self):
        return [f"{params.get('type')}: {params.get('text')}" for method, params in self.browser.events
                if method == "log.entryAdded" and params.get("level") == "error"
                and params.get("source", {}).get("context") == self.context]

    def console_messages(self):
        """(method, text) of each of the page's console calls: ("log", ...)."""
        return [(params.get("method"), params.get("text")) for method, params in self.browser.events
                if method == "log.entryAdded" and params.get("type") == "console"
                and params.get("source", {}).get("context") == self.context]

    # --- input ---
    def _act(self, *sources):
        self.send("input.performActions", {"context": self.context, "actions": list(sources)})

    def mouse(self, kind, x, y, buttons):
        self._act(actions.mouse(kind, x, y))

    def click(self, x, y):
        self._act(actions.click(x, y))

    def touch_down(self, finger, x, y):
        self._act(actions.pointer(f"finger{finger}", "touch", [actions.move(x, y), actions.DOWN]))

    def touch_move(self, finger, x, y):
        self._act(actions.pointer(f"finger{finger}", "touch", [actions.move(x, y)]))

    def touch_up(self, finger):
        self._act(actions.pointer(f"finger{finger}", "touch", [actions.UP]))

    def tap(self, x, y):
        self._act(actions.pointer("finger0", "touch", [actions.move(x, y), actions.DOWN, actions.UP]))

    def key(self, key, code, key_code, text=None, shift=False):
        self._act(actions.key(key, text, shift))
