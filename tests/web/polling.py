"""Waiting for a page: what every client's Page.wait_for does."""

import time


def wait_for(page, expression, timeout, interval, await_promise, client_error):
    """Evaluates until the expression (or its promise's value) is truthy;
    returns its value. An evaluation that fails (the page between two
    documents) counts as false; none truthy in time raises client_error."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = page.evaluate(expression, await_promise)
        except client_error:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise client_error(f"timed out after {timeout} s waiting for: {expression}")
        time.sleep(interval)
