#!/usr/bin/env bash
# Builds and runs every test: unit tests, then the real program in tmux.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
for t in tests/e2e/*.sh; do
  echo "== $t"
  bash "$t"
done
