#!/usr/bin/env python3
"""What bxq writes to a terminal: the real program on a pseudo-terminal of 80x25 (TERM
xterm-256color), its output read and counted.

  first paint   the bytes until the main menu stands, at most 8 KB
  repeated key  a key the menu does not offer, from the second on (each shows the same
                screen again): the bell and at most a cursor movement, nothing else
  viewer        the bytes from the key that starts a check of the faulty sample form to
                the viewer's first page
  page turn     the bytes of PgDn in the viewer: the next page, without the bell
  Esc           the time from a lone Esc at the main menu to the end of the program

The byte counts do not depend on the machine and are asserted where a bound says something;
the Esc latency is printed and held only to a generous bound. With --record FOLDER the bytes
of the first paint, the viewer and the page turn are also written there, one file each, to be
compared with those of another build.

Usage: terminal_output.py [path/to/bxq] [--record FOLDER]
"""

import os
import re
import shutil
import sys
import tempfile
import time

import pty_terminal as terminal

FIRST_PAINT_LIMIT = 8 * 1024
ESC_BOUND_S = 1.0
ESCAPE_DELAY_MS = 25  # how long bxq waits to tell a lone Esc from a key's sequence
BELL = b"\x07"
PAGE_DOWN = b"\x1b[6~"
REVIEW_ITEM = b"D FOR DOS ACCESS"
# What may stand beside the bell: one cursor movement, absolute or relative.
CURSOR_MOVE = re.compile(rb"(\x1b\[\d*(;\d*)?[Hf]|\x1b\[\d*[ABCDGd]|\r|\n|\x08+)?")

check = terminal.Checks()


def arguments(argv):
    """The program and the folder to record in (None: nothing recorded)."""
    args, record = [], None
    rest = iter(argv)
    for arg in rest:
        if arg == "--record":
            record = next(rest, None)
        else:
            args.append(arg)
    return terminal.bxq_path(args), record


def main():
    bxq, record = arguments(sys.argv[1:])
    recorded = {}
    with tempfile.TemporaryDirectory(prefix="bxq-bench.") as folder:
        shutil.copy(os.path.join(terminal.ROOT, "examples", "faulty.SAV"), os.path.join(folder, "PX.SAV"))
        pid, fd = terminal.start(bxq, folder)
        try:
            first = terminal.read_until_quiet(fd)
            recorded["first_paint"] = first
            check(terminal.MENU_TEXT in first and b"< BXQ FORM PACKAGE >" in first,
                  "the first paint shows the main menu")
            check(len(first) <= FIRST_PAINT_LIMIT, f"first paint: {len(first)} bytes (at most {FIRST_PAINT_LIMIT})")

            for n in range(1, 5):
                os.write(fd, b"x")
                out = terminal.read_until_quiet(fd, stop=BELL)
                print(f"      key {n} the menu does not offer: {len(out)} bytes {out!r:.80}")
                if n >= 2:
                    rest = out.replace(BELL, b"", 1)
                    check(out.count(BELL) == 1 and CURSOR_MOVE.fullmatch(rest) is not None,
                          f"key {n}: the bell and at most a cursor movement")

            # A check with the default warning level, as far as the viewer's first page.
            for key, shown in ((b"c", b"MATH (F6)"), (b"x", b"TRIGGER A WARNING"), (b"\x1b", b"8.00")):
                os.write(fd, key)
                terminal.read_until_quiet(fd, stop=shown)
            os.write(fd, b"\x1b")
            viewer = terminal.read_until_quiet(fd, stop=terminal.VIEWER_HELP)
            recorded["viewer"] = viewer
            print(f"      viewer: {len(viewer)} bytes from the check to its first page")
            check(terminal.VIEWER_HELP in viewer, "the check reaches the viewer")

            os.write(fd, PAGE_DOWN)
            page = terminal.read_until_quiet(fd)
            recorded["page_turn"] = page
            print(f"      page turn: {len(page)} bytes for PgDn")
            check(page != b"" and BELL not in page, "PgDn shows the next page without the bell")

            os.write(fd, b"\x1b")
            terminal.read_until_quiet(fd, stop=REVIEW_ITEM)
            os.write(fd, b"\x1b")
            check(terminal.MENU_TEXT in terminal.read_until_quiet(fd, stop=terminal.MENU_TEXT),
                  "Esc and Esc return to the main menu")

            t0 = time.monotonic()
            os.write(fd, b"\x1b")
            status, t1 = terminal.wait_exit(pid, fd, 5.0)
            check(status is not None, "a lone Esc ends the program")
            if status is not None:
                latency_ms = (t1 - t0) * 1000
                print(f"      Esc to end of program: {latency_ms:.1f} ms, "
                      f"{latency_ms / ESCAPE_DELAY_MS:.1f} times the {ESCAPE_DELAY_MS} ms escape delay")
                check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, "the program ends with status 0")
                check(latency_ms < ESC_BOUND_S * 1000, f"Esc acts within {ESC_BOUND_S:.0f} s")
                pid = None
        finally:
            terminal.stop(pid, fd)
    if record:
        os.makedirs(record, exist_ok=True)
        for name, data in recorded.items():
            with open(os.path.join(record, name + ".bytes"), "wb") as out:
                out.write(data)
    return check.status()


if __name__ == "__main__":
    sys.exit(main())
