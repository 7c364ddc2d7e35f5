#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs one test and fails it when anything it started outlives it.

    runreaped.py --folder RUN_FOLDER --timeout SECONDS -- COMMAND [ARG...]

The command runs as a child of this process, which makes itself the child
subreaper: whatever the command starts stays a descendant of this process
even when its own parent dies first (the daemon of a bus launcher that was
killed, a service that forked into the background). However the command ends,
passing, failing, skipped, past SECONDS or interrupted, every process still
left of it is ended here, and so is every process whose command line names
RUN_FOLDER (what `pgrep -f RUN_FOLDER` lists, the folder as a whole path).
If any such process was still there a few seconds after the command ended,
the test fails.

SECONDS must lie below the test's own CTest TIMEOUT: CTest kills only its
process group, and a test's services may have sessions of their own.

Exit code: the command's, or 1 when something was left behind or the command
ran out of time.
"""

import argparse
import ctypes
import os
import re
import signal
import subprocess
import sys
import time

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36

# How long the processes of a test that ended may take to go on their own
# (a bus daemon signalled by dbus-run-session as it exits, a service that
# sees its bus close), and how long one that was sent SIGTERM may take.
GRACE = 5.0
TERM_WAIT = 3.0


def prctl(option, value):
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(option, value, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), f"prctl({option}) failed")


def processes():
    """Every live process as pid -> (parent pid, command line)."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                stat = f.read().decode(errors="replace")
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmdline = f.read().rstrip(b"\0").replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        # The name in parentheses may hold anything, spaces and parentheses too.
        fields = stat[stat.rindex(")") + 2:].split()
        if fields[0] == "Z":
            continue
        found[int(entry)] = (int(fields[1]), cmdline)
    return found


def names_folder(cmdline, folder):
    """Whether a command line names the folder or a path inside it; a folder
    whose name merely begins the same way is another test's."""
    return re.search(re.escape(folder) + r"(?=$|[/\s:;,='\"])", cmdline) is not None


def left_over(folder):
    """The processes of this run still alive: descendants of this process and
    processes naming the run folder, as pid -> command line."""
    table = processes()
    children = {}
    for pid, (parent, _) in table.items():
        children.setdefault(parent, []).append(pid)
    mine = os.getpid()
    found = {}
    queue = list(children.get(mine, []))
    while queue:
        pid = queue.pop()
        found[pid] = table[pid][1]
        queue += children.get(pid, [])
    ancestors = set()
    pid = mine
    while pid in table:
        ancestors.add(pid)
        pid = table[pid][0]
    for pid, (_, cmdline) in table.items():
        if pid not in ancestors and names_folder(cmdline, folder):
            found[pid] = cmdline
    return found


def reap():
    """Collects exited children, orphans adopted by this process included."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def wait_gone(folder, seconds):
    deadline = time.monotonic() + seconds
    while True:
        reap()
        left = left_over(folder)
        if not left or time.monotonic() > deadline:
            return left
        time.sleep(0.05)


def end(pids):
    for sig in (signal.SIGTERM, signal.SIGCONT):
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass


def end_all(folder):
    """Ends everything of this run: SIGTERM first, then SIGKILL."""
    left = left_over(folder)
    if left:
        end(left)
        left = wait_gone(folder, TERM_WAIT)
    for pid in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    return wait_gone(folder, TERM_WAIT)


def describe(left):
    return "\n".join(f"  {pid} {cmdline}" for pid, cmdline in sorted(left.items()))


class Interrupted(Exception):
    pass


def interrupted(signum, frame):
    raise Interrupted(signal.Signals(signum).name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folder", required=True, help="the test's run folder")
    parser.add_argument("--timeout", type=float, required=True,
                        help="seconds the command may take")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")
    folder = os.path.abspath(args.folder).rstrip("/")

    prctl(PR_SET_CHILD_SUBREAPER, 1)
    earlier = left_over(folder)
    if earlier:
        print(f"runreaped: ending what an earlier run left in {folder}:\n" + describe(earlier),
              flush=True)
        stubborn = end_all(folder)
        if stubborn:
            print("runreaped: these would not end:\n" + describe(stubborn), flush=True)
            return 1

    def child_setup():
        # Should this process be killed, the test hears of it and ends what
        # it started itself.
        prctl(PR_SET_PDEATHSIG, signal.SIGTERM)

    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, interrupted)
    status = 1
    child = None
    try:
        child = subprocess.Popen(command, preexec_fn=child_setup)
        status = child.wait(args.timeout)
    except (subprocess.TimeoutExpired, Interrupted) as reason:
        if isinstance(reason, Interrupted):
            print(f"runreaped: interrupted by {reason}; ending the test", flush=True)
        else:
            print(f"runreaped: the test ran out of its {args.timeout:g} s; ending it", flush=True)
        status = 1
        if child and child.poll() is None:
            # The test's own clean-up first: it knows what it started.
            child.send_signal(signal.SIGTERM)
            try:
                child.wait(10)
            except (subprocess.TimeoutExpired, Interrupted):
                pass
    finally:
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(signum, signal.SIG_IGN)
        left = wait_gone(folder, GRACE)
        if left:
            print(f"runreaped: FAILED: the test left {len(left)} process(es) running "
                  f"{GRACE:g} s after it ended (its own, or naming {folder}):\n"
                  + describe(left), flush=True)
            stubborn = end_all(folder)
            if stubborn:
                print("runreaped: and these would not even end on SIGKILL:\n"
                      + describe(stubborn), flush=True)
            status = 1
    # A signal's death is reported the way the shell reports it.
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
