#!/usr/bin/env bash
# What a check sends to a terminal: the checking screen before the viewer, and one bell for
# each modified or unknown key in the viewer (see check_stream.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
python3 "$root/tests/e2e/check_stream.py" "${E2E_BXQ:-$root/build/bxq}"
echo "check stream: ok"
