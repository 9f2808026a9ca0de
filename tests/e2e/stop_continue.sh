#!/usr/bin/env bash
# A stop and a continue: the terminal handed back while bxq is stopped, taken again after
# and during a print job (see stop_continue.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
python3 "$root/tests/e2e/stop_continue.py" "${E2E_BXQ:-$root/build/bxq}"
echo "stop and continue: ok"
