#!/usr/bin/env bash
# Builds bxq, bxq-check, the tests and the benchmark into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBXQ_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
