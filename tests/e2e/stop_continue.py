#!/usr/bin/env python3
"""A stop and a continue, as a shell with job control gives them: the real bxq on a
pseudo-terminal of 80x25 (TERM xterm-256color), in a process group of its own in the
foreground, under a parent in its session that reports its stops (as a shell does). On
SIGTSTP bxq hands the terminal back as it does at its end (bracketed paste and keypad-transmit
mode off, its screen left, the modes it found) and stops; on SIGCONT it sets every mode again
and draws its screen whole, and its keys work: Esc ends it with status 0. Stopped and
continued while a slow print command holds it ("WAITING TO PRINT"), it draws its screen whole
at once, the waiting text on it, while the job still runs.

Usage: stop_continue.py [path/to/bxq]
"""

import fcntl
import os
import select
import signal
import sys
import tempfile
import termios
import time

import pty_terminal as terminal

PASTE_ON, PASTE_OFF = b"\x1b[?2004h", b"\x1b[?2004l"
KEYPAD_ON, KEYPAD_OFF = b"\x1b[?1h\x1b=", b"\x1b[?1l\x1b>"
SCREEN_ON, SCREEN_OFF = b"\x1b[?1049h", b"\x1b[?1049l"
WAITING = b"WAITING TO PRINT PRN"
PICTURE = b"REPEAT ALIGNMENT UNTIL THE FORM IS CORRECTLY"
PRINT_SECONDS = 6

check = terminal.Checks()


def start(bxq, folder, **settings):
    """bxq under a parent that leads the session and reports its child's state on a pipe."""
    master, slave = os.openpty()
    terminal.set_window_size(slave)
    report_r, report_w = os.pipe()
    parent = os.fork()
    if parent == 0:
        try:
            os.close(master)
            os.close(report_r)
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            child = os.fork()
            if child == 0:
                os.setpgid(0, 0)
                signal.signal(signal.SIGTTOU, signal.SIG_IGN)
                os.tcsetpgrp(slave, os.getpgrp())
                signal.signal(signal.SIGTTOU, signal.SIG_DFL)
                for n in (0, 1, 2):
                    os.dup2(slave, n)
                os.chdir(folder)
                os.execve(bxq, [bxq], terminal.environment(folder, **settings))
            os.write(report_w, f"pid {child}\n".encode())
            while True:
                _, status = os.waitpid(child, os.WUNTRACED | os.WCONTINUED)
                if os.WIFSTOPPED(status):
                    os.write(report_w, f"stopped {os.WSTOPSIG(status)}\n".encode())
                elif os.WIFCONTINUED(status):
                    os.write(report_w, b"continued\n")
                else:
                    code = os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status)
                    os.write(report_w, f"ended {code}\n".encode())
                    break
        finally:
            os._exit(0)
    os.close(slave)
    os.close(report_w)
    return parent, master, report_r


class Terminal:
    def __init__(self, master, reports):
        self.master, self.reports = master, reports
        self.output, self.reported = b"", b""

    def pump(self, seconds):
        ready, _, _ = select.select([self.master, self.reports], [], [], seconds)
        if self.master in ready:
            try:
                self.output += os.read(self.master, 65536)
            except OSError:
                pass
        if self.reports in ready:
            self.reported += os.read(self.reports, 4096)

    def wait_output(self, text, start=0, limit=5.0):
        end = time.monotonic() + limit
        while text not in self.output[start:] and time.monotonic() < end:
            self.pump(0.02)
        return text in self.output[start:]

    def report(self, limit=5.0):
        end = time.monotonic() + limit
        while b"\n" not in self.reported and time.monotonic() < end:
            self.pump(0.02)
        line, _, self.reported = self.reported.partition(b"\n")
        return line.decode()

    def canonical_with_echo(self):
        lflag = termios.tcgetattr(self.master)[3]
        return bool(lflag & termios.ICANON) and bool(lflag & termios.ECHO)


