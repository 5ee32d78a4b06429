"""Ending a browser, a driver or an X server that a client started."""

import subprocess


def stop(process):
    """Asks the process to end, and kills it if it has not within 10 s."""
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
