#!/usr/bin/env python3
"""Keys typed during a timed wait keep their own times: the real bxq on a pseudo-terminal of
80x25 (TERM xterm-256color), beeps on. At the main menu C, then Esc a tenth of a second later
and C two tenths after that, all while the math warning sounds its beep and waits: the math
warning, then the main menu (the Esc), then the math warning again (the second C). Read
together after the wait, Esc and C would be Alt+C, whose two characters go on to the
warning-level prompt.

Usage: type_ahead.py [path/to/bxq]
"""

import os
import signal
import sys
import tempfile
import time

import importlib.util

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
module_spec = importlib.util.spec_from_file_location("bench", os.path.join(ROOT, "scripts", "bench-terminal.py"))
bench = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(bench)

MATH = b"MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK"
PROMPT = b"ENTER THE HOUR VALUE THAT WILL TRIGGER A WARNING."

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def main():
    bxq = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bxq"))
    with tempfile.TemporaryDirectory(prefix="bxq-type-ahead.") as folder:
        pid, fd = bench.start(bxq, folder)
        try:
            bench.read_until_quiet(fd, stop=bench.MENU_TEXT.encode())
            start = time.monotonic()
            os.write(fd, b"c")
            out = bench.read_until_quiet(fd, quiet=0.1 - (time.monotonic() - start), limit=0.1)
            os.write(fd, b"\x1b")
            esc_at = time.monotonic()
            out += bench.read_until_quiet(fd, quiet=0.2, limit=0.2)
            os.write(fd, b"c")
            c_at = time.monotonic()
            out += bench.read_until_quiet(fd, stop=MATH)
            print(f"      Esc {1000 * (esc_at - start):.0f} ms after C, C {1000 * (c_at - esc_at):.0f} ms after Esc")
            first = out.find(MATH)
            menu = out.find(bench.MENU_TEXT.encode(), first + 1)
            again = out.find(MATH, menu + 1)
            check(first >= 0, "C shows the math warning")
            check(first < menu, "the Esc typed during its beep returns to the main menu")
            check(menu < again, "the C typed after it shows the math warning again")
            check(PROMPT not in out, "no key reaches the warning-level prompt")
            os.write(fd, b"\x1b")
            out = bench.read_until_quiet(fd, stop=bench.MENU_TEXT.encode())
            check(bench.MENU_TEXT.encode() in out, "Esc at the math warning returns to the main menu")
        finally:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            os.close(fd)
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
