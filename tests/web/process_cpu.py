"""CPU time of a browser's processes, read from /proc: what the tests and the
benchmark measure a waiting page by, in every engine."""

import os

TICKS = os.sysconf("SC_CLK_TCK")


def _processes():
    """{pid: (parent pid, user + system ticks, command line)} of every process."""
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{name}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:  # ended meanwhile
            continue
        found[int(name)] = (int(fields[1]), int(fields[11]) + int(fields[12]), command)
    return found


def descendants(root_pid, command_has=""):
    """The process and all its descendants whose command line holds this text."""
    processes = _processes()
    children = {}
    for pid, (parent, _, _) in processes.items():
        children.setdefault(parent, []).append(pid)
    chosen, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        if pid in processes and command_has in processes[pid][2]:
            chosen.append(pid)
        todo.extend(children.get(pid, []))
    return chosen


def cpu_seconds(pids):
    """User and system CPU time of these processes (all their threads) so far;
    those that have ended count nothing."""
    processes = _processes()
    return sum(processes[pid][1] for pid in pids if pid in processes) / TICKS


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""
