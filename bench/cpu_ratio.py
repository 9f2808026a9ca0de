#!/usr/bin/env python3
"""The processor time of a command beside that of its floor over the same files, taken in turns.

  cpu_ratio.py ROUNDS COMMAND FLOOR COUNTS FILE...

COMMAND and FLOOR are command lines split as a shell splits words, to which the first N of the
files are given, for each N of COUNTS ("1,300,3000"). Round after round, for each N the command
and the floor run one after the other, each first every other round, each with an empty
standard input and both its output streams read through a pipe (as a script's pipeline would
take them) and thrown away. A run's time is the
system's own account of the finished process: its user and system time together. For each N
the median of each side and the median of the pairwise ratios are printed; a busy machine
slows both sides of a pair alike, so the ratio is what to read, not the times.
"""

import os
import shlex
import statistics
import sys


def cpu_seconds(argv):
    """Runs a command to its end, its output read and dropped; its user and system seconds."""
    read_end, write_end = os.pipe()
    null = os.open(os.devnull, os.O_RDONLY)
    pid = os.posix_spawnp(argv[0], argv, os.environ,
                          file_actions=[(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, write_end, 1),
                                        (os.POSIX_SPAWN_DUP2, write_end, 2)])
    os.close(write_end)
    os.close(null)
    while os.read(read_end, 1 << 16):
        pass
    os.close(read_end)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) not in (0, 1, 2):
        sys.exit(f"cpu_ratio: {argv[0]} ended with {os.waitstatus_to_exitcode(status)}")
    return usage.ru_utime + usage.ru_stime


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    rounds = int(sys.argv[1])
    command, floor = shlex.split(sys.argv[2]), shlex.split(sys.argv[3])
    files = sys.argv[5:]
    counts = [n for n in map(int, sys.argv[4].split(",")) if n <= len(files)]
    times = {n: ([], []) for n in counts}
    for n in counts:  # warms the page cache and the programs
        cpu_seconds(command + files[:n])
        cpu_seconds(floor + files[:n])
    for round_number in range(rounds):
        for n in counts:
            # Each side goes first every other round, so that neither gains by its place.
            if round_number % 2 == 0:
                ours = cpu_seconds(command + files[:n])
                least = cpu_seconds(floor + files[:n])
            else:
                least = cpu_seconds(floor + files[:n])
                ours = cpu_seconds(command + files[:n])
            times[n][0].append(ours)
            times[n][1].append(least)
    for n in counts:
        ours, least = times[n]
        ratios = [c / f for c, f in zip(ours, least) if f > 0]
        print(f"  {n} {'form' if n == 1 else 'forms'}: median {statistics.median(ours) * 1e3:.3f} ms beside the "
              f"floor's {statistics.median(least) * 1e3:.3f} ms; ratio {statistics.median(ratios):.2f} "
              f"(median of {len(ratios)} pairs)")


if __name__ == "__main__":
    main()
