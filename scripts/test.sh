#!/usr/bin/env bash
# Builds and runs every test: the unit tests; a Release build with the Debian package's flags
# and a Debug build, neither with a warning; the Debian package; the same tests built with the
# address, leak and undefined-behaviour checkers; a short run of each fuzz target; then the
# real program in tmux, each script on the plain build and once more on the checked build.
# Each of these is a step. Every step runs, so that one failure does not hide another, except
# one that needs what a failed step makes, which is skipped. The last line counts the steps
# ("N passed, 0 failed"), and any step that did not pass fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${BXQ_JOBS:-$(nproc)}
fuzz_seconds=${BXQ_FUZZ_SECONDS:-15}

passed=0 failed=0 skipped=0
declare -A outcome
not_passed=()

# step NAME [NEEDED...] -- COMMAND...: COMMAND as one step, in a shell of its own that stops
# at its first failing command; skipped when a step it needs did not pass.
step() {
  local name=$1 needed=() n status
  shift
  while [ "$1" != -- ]; do needed+=("$1"); shift; done
  shift
  for n in "${needed[@]}"; do
    if [ "${outcome[$n]:-}" != passed ]; then
      echo "== $name: skipped, since \"$n\" did not pass" >&2
      outcome[$name]=skipped skipped=$((skipped + 1)) not_passed+=("$name (skipped)")
      return 0
    fi
  done
  echo "== $name"
  set +e
  (
    set -e
    "$@"
  )
  status=$?
  set -e
  if [ "$status" -eq 0 ]; then
    outcome[$name]=passed passed=$((passed + 1))
  else
    echo "FAILED: $name (exit status $status)" >&2
    outcome[$name]=failed failed=$((failed + 1)) not_passed+=("$name")
  fi
}

configure_and_build() {  # FOLDER TYPE CMAKE-OPTION...
  local folder=$1 type=$2
  shift 2
  cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE="$type" -DBXQ_WERROR=ON -DBXQ_TESTS=ON "$@" >/dev/null
  cmake --build "$folder" -j"$jobs"
}
unit_tests() { cd "$1" && ctest --output-on-failure -j"$jobs"; }
checked_build() {
  source scripts/sanitizer-env.sh
  CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBXQ_SANITIZE=ON -DBXQ_WERROR=ON >/dev/null
  cmake --build build-asan -j"$jobs"
}
checked_unit_tests() { source scripts/sanitizer-env.sh && unit_tests build-asan; }

# A terminal script, with an empty home of its own and none of the user's other folders; the
# home must be empty still when it ends, so that no test reads or writes that of whoever runs them.
run_in_empty_home() {
  local home status=0
  home=$(mktemp -d "${TMPDIR:-/tmp}/bxq-e2e-home.XXXXXX")
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" "$@" || status=$?
  if [ ! -d "$home" ] || [ -n "$(ls -A "$home")" ]; then
    echo "FAILED: $* wrote into its home:" >&2
    (cd "$home" && find . -mindepth 1) >&2
    status=1
  fi
  rm -rf "$home"
  return "$status"
}

# A terminal script on the checked build: its reports go to files, since the terminal is the
# program's screen, and any report fails the step.
reports=$(mktemp -d "${TMPDIR:-/tmp}/bxq-e2e-reports.XXXXXX")
trap 'rm -rf "$reports"' EXIT
checked_e2e() {
  local status=0
  source scripts/sanitizer-env.sh
  export ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/asan"
  export UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/ubsan"
  export E2E_BXQ="$PWD/build-asan/bxq"
  run_in_empty_home bash "$1" || status=$?
  if compgen -G "$reports/*" >/dev/null; then
    echo "the checked build reported faults:" >&2
    cat "$reports"/* >&2
    rm -f "$reports"/*
    status=1
  fi
  return "$status"
}

step "build" -- scripts/build.sh
step "unit tests" "build" -- unit_tests build
# The optimised and the unoptimised build have warnings of their own; every one is an error.
# The package is made from the Release build, which has the flags of a Debian package.
step "Release build" -- configure_and_build build-release Release -DBXQ_DPKG_BUILDFLAGS=ON
step "Debug build" -- configure_and_build build-debug Debug
step "Debian package" "Release build" -- tests/debian_package.sh build-release
step "checked build" -- checked_build
step "unit tests on the checked build" "checked build" -- checked_unit_tests
step "fuzz targets, ${fuzz_seconds}s each" -- scripts/fuzz.sh "$fuzz_seconds"
for t in tests/e2e/*.sh; do
  [ "$t" = tests/e2e/lib.sh ] && continue
  step "e2e: $t" "build" -- run_in_empty_home bash "$t"
done
for t in tests/e2e/*.sh; do
  [ "$t" = tests/e2e/lib.sh ] && continue
  step "e2e on the checked build: $t" "build" "checked build" -- checked_e2e "$t"
done

if [ ${#not_passed[@]} -gt 0 ]; then
  echo "Not passed:" >&2
  printf '  %s\n' "${not_passed[@]}" >&2
fi
summary="$passed passed, $failed failed"
[ "$skipped" -eq 0 ] || summary+=", $skipped skipped"
echo "$summary"
[ "$failed" -eq 0 ] && [ "$skipped" -eq 0 ]
