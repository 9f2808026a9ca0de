#!/usr/bin/env bash
# Keys typed during a timed wait or a device wait keep their own times, and a long paste is
# over in seconds (see type_ahead.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
python3 "$root/tests/e2e/type_ahead.py" "${E2E_BXQ:-$root/build/bxq}"
echo "type ahead: ok"
