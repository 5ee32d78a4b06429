#!/usr/bin/python3
"""Adds up the web tests' pytest runs, one JUnit report for each lane, into
the stage's one line, "web: N passed, N failed" (", N skipped" when any
were); ends with status 1 when any failed or none passed. A report that is
missing or unreadable is a run that ended before it could write it: it
counts as one failure.

Usage: count_results.py REPORT..."""

import sys
import xml.etree.ElementTree as ElementTree


def main():
    passed = failed = skipped = 0
    for path in sys.argv[1:]:
        try:
            suites = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError) as error:
            print(f"{path}: no report ({error})")
            failed += 1
            continue
        for suite in suites.iter("testsuite"):
            tests, failures, errors, skips = (int(suite.get(key, 0)) for key in ("tests", "failures", "errors", "skipped"))
            failed += failures + errors
            skipped += skips
            passed += max(0, tests - failures - errors - skips)
    print(f"web: {passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
