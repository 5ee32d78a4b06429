"""A small client of Chromium's DevTools protocol: starts headless Chromium
with a profile of its own, and drives pages over one WebSocket (flat
sessions). Debian's python3-websocket is all it needs.

Its pages offer what every engine's client offers (see game_page.py), and
more: emulated screens, screenshots, and the page's errors as DevTools
reports them."""

import base64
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

CHROMIUM = os.environ.get("FIVE_CHROMIUM", "/usr/bin/chromium")
FLAGS = [
    "--headless=new", "--no-sandbox",  # the tests run as root
    "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync",
    # 800 x 600 would leave only 457 pixels of page height for the board.
    "--window-size=800,700",
]


class DevToolsError(Exception):
    pass


class Browser:
    def __init__(self, language=None):
        """language: the one language the browser asks pages for (--lang)."""
        self.profile = tempfile.mkdtemp(prefix="five-web-chromium-")
        languages = [f"--lang={language}", f"--accept-lang={language}"] if language else []
        self.process = subprocess.Popen(
            [CHROMIUM, *FLAGS, *languages, f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        address = self._wait_for_address()
        self.socket = websocket.create_connection(address, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.events = []  # (sessionId, method, params), oldest first

    def _wait_for_address(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise DevToolsError(f"chromium ended with status {self.process.returncode}")
            try:
                with open(port_file) as f:
                    port, path = f.read().split()[:2]
                return f"ws://127.0.0.1:{port}{path}"
            except (OSError, ValueError):
                time.sleep(0.05)
        raise DevToolsError("chromium did not open its DevTools port")

    def page_processes(self):
        """The renderer processes that run web pages: not those of the
        browser's own user interface, which headless Chromium has too."""
        return [pid for pid in process_cpu.descendants(self.process.pid, "--type=renderer")
                if "--top-chrome-webui" not in process_cpu.command_line(pid)]

    def close(self):
        try:
            self.socket.close()
        finally:
            browser_process.stop(self.process)
            shutil.rmtree(self.profile, ignore_errors=True)

    def _receive(self, timeout):
        self.socket.settimeout(max(timeout, 0.001))
        try:
            message = json.loads(self.socket.recv())
        except websocket.WebSocketTimeoutException:
            return None
        return message

    def send(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        ask = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            ask["sessionId"] = session
        self.socket.send(json.dumps(ask))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            message = self._receive(deadline - time.monotonic())
            if message is None:
                continue
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise DevToolsError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append((message.get("sessionId"), message["method"], message.get("params", {})))
        raise DevToolsError(f"{method}: no answer in {timeout} s")

    def pump(self, seconds):
        """Takes in the events that arrive within this time."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            message = self._receive(deadline - time.monotonic())
            if message and "method" in message:
                self.events.append((message.get("sessionId"), message["method"], message.get("params", {})))

    def new_page(self, width=800, height=700):
        """A tab in a browser context of its own: no cache, no service worker
        and no storage shared with other pages."""
        context = self.send("Target.createBrowserContext")["browserContextId"]
        target = self.send("Target.createTarget", {"url": "about:blank", "browserContextId": context})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session, target, context)
        page.resize_window(width, height)
        for domain in ("Page", "Runtime", "Log"):
            page.send(f"{domain}.enable")
        return page


class Page:
    # What the tests may need that this client cannot give (conftest.py's
    # NEEDS): nothing. Touch events are real ones (Input.dispatchTouchEvent),
    # scripts run before a page's own (Page.addScriptToEvaluateOnNewDocument),
    # errors and console messages are read from load on, and screens are
    # emulated (Emulation.setDeviceMetricsOverride).
    cannot = {}
    shows_focus = True      # the focused element matches :focus, and shows its ring

    def __init__(self, browser, session, target, context):
        self.browser, self.session, self.target, self.context = browser, session, target, context
        self.touches = {}  # finger id: (x, y), of the fingers down

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})
        self.browser.send("Target.disposeBrowserContext", {"browserContextId": self.context})

    def evaluate(self, expression, await_promise=False):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression[:60]}...: {result['exceptionDetails']}")
        return result["result"].get("value")

    def add_script_on_load(self, source):
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def open(self, url):
        self.send("Page.navigate", {"url": url})
        self.wait_for(f"location.href === {json.dumps(url)} && document.readyState === 'complete'")

    def reload(self):
        self.evaluate("window.reloading = true")
        self.send("Page.reload", {"ignoreCache": False})
        self.wait_for("!window.reloading && document.readyState === 'complete'")

    def resize_window(self, width, height):
        window = self.browser.send("Browser.getWindowForTarget", {"targetId": self.target})["windowId"]
        self.browser.send("Browser.setWindowBounds", {"windowId": window,
                                                      "bounds": {"width": width, "height": height}})

    def wait_for(self, expression, timeout=10, interval=0.02, await_promise=False):
        return polling.wait_for(self, expression, timeout, interval, await_promise, DevToolsError)

    def emulate_screen(self, width, height, ratio, mobile):
        """A device's screen: its size in CSS pixels and its device pixels per
        CSS pixel; a mobile one also reads the page's viewport tag."""
        self.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": ratio, "mobile": mobile})

    def screenshot(self, left, top, width, height):
        """The page's area (CSS pixels) as shown, at device resolution: PNG bytes."""
        shot = self.send("Page.captureScreenshot", {"format": "png", "clip": {
            "x": left, "y": top, "width": width, "height": height, "scale": 1}})
        return base64.b64decode(shot["data"])

    def errors(self):
        """Uncaught exceptions and errors in the console or the browser's log
        for the page, as text."""
        found = []
        for session, method, params in self.browser.events:
            if session != self.session:
                continue
            if method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                found.append(details.get("exception", {}).get("description") or details.get("text"))
            elif method == "Runtime.consoleAPICalled" and params["type"] == "error":
                found.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                found.append(params["entry"]["text"])
        return found

    # --- input, as the browser's own input pipeline delivers it ---
    _MOUSE = {"move": "mouseMoved", "press": "mousePressed", "release": "mouseReleased"}

    def mouse(self, kind, x, y, buttons):
        """kind: move, press or release; buttons: those held after it (1 left)."""
        button = "none" if kind == "move" else "left"
        self.send("Input.dispatchMouseEvent", {"type": self._MOUSE[kind], "x": x, "y": y, "button": button,
                                               "buttons": buttons, "clickCount": 1})

    def click(self, x, y):
        self.mouse("move", x, y, 0)
        self.mouse("press", x, y, 1)
        self.mouse("release", x, y, 0)

    # Input.dispatchTouchEvent: touchStart and touchMove list every finger
    # down, touchEnd only those that lift.
    def _touch(self, kind, fingers):
        points = [{"x": self.touches[f][0], "y": self.touches[f][1], "id": f} for f in fingers]
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def touch_down(self, finger, x, y):
        self.touches[finger] = (x, y)
        self._touch("touchStart", list(self.touches))

    def touch_move(self, finger, x, y):
        self.touches[finger] = (x, y)
        self._touch("touchMove", list(self.touches))

    def touch_up(self, finger):
        """Lifts one finger; the others stay down where they are."""
        self._touch("touchEnd", [finger])
        del self.touches[finger]

    def tap(self, x, y):
        self.touch_down(0, x, y)
        self.touch_up(0)

    def key(self, key, code, key_code, text=None, shift=False):
        modifiers = 8 if shift else 0
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": key_code, "modifiers": modifiers}
        if text:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", down)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": key_code, "modifiers": modifiers})

    def accessibility_tree(self):
        """The page's accessibility tree as Chromium gives it to screen
        readers: its nodes, each with role, name, properties and childIds."""
        self.send("Accessibility.enable")
        return self.send("Accessibility.getFullAXTree")["nodes"]

    def console_messages(self):
        return [(p["type"], " ".join(str(a.get("value", "")) for a in p["args"]))
                for s, m, p in self.browser.events if s == self.session and m == "Runtime.consoleAPICalled"]
