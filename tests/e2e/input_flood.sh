#!/usr/bin/env bash
# A flood of input keeps bxq's memory flat and its keyboard answering (see input_flood.py).
# The memory is held to its bound on the plain build; the checked build keeps freed memory
# aside to catch its later use, so there only the answering keyboard is checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bxq=${E2E_BXQ:-$root/build/bxq}
memory=()
[ "$bxq" = "$root/build/bxq" ] || memory=(--no-memory)
python3 "$root/tests/e2e/input_flood.py" "$bxq" "${memory[@]}"
echo "input flood: ok"
