#!/usr/bin/env bash
# A flood of input keeps bxq's memory flat and its keyboard answering (see input_flood.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
python3 "$root/tests/e2e/input_flood.py" "${E2E_BXQ:-$root/build/bxq}"
echo "input flood: ok"
