#!/usr/bin/env bash
# Builds and runs every test: the unit tests; a Release and a Debug build without a warning;
# the Debian package; the same tests built with the address, leak and undefined-behaviour
# checkers; a short run of each fuzz target; then the real program in tmux, on the plain build
# and once more on the checked build. Any failure fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${BXQ_JOBS:-$(nproc)}
fuzz_seconds=${BXQ_FUZZ_SECONDS:-15}

echo "== unit tests"
scripts/build.sh
(cd build && ctest --output-on-failure -j"$jobs")

# The optimised and the unoptimised build have warnings of their own; every one is an error.
for type in Release Debug; do
  echo "== $type build, warnings as errors"
  cmake -S . -B "build-${type,,}" -DCMAKE_BUILD_TYPE="$type" -DBXQ_WERROR=ON -DBXQ_TESTS=ON >/dev/null
  cmake --build "build-${type,,}" -j"$jobs"
done

echo "== the Debian package, from the Release build"
tests/debian_package.sh build-release

echo "== unit tests with the address and undefined-behaviour checkers"
(
  source scripts/sanitizer-env.sh
  CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBXQ_SANITIZE=ON -DBXQ_WERROR=ON >/dev/null
  cmake --build build-asan -j"$jobs"
  cd build-asan && ctest --output-on-failure -j"$jobs"
)

echo "== fuzz targets, ${fuzz_seconds}s each"
scripts/fuzz.sh "$fuzz_seconds"

# A terminal test, with an empty home of its own and none of the user's other folders; the home
# must be empty still when it ends, so that no test reads or writes that of whoever runs them.
run_in_empty_home() {
  local home status=0
  home=$(mktemp -d "${TMPDIR:-/tmp}/bxq-e2e-home.XXXXXX")
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" bash "$1" || status=$?
  if [ ! -d "$home" ] || [ -n "$(ls -A "$home")" ]; then
    echo "FAILED: $1 wrote into its home:" >&2
    (cd "$home" && find . -mindepth 1) >&2
    status=1
  fi
  rm -rf "$home"
  return "$status"
}

# Every script runs, so that one failure does not hide another; any failure fails the command.
run_e2e() {
  local label=$1 passed=0 failed=0 t
  for t in tests/e2e/*.sh; do
    [ "$t" = tests/e2e/lib.sh ] && continue
    echo "== $label: $t"
    if run_in_empty_home "$t"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $t" >&2; fi
  done
  echo "$label: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

run_e2e e2e

# The same scripts on the checked build; its reports go to files, since the terminal is the
# program's screen, and any report fails the run.
(
  source scripts/sanitizer-env.sh
  reports=$(mktemp -d "${TMPDIR:-/tmp}/bxq-e2e-reports.XXXXXX")
  trap 'rm -rf "$reports"' EXIT
  export ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/asan"
  export UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/ubsan"
  export E2E_BXQ="$PWD/build-asan/bxq"
  status=0
  run_e2e "e2e (checked build)" || status=1
  if compgen -G "$reports/*" >/dev/null; then
    echo "FAILED: the checked build reported faults in the terminal tests:" >&2
    cat "$reports"/* >&2
    status=1
  fi
  exit "$status"
)
