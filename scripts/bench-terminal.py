#!/usr/bin/env python3
"""What bxq writes to a terminal: the real program on a pseudo-terminal of 80x25 (TERM
xterm-256color), its output read and counted.

  first paint   the bytes until the main menu stands, at most 8 KB
  repeated key  a key the menu does not offer, from the second on (each shows the same
                screen again): the bell and at most a cursor movement, nothing else
  Esc           the time from a lone Esc to the end of the program

The byte counts do not depend on the machine and are asserted; the Esc latency is printed and
held only to a generous bound. Usage: bench-terminal.py [path/to/bxq]
"""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import sys
import tempfile
import termios
import time

FIRST_PAINT_LIMIT = 8 * 1024
ESC_BOUND_S = 1.0
QUIET_S = 0.3  # no output for this long: the program is waiting for a key
MENU_TEXT = "PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
BELL = b"\x07"
# What may stand beside the bell: one cursor movement, absolute or relative.
CURSOR_MOVE = re.compile(rb"(\x1b\[\d*(;\d*)?[Hf]|\x1b\[\d*[ABCDGd]|\r|\n|\x08+)?")

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def start(bxq, folder):
    pid, fd = pty.fork()
    if pid == 0:
        try:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(folder)
            env = {k: v for k, v in os.environ.items() if k not in ("PXCNFG", "LINES", "COLUMNS")}
            env.update(TERM="xterm-256color", LANG="C.UTF-8")
            os.execve(bxq, [bxq], env)
        finally:
            os._exit(127)
    return pid, fd


def read_until_quiet(fd, quiet=QUIET_S, limit=5.0, stop=None):
    """Output until nothing more comes for `quiet` seconds (or `stop` is seen, then quiet)."""
    data = b""
    end = time.monotonic() + limit
    last = time.monotonic()
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.02)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
            last = time.monotonic()
        elif time.monotonic() - last >= quiet and (stop is None or stop in data):
            break
    return data


def wait_exit(pid, fd, limit):
    """Reads until the program ends; returns its wait status and when it ended."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            return status, time.monotonic()
        ready, _, _ = select.select([fd], [], [], 0.001)
        if ready:
            try:
                os.read(fd, 65536)
            except OSError:
                pass
    return None, time.monotonic()


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    bxq = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "bxq"))
    with tempfile.TemporaryDirectory(prefix="bxq-bench.") as folder:
        pid, fd = start(bxq, folder)
        try:
            first = read_until_quiet(fd)
            text = first.decode("utf-8", "replace")
            check(MENU_TEXT in text and "< BXQ FORM PACKAGE >" in text, "the first paint shows the main menu")
            check(len(first) <= FIRST_PAINT_LIMIT, f"first paint: {len(first)} bytes (at most {FIRST_PAINT_LIMIT})")

            for n in range(1, 5):
                os.write(fd, b"x")
                out = read_until_quiet(fd, stop=BELL)
                print(f"      key {n} the menu does not offer: {len(out)} bytes {out!r:.80}")
                if n >= 2:
                    rest = out.replace(BELL, b"", 1)
                    check(out.count(BELL) == 1 and CURSOR_MOVE.fullmatch(rest) is not None,
                          f"key {n}: the bell and at most a cursor movement")

            t0 = time.monotonic()
            os.write(fd, b"\x1b")
            status, t1 = wait_exit(pid, fd, 5.0)
            check(status is not None, "a lone Esc ends the program")
            if status is not None:
                latency_ms = (t1 - t0) * 1000
                print(f"      Esc to end of program: {latency_ms:.1f} ms")
                check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, "the program ends with status 0")
                check(latency_ms < ESC_BOUND_S * 1000, f"Esc acts within {ESC_BOUND_S:.0f} s")
                pid = None
        finally:
            if pid is not None:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
            os.close(fd)
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
