#!/usr/bin/env python3
"""What a check sends to a terminal: the real bxq on a pseudo-terminal of 80x25 (TERM
xterm-256color) with the sample form. The checking screen reaches the terminal before the
viewer's first page; in the viewer each modified key, each unknown sequence and keypad 5 rings
the bell once and changes nothing else, where before they acted as Esc and letters.

Usage: check_stream.py [path/to/bxq]
"""

import os
import shutil
import sys
import tempfile

import pty_terminal as terminal

BELL = b"\x07"
REVIEW_ITEM = b"D FOR DOS ACCESS"
# One key press each, as xterm, rxvt and the keypad send them.
VIEWER_KEYS = [
    ("Ctrl+Up", b"\x1b[1;5A"),
    ("Ctrl+Home", b"\x1b[1;5H"),
    ("Ctrl+PgDn", b"\x1b[6;5~"),
    ("Ctrl+Right", b"\x1b[1;5C"),
    ("Alt+Up", b"\x1b[1;3A"),
    ("Shift+F1", b"\x1b[1;2P"),
    ("rxvt Alt+Up", b"\x1b\x1b[A"),
    ("keypad 5", b"\x1bOu"),
    ("an unknown sequence", b"\x1b[99;5~"),
]

check = terminal.Checks()


def main():
    bxq = terminal.bxq_path(sys.argv[1:])
    with tempfile.TemporaryDirectory(prefix="bxq-stream.") as folder:
        shutil.copy(os.path.join(terminal.ROOT, "examples", "PX.SAV"), os.path.join(folder, "PX.SAV"))
        pid, fd = terminal.start(bxq, folder)
        try:
            terminal.read_until_quiet(fd, stop=terminal.MENU_TEXT)
            os.write(fd, b"c")
            terminal.read_until_quiet(fd, stop=b"MATH (F6)")
            os.write(fd, b"x")
            terminal.read_until_quiet(fd, stop=b"TRIGGER A WARNING")
            os.write(fd, b"\x1b")
            terminal.read_until_quiet(fd, stop=b"8.00")
            os.write(fd, b"\x1b")
            out = terminal.read_until_quiet(fd, stop=terminal.VIEWER_HELP)
            checking, viewer = out.find(b"CHECKING DATA"), out.find(terminal.VIEWER_HELP)
            check(viewer >= 0, "the check reaches the viewer")
            check(0 <= checking < viewer, "CHECKING DATA reaches the terminal before the viewer's first page")

            for name, key in VIEWER_KEYS:
                os.write(fd, key)
                out = terminal.read_until_quiet(fd, stop=BELL)
                check(out.count(BELL) == 1, f"{name} in the viewer rings the bell once ({out.count(BELL)})")
                check(REVIEW_ITEM not in out, f"{name} does not leave the viewer")

            os.write(fd, b"\x1b")
            out = terminal.read_until_quiet(fd, stop=REVIEW_ITEM)
            check(REVIEW_ITEM in out, "Esc still leaves the viewer")
        finally:
            terminal.stop(pid, fd)
    return check.status()


if __name__ == "__main__":
    sys.exit(main())
