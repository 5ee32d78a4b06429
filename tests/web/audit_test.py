"""The standard audit (Lighthouse 12, lighthouse.py) of the game's web site,
served on 127.0.0.1, in both of its presets, mobile and desktop: every
audit of accessibility, best practices and SEO passes, and nothing on the
page moves while it loads (a cumulative layout shift of 0). Then axe-core,
the rules that Lighthouse's accessibility audits run, on their own in
headless Chromium, at the start of a game and at its end: no violation of
WCAG 2.1 at level A or AA. How fast the
page is (the performance score, the blocking time) depends on the
machine: those figures are the benchmark's (bench/web_bench.py).

Lighthouse and axe-core start a Chromium of their own: these tests take no
engine (conftest.py runs them in the audit's lane). They are installed with
npm ci from the kept lockfile, into conftest.py's --lighthouse folder."""

import json
import os

import pytest

import devtools
import lighthouse
from game_page import Game, check

WCAG_21_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]
AXE_RUN = """axe.run(document, {runOnly: {type: 'tag', values: %s}})
  .then((found) => found.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`))"""

MUST_BE_WHOLE = ("accessibility", "best-practices", "seo")


def problems(report):
    found = []
    scores = lighthouse.scores(report)
    for category in MUST_BE_WHOLE:
        if scores[category] != 100:
            found.append(f"{category} {scores[category]}: {', '.join(lighthouse.failed_audits(report, category))}")
    shift = lighthouse.figure(report, "cumulative-layout-shift")
    if shift != 0:
        found.append(f"the page moved while it loaded: a layout shift of {shift:.3f}")
    return found


def axe_violations(site, folder):
    """axe-core's violations on the page at the start of a game and at its
    end (an Esc game, by clicks), as text."""
    with open(os.path.join(folder, "node_modules", "axe-core", "axe.min.js")) as f:
        axe = f.read()
    browser = devtools.Browser()
    found = []
    try:
        game = Game(browser, site)
        try:
            game.page.wait_for("document.getElementById('status').textContent === 'Playing.'")
            for when in ("start", "end"):
                if when == "end":
                    game.end_by_escape()
                game.page.evaluate(axe)
                found += [f"at the {when}: {v}" for v in game.page.evaluate(AXE_RUN % json.dumps(WCAG_21_AA), True)]
        finally:
            game.close()
    finally:
        browser.close()
    return found


@pytest.fixture(scope="session")
def audit_tools(request):
    """The folder where Lighthouse and axe-core are installed, and
    Lighthouse's command."""
    folder = request.config.getoption("lighthouse")
    return folder, lighthouse.install(folder)


@pytest.mark.parametrize("preset", ["mobile", "desktop"])
def test_lighthouse(audit_tools, site, preset):
    report = lighthouse.audit(audit_tools[1], site.url, preset)
    found = problems(report)
    scores = " ".join(f"{name} {score}" for name, score in lighthouse.scores(report).items())
    check(not found, f"{'; '.join(found)} (scores: {scores})")


def test_axe_core(audit_tools, site):
    violations = axe_violations(site, audit_tools[0])
    check(not violations, f"axe-core: {'; '.join(violations)}")
