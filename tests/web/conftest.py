"""What pytest hands the web tests. A test that takes `browser` runs once in
each engine (`engine`: chromium, firefox, webkit), in one browser of that
engine shared by all of the engine's tests; a test that takes none (the
audit's, which start their own Chromium) runs once, in the audit's lane.
A test marked needs(...) is skipped in an engine whose driver cannot do
what it needs: each client's Page says which it cannot, and why, in its
`cannot` table (devtools.py, bidi.py, webdriver.py).

The lanes chosen (--lane, default all) let run.sh play the engines in
processes of their own, side by side."""

import os

import pytest

import bidi
import devtools
import webdriver
from game_page import Pictures, Site

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(HERE, "..", "..", "build-web")
CLIENTS = {"chromium": devtools, "firefox": bidi, "webkit": webdriver}
AUDIT = "audit"

# What a test may need of its engine's driver, beyond opening pages, running
# scripts in them, clicking and typing.
NEEDS = {
    "touch": "touch events, as a touch screen gives them",
    "script_before_load": "a script run in each new page before its own",
    "browser_language": "a browser that asks pages for a language of the test's",
    "console_messages": "the page's console messages",
    "accessibility_tree": "the accessibility tree that screen readers are given",
    "emulated_screen": "an emulated screen (its size, and its device pixels per CSS pixel)",
    "screenshot": "a screenshot of part of the page, at device resolution",
    "window_size": "a window of a given size, its frame around the page",
}
for name, client in CLIENTS.items():
    if set(client.Page.cannot) - set(NEEDS):
        raise RuntimeError(f"{name}'s client names needs that conftest.py does not know: {client.Page.cannot}")


def pytest_addoption(parser):
    parser.addoption("--site", default=os.path.join(BUILD, "site"), help="the built site's folder")
    parser.addoption("--results", default=os.path.join(BUILD, "test-results"),
                     help="the expected pictures (first_picture_ppm's), where a failing test leaves its own")
    parser.addoption("--lighthouse", default=os.path.join(BUILD, "lighthouse"),
                     help="where Lighthouse and axe-core are installed for the audit")
    parser.addoption("--lane", action="append", choices=[*CLIENTS, AUDIT],
                     help="run only this engine's tests, or the audit's (repeatable; default: all)")


def pytest_configure(config):
    config.addinivalue_line("markers", "needs(*what): what the test needs of its engine's driver "
                            f"(one of {', '.join(NEEDS)}); skipped where the driver cannot")


def pytest_generate_tests(metafunc):
    if "browser" in metafunc.fixturenames:
        metafunc.parametrize("engine", list(CLIENTS), scope="session")


def lane_of(item):
    callspec = getattr(item, "callspec", None)
    return callspec.params["engine"] if callspec and "engine" in callspec.params else AUDIT


def pytest_collection_modifyitems(config, items):
    lanes = config.getoption("lane") or [*CLIENTS, AUDIT]
    chosen, left_out = [], []
    for item in items:
        lane = lane_of(item)
        (chosen if lane in lanes else left_out).append(item)
        for marker in item.iter_markers("needs"):
            unknown = set(marker.args) - set(NEEDS)
            if unknown:
                raise pytest.UsageError(f"{item.nodeid}: needs {unknown}, which conftest.py does not know")
            cannot = CLIENTS[lane].Page.cannot if lane in CLIENTS else {}
            for need in marker.args:
                if need in cannot:
                    item.add_marker(pytest.mark.skip(reason=f"{lane} cannot give {NEEDS[need]}: {cannot[need]}"))
    if left_out:
        config.hook.pytest_deselected(items=left_out)
        items[:] = chosen


@pytest.fixture(scope="session")
def browser(engine):
    """One browser of the engine for all of its tests."""
    started = CLIENTS[engine].Browser()
    yield started
    started.close()


@pytest.fixture(scope="session")
def site_dir(request):
    """The built site's folder, for a test that serves it on a server of its own."""
    return os.path.abspath(request.config.getoption("site"))


@pytest.fixture(scope="session")
def site(site_dir):
    """The site, served on 127.0.0.1 for the tests that share one server."""
    served = Site(site_dir)
    yield served
    served.stop()


@pytest.fixture(scope="session")
def pictures(request):
    return Pictures(request.config.getoption("results"))
