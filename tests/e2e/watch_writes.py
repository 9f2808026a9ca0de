#!/usr/bin/env python3
"""Watches one file by its inode, for any process, for being opened for writing or written.

usage: watch_writes.py FILE REPORT
Writes REPORT.ready once the watch is in place; on SIGTERM writes to REPORT the number of
writes seen (a close after an open for writing, or a change of its bytes) and ends.
"""
import ctypes
import os
import select
import signal
import struct
import sys

IN_MODIFY = 0x00000002
IN_CLOSE_WRITE = 0x00000008
IN_NONBLOCK = 0o4000

libc = ctypes.CDLL(None, use_errno=True)
path, report = sys.argv[1], sys.argv[2]
fd = libc.inotify_init1(IN_NONBLOCK)
if fd < 0 or libc.inotify_add_watch(fd, path.encode(), IN_MODIFY | IN_CLOSE_WRITE) < 0:
    sys.exit("cannot watch %s: %s" % (path, os.strerror(ctypes.get_errno())))
writes = 0


def take_events():
    global writes
    while True:
        try:
            data = os.read(fd, 4096)
        except BlockingIOError:
            return
        at = 0
        while at < len(data):
            _, mask, _, length = struct.unpack_from("iIII", data, at)
            if mask & (IN_MODIFY | IN_CLOSE_WRITE):
                writes += 1
            at += 16 + length


def finish(*_):
    take_events()
    with open(report, "w") as out:
        out.write("%d\n" % writes)
    sys.exit(0)


signal.signal(signal.SIGTERM, finish)
with open(report + ".ready", "w") as ready:
    ready.write("ready\n")
while True:
    select.select([fd], [], [])
    take_events()
