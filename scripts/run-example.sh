#!/usr/bin/env bash
# Builds bxq and starts it in a scratch folder on a copy of a bundled form; the folder is
# removed when bxq ends.
#   scripts/run-example.sh          the sample form, which passes every check
#   scripts/run-example.sh faulty   a bill with errors of many kinds, over several pages
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  "") form=$root/examples/PX.SAV ;;
  faulty) form=$root/examples/faulty.SAV ;;
  -h | --help) sed -n '2,5s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "usage: scripts/run-example.sh [faulty]" >&2; exit 2 ;;
esac

cd "$root"
scripts/ensure-deps.sh
echo "Building bxq in build/ (the first build takes half a minute or so)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target bxq -j"${BXQ_JOBS:-$(nproc)}"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bxq-example.XXXXXX")
cp "$form" "$scratch/PX.SAV"
# This process becomes bxq, so that its exit status, the signals sent to it and the terminal
# are bxq's own. A watcher in a session of its own, out of reach of the terminal's signals,
# removes the folder as soon as the process has ended, however it ends.
(
  setsid bash -c 'tail --pid="$1" -s 0.1 -f /dev/null; rm -rf -- "$2"' watcher "$$" "$scratch" \
    </dev/null >/dev/null 2>&1 &
)
echo "bxq runs in $scratch, removed when bxq ends" >&2
cd "$scratch"
exec "$root/build/bxq"
