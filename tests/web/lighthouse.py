"""Lighthouse, the standard audit of a web page, run on the site in headless
Chromium: installed with npm ci from the lockfile kept in lighthouse/, into a
folder of the build. The audit test (audit_test.py) and the benchmark
(bench/web_bench.py) both run it.

Where this differs from a person's visit: the site is served on 127.0.0.1,
and the mobile preset slows the processor 4 times and simulates a slow
network from what it saw, rather than running on a phone."""

import filecmp
import json
import os
import shutil
import subprocess
import tempfile

import devtools

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGE = os.path.join(HERE, "lighthouse")
CATEGORIES = ("performance", "accessibility", "best-practices", "seo")


def install(folder):
    """Installs the kept lockfile's Lighthouse into folder, unless that very
    lockfile is installed there already; returns the path of its command."""
    os.makedirs(folder, exist_ok=True)
    command = os.path.join(folder, "node_modules", "lighthouse", "cli", "index.js")
    kept, installed = os.path.join(PACKAGE, "package-lock.json"), os.path.join(folder, "package-lock.json")
    if os.path.exists(command) and os.path.exists(installed) and filecmp.cmp(kept, installed, shallow=False):
        return command
    shutil.copyfile(os.path.join(PACKAGE, "package.json"), os.path.join(folder, "package.json"))
    shutil.copyfile(kept, installed)
    subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL)
    return command


def audit(command, url, preset):
    """The report (Lighthouse's JSON) of one run on the page at url, with the
    preset "mobile" (Lighthouse's default) or "desktop"."""
    flags = [flag for flag in devtools.FLAGS if not flag.startswith("--window-size")]
    with tempfile.TemporaryDirectory(prefix="five-lighthouse-") as scratch:
        report = os.path.join(scratch, "report.json")
        arguments = ["node", command, url, "--quiet", "--output=json", f"--output-path={report}",
                     f"--chrome-flags={' '.join(flags)}"]
        if preset == "desktop":
            arguments.append("--preset=desktop")
        environment = dict(os.environ, CHROME_PATH=devtools.CHROMIUM, TMPDIR=scratch)
        subprocess.run(arguments, check=True, env=environment, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, timeout=180)
        with open(report) as f:
            return json.load(f)


def scores(report):
    """Each category's score, 0 to 100."""
    return {name: round(100 * report["categories"][name]["score"]) for name in CATEGORIES}


def failed_audits(report, category):
    """The audits of a category that did not pass, with what they found."""
    failed = []
    for ref in report["categories"][category]["auditRefs"]:
        found = report["audits"][ref["id"]]
        if found.get("score") is not None and found["score"] < 1 and (ref["weight"] > 0 or category != "performance"):
            failed.append(f"{ref['id']} ({found.get('displayValue') or found['score']})")
    return failed


def figure(report, audit_id):
    """An audit's measured value (milliseconds, or a layout shift's score)."""
    return report["audits"][audit_id]["numericValue"]


def long_tasks(report):
    """The main thread's long tasks: (start, duration in ms, script)."""
    items = report["audits"].get("long-tasks", {}).get("details", {}).get("items", [])
    return [(round(item["startTime"]), round(item["duration"]), item["url"].rsplit("/", 1)[-1]) for item in items]
