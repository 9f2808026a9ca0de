#!/usr/bin/env bash
# Builds bxq, bxq-check, the tests and the benchmark into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBXQ_WERROR=ON -DBXQ_TESTS=ON >/dev/null
cmake --build build -j"${BXQ_JOBS:-$(nproc)}"