def at_the_main_menu(bxq):
    with tempfile.TemporaryDirectory(prefix="bxq-stop.") as folder:
        parent, master, reports = start(bxq, folder)
        term = Terminal(master, reports)
        pid = int(term.report().split()[1])
        try:
            check(term.wait_output(terminal.MENU_TEXT), "bxq shows its main menu")
            check(PASTE_ON in term.output and KEYPAD_ON in term.output, "bracketed paste and the keypad mode are on")
            check(not term.canonical_with_echo(), "the terminal is in bxq's raw mode")

            before = len(term.output)
            os.kill(pid, signal.SIGTSTP)
            check(term.report() == f"stopped {signal.SIGTSTP}", "SIGTSTP stops bxq")
            term.wait_output(SCREEN_OFF, before)
            time.sleep(0.2)
            term.pump(0)
            handed_back = term.output[before:]
            check(PASTE_OFF in handed_back and PASTE_ON not in handed_back, "bracketed paste is off while it is stopped")
            check(KEYPAD_OFF in handed_back and KEYPAD_ON not in handed_back, "the keypad is in its normal mode while it is stopped")
            check(SCREEN_OFF in handed_back, "the user's own screen is back while it is stopped")
            check(term.canonical_with_echo(), "the terminal has its canonical mode and echo while it is stopped")

            before = len(term.output)
            os.kill(pid, signal.SIGCONT)
            check(term.report() == "continued", "SIGCONT continues bxq")
            check(term.wait_output(terminal.MENU_TEXT, before), "the main menu is drawn again, whole")
            taken_again = term.output[before:]
            check(PASTE_ON in taken_again, "bracketed paste is on again")
            check(KEYPAD_ON in taken_again, "the keypad mode is on again")
            check(SCREEN_ON in taken_again, "bxq's own screen is taken again")
            check(not term.canonical_with_echo(), "the terminal is in bxq's raw mode again")

            os.write(master, b"\x1b")
            check(term.report() == "ended 0", "Esc then ends bxq with status 0")
            check(PASTE_OFF in term.output[before:], "and bracketed paste is off at the end")
        finally:
            terminal.kill(pid)  # the parent then reports its end and ends itself
            os.waitpid(parent, 0)
            os.close(master)
            os.close(reports)


def during_a_print(bxq):
    with tempfile.TemporaryDirectory(prefix="bxq-stop.") as folder:
        done = os.path.join(folder, "done")
        printer = f"|sleep {PRINT_SECONDS}; cat >/dev/null; touch '{done}'"
        parent, master, reports = start(bxq, folder, BXQ_LPT1=printer, XDG_STATE_HOME=folder)
        term = Terminal(master, reports)
        pid = int(term.report().split()[1])
        try:
            check(term.wait_output(terminal.MENU_TEXT), "bxq shows its main menu")
            os.write(master, b"a")
            term.wait_output(b"press any key.")
            os.write(master, b"x")
            check(term.wait_output(WAITING), '"WAITING TO PRINT PRN" shows while the job runs')
            time.sleep(0.2)
            os.kill(pid, signal.SIGTSTP)
            check(term.report() == f"stopped {signal.SIGTSTP}", "SIGTSTP stops bxq during the job")
            term.wait_output(SCREEN_OFF)
            time.sleep(0.3)
            term.pump(0)

            before = len(term.output)
            os.kill(pid, signal.SIGCONT)
            continued_at = time.monotonic()
            check(term.report() == "continued", "SIGCONT continues bxq")
            whole = term.wait_output(PICTURE, before, limit=1.5) and term.wait_output(WAITING, before, limit=0.5)
            drawn_in = time.monotonic() - continued_at
            check(whole, f"the screen is drawn whole, the waiting text on it (in {drawn_in:.2f} s)")
            check(not os.path.exists(done), "while the job still runs")
            check(term.wait_output(b"press any key.", len(term.output), limit=PRINT_SECONDS + 5),
                  "the job ends and the next try is offered")
            check(os.path.exists(done), "once the command has printed")
            os.write(master, b"\x1b")
            check(term.wait_output(terminal.MENU_TEXT, before), "Esc returns to the main menu")
            os.write(master, b"\x1b")
            check(term.report() == "ended 0", "Esc then ends bxq with status 0")
        finally:
            terminal.kill(pid)
            os.waitpid(parent, 0)
            os.close(master)
            os.close(reports)


def main():
    bxq = terminal.bxq_path(sys.argv[1:])
    at_the_main_menu(bxq)
    during_a_print(bxq)
    return check.status()


if __name__ == "__main__":
    sys.exit(main())
