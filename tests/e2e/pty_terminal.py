"""The real bxq on a pseudo-terminal, for the terminal tests that read what it writes: a window
of 80x25, TERM xterm-256color and a UTF-8 locale; its output read until it goes quiet; its end
awaited; and the checks of a test counted and reported.

The drivers beside it import it by name (python3 puts the folder of the script it runs first
on the module path):

    import pty_terminal as terminal
"""

import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ROWS, COLS = 25, 80
QUIET_S = 0.3  # no output for this long: the program is waiting for a key
MENU_TEXT = b"PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
VIEWER_HELP = b"Pgup/Pgdown Home/End or <ESC> to end error msg display."


def bxq_path(args):
    """The program under test: the first argument, else build/bxq of this tree."""
    return os.path.abspath(args[0] if args else os.path.join(ROOT, "build", "bxq"))


# The folders of the user's settings, caches and state, which a test keeps in its own folder.
XDG_FOLDERS = ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME")


def environment(folder, **settings):
    """bxq's environment: ours without a printer setting or a window size of the caller's,
    the terminal type and the locale of the tests, the user's folders in the test's `folder`,
    and the settings given."""
    env = {k: v for k, v in os.environ.items() if k not in ("PXCNFG", "LINES", "COLUMNS")}
    env.update(TERM="xterm-256color", LANG="C.UTF-8")
    env.update({name: os.path.abspath(folder) for name in XDG_FOLDERS})
    env.update(settings)
    return env


def set_window_size(fd, rows=ROWS, cols=COLS):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def start(bxq, folder, **settings):
    """bxq in the folder on a new pseudo-terminal; returns its process id and the terminal's end."""
    pid, fd = pty.fork()
    if pid == 0:
        try:
            set_window_size(0)
            os.chdir(folder)
            os.execve(bxq, [bxq], environment(folder, **settings))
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
    """Reads until the program ends; returns its wait status (None if it did not end in time)
    and when it ended."""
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


def kill(pid):
    """Ends a program at once, if it is still there."""
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def stop(pid, fd):
    """Ends a program still running (pid None: it has ended and been waited for) and closes its terminal."""
    if pid is not None:
        kill(pid)
        os.waitpid(pid, 0)
    os.close(fd)


class Checks:
    """A test's checks, each printed as it is made; `status` reports the failures at the end."""

    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        print(("ok    " if ok else "FAIL  ") + what)
        if not ok:
            self.failures.append(what)

    def status(self):
        if self.failures:
            print(f"{len(self.failures)} check(s) failed", file=sys.stderr)
            return 1
        return 0
