#!/usr/bin/env bash
# bxq-print -o beside the print system's own text filter (texttopdf of cups-filters) on the
# same listings of 900 and 9,000 lines, the two taking turns round after round, and the ratio
# of their times from that one run; then bxq-print's peak memory for 9,000 lines beside 900.
#
#   scripts/bench-print.sh [ROUNDS]
#
# BXQ_PRINT names another bxq-print to measure (default build/bxq-print), TEXTTOPDF the filter
# (default /usr/lib/cups/filter/texttopdf). No figure is judged: the machine may be shared,
# so read the ratios, not the times.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-41}
print=${BXQ_PRINT:-build/bxq-print}
filter=${TEXTTOPDF:-/usr/lib/cups/filter/texttopdf}
[ -x "$print" ] || { echo "bench-print: $print is missing; run scripts/build.sh" >&2; exit 1; }
[ -x "$filter" ] || { echo "bench-print: $filter is missing (package cups-filters)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bench-print: /usr/bin/time is missing (package time)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A message listing as bxq prints it: every other line a message, the others its blank
# separator, each ended by CR LF.
listing() {
  awk -v n="$1" 'BEGIN {
    for (i = 1; i <= n; i++)
      if (i % 2) printf "ERROR: THE HOURS (1.1) IN THE PRE-TRIAL HEARING COLUMN OF GRID LINE %d\r\n", i
      else printf "%70s\r\n", ""
  }'
}
listing 900 >"$scratch/900.txt"
listing 9000 >"$scratch/9000.txt"

# Wall time of one run in nanoseconds; a failed run stops the benchmark.
run_ns() {
  local start end
  start=$(date +%s%N)
  "$@" || { echo "bench-print: failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  echo $((end - start))
}
# The filter takes the job's arguments (id, user, title, copies, options) and reads its input.
filter_run() { "$filter" 1 user title 1 '' <"$1" >"$scratch/filter.pdf"; }
print_run() { "$print" -o "$scratch/print.pdf" "$1"; }

median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for lines in 900 9000; do
  input=$scratch/$lines.txt
  print_run "$input" && filter_run "$input"  # warm the page cache and the binaries
  : >"$scratch/times"
  for _ in $(seq "$rounds"); do
    echo "$(run_ns print_run "$input") $(run_ns filter_run "$input")" >>"$scratch/times"
  done
  echo "bxq-print -o beside texttopdf, $lines lines, $rounds rounds taking turns:"
  printf '  median bxq-print %.2f ms, median texttopdf %.2f ms\n' \
    "$(awk '{ print $1 / 1e6 }' "$scratch/times" | median)" "$(awk '{ print $2 / 1e6 }' "$scratch/times" | median)"
  printf '  ratio bxq-print / texttopdf: %.2f (median of the %d pairs)\n' \
    "$(awk '{ print $1 / $2 }' "$scratch/times" | median)" "$rounds"
done

# Peak memory (maximum resident set, in kilobytes) of a run, the median of a few.
peak_kb() {
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f %M -o "$scratch/peak" "$print" -o "$scratch/print.pdf" "$1"
    cat "$scratch/peak"
  done | median
}
small=$(peak_kb "$scratch/900.txt")
large=$(peak_kb "$scratch/9000.txt")
echo "bxq-print peak memory: $small kB for 900 lines, $large kB for 9000 lines"
awk -v a="$large" -v b="$small" 'BEGIN { printf "  ratio 9000 / 900 lines: %.2f\n", a / b }'
