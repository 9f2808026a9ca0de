#!/usr/bin/env bash
# The processor time of bxq-check over 1, 300 and 3,000 saved forms beside that of the floor,
# a static program that only opens each file, reads it once, closes it and scans it for its
# carriage returns (bench/floor.c); each run's output is read through a pipe. The two take turns
# round after round and the ratios come from that one run; then the peak memory of bxq-check
# over all the files beside one file.
#
#   scripts/bench-check.sh [ROUNDS] [FOLDER]
#
# Without FOLDER the forms are copies of the realistic saved forms of tests/forms/ and
# examples/; with it, its files are the forms of the largest run, and the first of them and
# the first 300 the others.
# BXQ_CHECK names another bxq-check to measure (default build/bxq-check), BXQ_FLOOR the floor
# (default build/bxq_floor). No figure is judged: the machine may be shared, so read the
# ratios, not the times.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-31}
folder=${2:-}
check=${BXQ_CHECK:-build/bxq-check}
floor=${BXQ_FLOOR:-build/bxq_floor}
for program in "$check" "$floor"; do
  [ -x "$program" ] || { echo "bench-check: $program is missing; run scripts/build.sh" >&2; exit 1; }
done

if [ -z "$folder" ]; then
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
  # Forms as a forms program saves them for real bills; overflowing_main, whose every grid
  # cell holds a letter so that the message list fills up, is left out.
  sources=()
  for form in tests/forms/*.SAV tests/forms/*.sav examples/*.SAV; do
    [ "$(basename "$form")" = overflowing_main.SAV ] || sources+=("$form")
  done
  for i in $(seq 0 2999); do cp "${sources[$((i % ${#sources[@]}))]}" "$folder/form$i.SAV"; done
fi
files=("$folder"/*)
[ -e "${files[0]}" ] || { echo "bench-check: no files in $folder" >&2; exit 1; }

bytes=$(cat "${files[@]}" | wc -c)
echo "bxq-check beside the floor (bench/floor.c), processor time through a pipe, $rounds rounds taking turns;"
echo "the largest run ${#files[@]} files, $bytes bytes:"
python3 bench/cpu_ratio.py "$rounds" "$check --today 12-22-2026" "$floor" 1,300,3000 "${files[@]}"

# Against the most any one of the files takes alone (each different content once): a run over
# many files holds no more than its heaviest file and the output buffer.
if [ -x /usr/bin/time ]; then
  one=0
  while read -r _ file; do
    kb=$( (/usr/bin/time -f %M "$check" --today 12-22-2026 "$file" 2>&1 >/dev/null || true) | tail -1)
    [ "$kb" -gt "$one" ] && one=$kb
  done < <(md5sum "${files[@]}" | sort -u -k1,1)
  all=$( (/usr/bin/time -f %M "$check" --today 12-22-2026 "${files[@]}" 2>&1 >/dev/null || true) | tail -1)
  echo "  peak memory: $all KB over ${#files[@]} files, at most $one KB over any one of them"
fi
