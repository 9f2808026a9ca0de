#!/usr/bin/env bash
# What the real program writes to a terminal: the first paint of the main menu is small, a
# key that shows the same screen again sends only the bell (and at most a cursor movement),
# the viewer pages without the bell, and a lone Esc ends the program at once. The script prints
# the bytes of the viewer and of a page turn, and the Esc latency it measured.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
python3 "$root/tests/e2e/terminal_output.py" "${E2E_BXQ:-$root/build/bxq}"
echo "terminal output: ok"
