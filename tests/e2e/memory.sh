#!/usr/bin/env bash
# Memory exhausted for real: PX.SAV is an 8 GiB sparse file, a first line without end, read
# under a limit of the address space. bxq-check names the file and the reason, ends that file
# with status 2 and checks the next; bxq shows code 7 for PX.SAV, having given back the memory
# the read took, and, on a key, goes on with the lines read before.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The checked build reserves terabytes of address space for its shadow memory and cannot start
# under the limit; the limit is tried on the plain build, which the first round runs.
if [ "$E2E_BXQ" != "$E2E_ROOT/build/bxq" ]; then
  echo "memory: not on the checked build (it cannot run under an address-space limit)"
  exit 0
fi
limit_kib=2000000
truncate -s 8G "$E2E_DIR/PX.SAV"
cp "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/ok.sav"
check="$E2E_ROOT/build/bxq-check"

cd "$E2E_DIR"
status=0
(ulimit -v "$limit_kib" && exec "$check" --today 12-22-2026 PX.SAV ok.sav > out.txt 2> err.txt) || status=$?
[ "$status" = 2 ] || e2e_fail "bxq-check ended with status $status: $(cat err.txt)"
[ "$(cat err.txt)" = "bxq-check: PX.SAV: out of memory (error code 7)" ] || e2e_fail "bxq-check said: $(cat err.txt)"
{ echo "==> ok.sav <=="; "$check" --today 12-22-2026 ok.sav; } > expected.txt || true
cmp -s out.txt expected.txt || e2e_fail "the next file was not checked as by itself"

# bxq: the tmux server, and so bxq, start under the limit.
(ulimit -v "$limit_kib" && e2e_start_bxq PXCNFG=NOBEEP)
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
e2e_start_check
# reading up to the limit takes some seconds
e2e_wait_for "DEVICE/FILE PX.SAV IS NOT READY." 60
e2e_screen | grep -qF "ERROR CODE IS  7 :         OUT OF MEMORY" || e2e_fail "code 7 not shown"
# The room the read took, most of what the limit allows, is given back before the error screen.
resident_kib=$(awk '/^VmRSS:/ {print $2}' "/proc/$(e2e_bxq_pid)/status")
[ "$resident_kib" -lt 100000 ] || e2e_fail "bxq still holds $resident_kib KiB after the failed load"
e2e_keys y
# nothing was read before the first line: an empty main form
e2e_wait_for "Pgup/Pgdown Home/End or <ESC> to end error msg display."
e2e_screen | grep -qF "ERROR: THE MONTH () IN THE FIRST ASSIGNMENT DATE (//)" || e2e_fail "no messages for the empty form"
e2e_keys Escape
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
e2e_keys Escape
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
e2e_keys Escape
e2e_assert_ended_well "after the memory ran out"
echo "memory: ok"
