#!/usr/bin/env python3
"""A flood of input keeps bxq's memory flat and its keyboard answering: the real bxq on a
pseudo-terminal of 80x25 (TERM xterm-256color) at its main menu is sent a control sequence of
8 MiB (ESC [ and digits) and a paste of 8 MiB without its end marker, then the end marker and
Esc. The peak of its resident memory grows by less than LIMIT_MIB over what it was at the
menu, and the Esc ends it with status 0. With --no-memory the peak is shown, not held to the
bound: the checked build keeps freed memory aside to catch a later use of it, so its peak
says nothing of what bxq itself keeps.

Usage: input_flood.py [path/to/bxq] [--no-memory]
"""

import os
import select
import sys
import tempfile
import time

import pty_terminal as terminal

FLOOD = 8 << 20
CHUNK = 64 << 10
LIMIT_MIB = 8

check = terminal.Checks()


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def send(fd, head, fill, tail, limit=60.0):
    """Writes head, FLOOD bytes of fill and tail, reading what bxq writes meanwhile."""
    pending = [head] + [fill * CHUNK] * (FLOOD // CHUNK) + [tail]
    data = memoryview(b"".join(pending))
    end = time.monotonic() + limit
    while data and time.monotonic() < end:
        readable, writable, _ = select.select([fd], [fd], [], 0.1)
        if readable:
            os.read(fd, 65536)
        if writable:
            data = data[os.write(fd, data[:CHUNK]):]
    return not data


def main():
    args = [a for a in sys.argv[1:] if a != "--no-memory"]
    hold_memory = "--no-memory" not in sys.argv[1:]
    bxq = terminal.bxq_path(args)
    with tempfile.TemporaryDirectory(prefix="bxq-flood.") as folder:
        # Without beeps: the paste's characters are keys that the main menu beeps at.
        pid, fd = terminal.start(bxq, folder, PXCNFG="NOBEEP")
        try:
            terminal.read_until_quiet(fd, stop=terminal.MENU_TEXT)
            at_menu = peak_kib(pid)
            check(send(fd, b"\x1b[", b"1", b"~"), "a control sequence of 8 MiB is taken")
            check(send(fd, b"\x1b[200~", b"x", b"\x1b[201~"), "a paste of 8 MiB is taken")
            terminal.read_until_quiet(fd)
            grown = (peak_kib(pid) - at_menu) / 1024
            print(f"      peak memory grew by {grown:.1f} MiB")
            if hold_memory:
                check(grown < LIMIT_MIB, f"the peak memory grows by less than {LIMIT_MIB} MiB")
            os.write(fd, b"\x1b")
            status, _ = terminal.wait_exit(pid, fd, 10.0)
            check(status is not None and os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0,
                  "Esc then ends bxq with status 0")
            if status is not None:
                pid = None
        finally:
            terminal.stop(pid, fd)
    return check.status()


if __name__ == "__main__":
    sys.exit(main())
