"""The input actions of WebDriver, which classic WebDriver (webdriver.py) and
WebDriver BiDi (bidi.py) share: pointers and keys as lists of actions."""

# Keys as WebDriver names them; other keys are their own text.
KEYS = {"Escape": "\ue00c", "Enter": "\ue007", "Tab": "\ue004", "Shift": "\ue008", "Home": "\ue011",
        "End": "\ue010", "PageUp": "\ue00e", "PageDown": "\ue00f", "ArrowLeft": "\ue012", "ArrowUp": "\ue013",
        "ArrowRight": "\ue014", "ArrowDown": "\ue015"}


def pointer(name, kind, actions):
    """A pointer source: kind mouse or touch."""
    return {"type": "pointer", "id": name, "parameters": {"pointerType": kind}, "actions": actions}


def move(x, y):
    return {"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport"}


DOWN = {"type": "pointerDown", "button": 0}
UP = {"type": "pointerUp", "button": 0}


def mouse(kind, x, y):
    """The mouse moved there, and pressed or released there (kind move,
    press or release)."""
    return pointer("mouse", "mouse", [move(x, y)] + {"move": [], "press": [DOWN], "release": [UP]}[kind])


def click(x, y):
    return pointer("mouse", "mouse", [move(x, y), DOWN, UP])


def key(name, text=None, shift=False):
    """A key pressed and let go; with shift, Shift held around it."""
    value = KEYS.get(name, text or name)
    actions = [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
    if shift:
        actions = [{"type": "keyDown", "value": KEYS["Shift"]}, *actions, {"type": "keyUp", "value": KEYS["Shift"]}]
    return {"type": "key", "id": "keyboard", "actions": actions}
