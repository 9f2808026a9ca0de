#!/usr/bin/env bash
# What the real program writes to a terminal: the first paint of the main menu is small, a
# key that shows the same screen again sends only the bell (and at most a cursor movement),
# and a lone Esc ends the program at once. The script prints the Esc latency it measured.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
python3 "$root/scripts/bench-terminal.py" "$root/build/bxq"
echo "terminal output: ok"
