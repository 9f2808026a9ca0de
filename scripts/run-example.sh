#!/usr/bin/env bash
# Builds bxq, with bxq-check and bxq-print beside it in build/, and starts bxq in a scratch
# folder on a copy of a bundled form. When bxq ends the folder is removed, unless something
# was written there (a copy of the messages, say): then it is kept. Either way the folder is
# named then, with how to start bxq again.
#   scripts/run-example.sh          the sample form, which passes every check
#   scripts/run-example.sh faulty   a bill with errors of many kinds, over several pages
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
example=${1:-}
case "$example" in
  "") form=$root/examples/PX.SAV ;;
  faulty) form=$root/examples/faulty.SAV ;;
  -h | --help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "usage: scripts/run-example.sh [faulty]" >&2; exit 2 ;;
esac

# Said first, so that the window can be made larger while bxq is built.
if [ -t 0 ] && [ -t 1 ] && size=$(stty size 2>/dev/null); then
  read -r rows cols <<<"$size"
  if [ "$rows" -gt 0 ] && { [ "$cols" -lt 80 ] || [ "$rows" -lt 25 ]; }; then
    echo "The window is ${cols}x${rows}; bxq needs 80x25 or more: enlarge it while bxq is built." >&2
  fi
fi

cd "$root"
scripts/ensure-deps.sh run
# The build's lines go to a log, so that the size notice above stays on the screen; a
# failed build shows its last lines and where the rest is.
log=build/run-example-build.log
echo "Building bxq, bxq-check and bxq-print in build/ (a minute or so the first time)"
# A new build folder is made without the tests, which need packages of their own; one that is
# there keeps its settings (scripts/build.sh makes it with the tests).
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
[ -f build/CMakeCache.txt ] || configure+=(-DBXQ_TESTS=OFF)
mkdir -p build
if ! { cmake -S . -B build "${configure[@]}" &&
       cmake --build build --target bxq bxq-check bxq-print -j"${BXQ_JOBS:-$(nproc)}"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "The build failed; all it said is in $root/$log" >&2
  exit 1
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bxq-example.XXXXXX")
cp "$form" "$scratch/PX.SAV"
echo "bxq runs in $scratch (kept at the end if a copy is made there)" >&2

# bxq runs as a child, so that the folder can be looked at once it has ended. It gets the
# terminal as standard input (a child started with & would get /dev/null) and the default
# actions of INT and QUIT (which such a child would ignore). TERM and HUP sent to this script
# are passed on to bxq; INT and QUIT, which the terminal sends to both while bxq's command
# shell runs, are bxq's alone. The exit status, or the signal it ended by, is bxq's.
cd "$scratch"
exec 3<&0
env --default-signal=INT,QUIT "$root/build/bxq" <&3 3<&- &
bxq=$!
exec 3<&-
trap 'kill -TERM "$bxq" 2>/dev/null || true' TERM
trap 'kill -HUP "$bxq" 2>/dev/null || true' HUP
trap : INT QUIT
# A wait that a signal interrupts is done again; the last one gives bxq's own status.
while :; do
  wait "$bxq" || true
  kill -0 "$bxq" 2>/dev/null || break
done
status=0
wait "$bxq" || status=$?
cd /

# The folder goes when it holds only the form as it was put there. What became of it, and how
# to start bxq again, is said now, below whatever bxq's command shell left on the screen.
written=$(cd "$scratch" && ls -Aq | { if cmp -s "$form" PX.SAV; then grep -vx PX.SAV; else cat; fi; } || true)
if [ -z "$written" ]; then
  rm -rf -- "$scratch"
  echo "bxq ran in $scratch, now removed: nothing was written there." >&2
else
  echo "Kept, since something was written there: $scratch" >&2
  sed 's/^/  /' <<<"$written" >&2
  echo "To start bxq there again: cd $(printf %q "$scratch") && $(printf %q "$root/build/bxq")" >&2
fi
echo "To start the example again: $(printf %q "$root/scripts/run-example.sh")${example:+ $example}" >&2

if [ "$status" -gt 128 ] && [ "$status" -lt 160 ]; then
  signal=$((status - 128))
  trap - "$signal"
  ulimit -c 0  # no core of this script for a signal that was bxq's
  kill -s "$(kill -l "$signal")" "$$"
fi
exit "$status"
