#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (or $BXQ_FUZZ_BUILD) and runs each for SECONDS
# (default 600), all at once. A crash, leak, timeout or broken rule fails the run; the input
# that did it is kept in BUILD/artifacts/TARGET/ and named in the output. Inputs that reach new
# code are kept in BUILD/corpus/TARGET/ for the next run; the seeds in fuzz/corpus/ are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=${BXQ_FUZZ_BUILD:-build-fuzz}   # another folder lets a long run go on beside the test command
jobs=${BXQ_JOBS:-$(nproc)}
source scripts/sanitizer-env.sh

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBXQ_SANITIZE=ON -DBXQ_FUZZ=ON -DBXQ_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j"$jobs"

# BXQ_FUZZ_TARGETS="form_check_fuzz ..." runs only those targets.
targets=()
for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
if [ -n "${BXQ_FUZZ_TARGETS:-}" ]; then read -r -a targets <<<"$BXQ_FUZZ_TARGETS"; fi
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  rm -f "$build/artifacts/$t"/*
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  "$build/$t" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
    "$build/corpus/$t" "fuzz/corpus/$t" >"$build/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $t: ok, $runs inputs in ${seconds}s"
  else
    failed=$((failed + 1))
    echo "fuzz $t: FAILED; log $build/$t.log, input:" >&2
    ls "$build/artifacts/$t"/* >&2 2>/dev/null || true
    grep -E 'ERROR|SUMMARY|fuzz: |runtime error|Test unit written' "$build/$t.log" | head -20 >&2 || true
  fi
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
