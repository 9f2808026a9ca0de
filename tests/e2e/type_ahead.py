#!/usr/bin/env python3
"""Keys typed during a wait keep their own times: the real bxq on a pseudo-terminal of 80x25
(TERM xterm-256color).

  timed wait   beeps on. At the main menu C, then Esc a tenth of a second later and C two
               tenths after that, all while the math warning sounds its beep and waits: the
               math warning, then the main menu (the Esc), then the math warning again (the
               second C). Read together after the wait, Esc and C would be Alt+C, whose two
               characters go on to the warning-level prompt.
  device wait  the printer a print command that takes 3 s. A, a key for a try, then, while
               "WAITING TO PRINT" shows, Esc and half a second later C: once the job is done,
               the Esc ends the alignment and the C shows the math warning; one job is printed.
               Read together after the wait, they would be Alt+C, two keys, two more tries.
  long paste   beeps on. A paste of 500 characters at the main menu, where each is a key not
               offered and beeps, then Esc: bxq ends after no more beeps than the longest
               entry field holds characters (69), the rest of the paste dropped, not after
               500 beeps.

Usage: type_ahead.py [path/to/bxq]
"""

import os
import sys
import tempfile
import time

import pty_terminal as terminal

MATH = b"MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK"
PROMPT = b"ENTER THE HOUR VALUE THAT WILL TRIGGER A WARNING."

WAITING = b"WAITING TO PRINT PRN"
PRINT_SECONDS = 3
# The characters of one paste that are typed: the room of the longest entry field.
PASTE_LIMIT = 69

check = terminal.Checks()


def during_beep(bxq):
    with tempfile.TemporaryDirectory(prefix="bxq-type-ahead.") as folder:
        pid, fd = terminal.start(bxq, folder)
        try:
            terminal.read_until_quiet(fd, stop=terminal.MENU_TEXT)
            start = time.monotonic()
            os.write(fd, b"c")
            out = terminal.read_until_quiet(fd, quiet=0.1 - (time.monotonic() - start), limit=0.1)
            os.write(fd, b"\x1b")
            esc_at = time.monotonic()
            out += terminal.read_until_quiet(fd, quiet=0.2, limit=0.2)
            os.write(fd, b"c")
            c_at = time.monotonic()
            out += terminal.read_until_quiet(fd, stop=MATH)
            print(f"      Esc {1000 * (esc_at - start):.0f} ms after C, C {1000 * (c_at - esc_at):.0f} ms after Esc")
            first = out.find(MATH)
            menu = out.find(terminal.MENU_TEXT, first + 1)
            again = out.find(MATH, menu + 1)
            check(first >= 0, "C shows the math warning")
            check(first < menu, "the Esc typed during its beep returns to the main menu")
            check(menu < again, "the C typed after it shows the math warning again")
            check(PROMPT not in out, "no key reaches the warning-level prompt")
            os.write(fd, b"\x1b")
            out = terminal.read_until_quiet(fd, stop=terminal.MENU_TEXT)
            check(terminal.MENU_TEXT in out, "Esc at the math warning returns to the main menu")
        finally:
            terminal.stop(pid, fd)


def during_print(bxq):
    with tempfile.TemporaryDirectory(prefix="bxq-type-ahead.") as folder:
        jobs = os.path.join(folder, "jobs.log")
        printer = f"|sleep {PRINT_SECONDS}; cat >/dev/null; echo job >>'{jobs}'"
        pid, fd = terminal.start(bxq, folder, PXCNFG="NOBEEP", BXQ_PRN=printer, XDG_STATE_HOME=folder)
        try:
            terminal.read_until_quiet(fd, stop=terminal.MENU_TEXT)
            os.write(fd, b"a")
            terminal.read_until_quiet(fd, stop=b"press any key.")
            os.write(fd, b"x")
            out = terminal.read_until_quiet(fd, quiet=0.05, stop=WAITING)
            check(WAITING in out, '"WAITING TO PRINT PRN" shows while the job runs')
            os.write(fd, b"\x1b")
            out += terminal.read_until_quiet(fd, quiet=0.5, limit=0.5)
            os.write(fd, b"c")
            out += terminal.read_until_quiet(fd, stop=MATH, limit=4 * PRINT_SECONDS)
            after_wait = out.find(WAITING)
            menu = out.find(terminal.MENU_TEXT, after_wait + 1)
            math = out.find(MATH, menu + 1)
            check(0 <= after_wait < menu, "the Esc typed during the wait ends the alignment once the job is done")
            check(menu < math, "the C typed after it shows the math warning")
            time.sleep(0.5)
            with open(jobs) as log:
                printed = len(log.readlines())
            check(printed == 1, f"one job is printed (printed: {printed})")
            os.write(fd, b"\x1b")
            out = terminal.read_until_quiet(fd, stop=terminal.MENU_TEXT)
            check(terminal.MENU_TEXT in out, "Esc at the math warning returns to the main menu")
        finally:
            terminal.stop(pid, fd)


def long_paste(bxq):
    with tempfile.TemporaryDirectory(prefix="bxq-type-ahead.") as folder:
        pid, fd = terminal.start(bxq, folder)
        try:
            before = terminal.read_until_quiet(fd, stop=terminal.MENU_TEXT).count(b"\a")
            os.write(fd, b"\x1b[200~" + b"x" * 500 + b"\x1b[201~")
            time.sleep(0.3)
            os.write(fd, b"\x1b")
            out, ended = b"", False
            end = time.monotonic() + 120
            while not ended and time.monotonic() < end:
                out += terminal.read_until_quiet(fd, quiet=0.1, limit=1.0)
                ended = os.waitpid(pid, os.WNOHANG)[0] != 0
            if ended:
                pid = None
            bells = out.count(b"\a") - before
            check(ended, "Esc after the paste ends bxq")
            check(0 < bells <= PASTE_LIMIT, f"the paste beeps at most {PASTE_LIMIT} times (beeped: {bells})")
        finally:
            terminal.stop(pid, fd)


def main():
    bxq = terminal.bxq_path(sys.argv[1:])
    during_beep(bxq)
    during_print(bxq)
    long_paste(bxq)
    return check.status()


if __name__ == "__main__":
    sys.exit(main())
