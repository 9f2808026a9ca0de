#!/usr/bin/env bash
# bxq-check over a folder of saved forms beside `wc -l` over the same files, the two taking
# turns round after round, and the ratio of their median times from that one run; then the
# peak memory of bxq-check over all the files beside one file.
#
#   scripts/bench-check.sh [ROUNDS] [FOLDER]
#
# Without FOLDER the forms are 300 copies of the saved forms in tests/forms/. BXQ_CHECK names
# another bxq-check to measure (default build/bxq-check). No figure is judged: the machine
# may be shared, so read the ratio, not the times.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-31}
folder=${2:-}
check=${BXQ_CHECK:-build/bxq-check}
[ -x "$check" ] || { echo "bench-check: $check is missing; run scripts/build.sh" >&2; exit 1; }

if [ -z "$folder" ]; then
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
  sources=(tests/forms/*.SAV tests/forms/*.sav)
  for i in $(seq 0 299); do cp "${sources[$((i % ${#sources[@]}))]}" "$folder/form$i.SAV"; done
fi
files=("$folder"/*)
[ -e "${files[0]}" ] || { echo "bench-check: no files in $folder" >&2; exit 1; }

# Wall time of one run in nanoseconds; the output is thrown away, the exit status ignored
# (bxq-check ends with 1 when a form has an ERROR message).
run_ns() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $((end - start))
}

check_cmd=("$check" --today 12-22-2026 "${files[@]}")
wc_cmd=(wc -l "${files[@]}")
run_ns "${check_cmd[@]}" >/dev/null  # warm the page cache and the binaries
run_ns "${wc_cmd[@]}" >/dev/null
times=$(mktemp)
for _ in $(seq "$rounds"); do
  echo "$(run_ns "${check_cmd[@]}") $(run_ns "${wc_cmd[@]}")" >>"$times"
done

bytes=$(cat "${files[@]}" | wc -c)
echo "bxq-check beside wc -l over ${#files[@]} files ($bytes bytes), $rounds rounds taking turns:"
awk '
  { check[NR] = $1; wc[NR] = $2; ratio[NR] = $1 / $2 }
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    n = NR
    printf "  median bxq-check %.2f ms, median wc -l %.2f ms\n", median(check, n) / 1e6, median(wc, n) / 1e6
    printf "  ratio bxq-check / wc -l: %.2f (median of the %d pairs)\n", median(ratio, n), n
  }' "$times"
rm -f "$times"

if [ -x /usr/bin/time ]; then
  one=$( (/usr/bin/time -f %M "$check" --today 12-22-2026 "${files[0]}" 2>&1 >/dev/null || true) | tail -1)
  all=$( (/usr/bin/time -f %M "${check_cmd[@]}" 2>&1 >/dev/null || true) | tail -1)
  echo "  peak memory: $all KB over ${#files[@]} files, $one KB over one"
fi
