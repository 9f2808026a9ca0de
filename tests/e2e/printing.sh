#!/usr/bin/env bash
# The real program in a terminal, printing to the device that PXCNFG names: the alignment
# marks and the message listing reach a file named by BXQ_LPT1 byte for byte, and a device
# path inside a missing folder shows the error screen and the resume question.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

cp "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/PX.SAV"
out="$E2E_DIR/printer.out"

# Runs bxq with LPT1 led to $1; the shell waits after bxq for the result to be read.
start_with_lpt1() {
  e2e_start env PXCNFG=PRINT:LPT1,NOBEEP BXQ_LPT1="$1" "$E2E_BXQ"
  e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
}

# From the main menu through the data check into the review menu.
check_to_review_menu() {
  e2e_check_to_review_menu
  e2e_wait_for "P TO PRINT ERROR MESSAGES TO PRINTER"
}

mark_line=$(printf '\030X%78sX' '' | od -v -An -tx1 | tr -d ' \n')$(printf '08%.0s' $(seq 80))

# Alignment: two tries send two mark lines and nothing else.
start_with_lpt1 "$out"
e2e_keys A
e2e_wait_for "TWO X's WILL NOW BE PRINTED ON YOUR PRINTER AS ALIGNMENT MARKS"
e2e_keys x
e2e_keys x
for i in $(seq 1 100); do [ "$(stat -c %s "$out" 2>/dev/null || echo 0)" -ge 322 ] && break; sleep 0.05; done
e2e_keys Escape
e2e_wait_for "PRESS A TO ALIGN FORM"
[ "$(od -v -An -tx1 "$out" | tr -d ' \n')" = "$mark_line$mark_line" ] || e2e_fail "alignment marks: $(od -c "$out" | head)"

# The message listing goes on after the marks, each line ended by CR LF.
check_to_review_menu
e2e_keys P
e2e_wait_for "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT"
e2e_keys x
e2e_wait_for "P TO PRINT ERROR MESSAGES TO PRINTER"
e2e_keys Escape
e2e_wait_for "PRESS A TO ALIGN FORM"
e2e_keys Escape
e2e_wait_exit
listing=$(tail -c +323 "$out")
[ "$(head -n 1 <<<"$listing")" = $'NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW\r' ] || e2e_fail "first listed line"
grep -q 'ERROR: \|WARNING: ' <<<"$listing" || e2e_fail "no message in the listing"
[ "$(tr -d '\r\n' <<<"$listing" | wc -c)" -gt 0 ] || e2e_fail "empty listing"
[ "$(grep -c $'\r$' <<<"$listing")" = "$(wc -l <<<"$listing")" ] || e2e_fail "a listed line without CR LF"
e2e_tmux kill-server

# A device path inside a missing folder: the error screen names LPT1, then the resume question.
start_with_lpt1 /nonexistent/dir/out
check_to_review_menu
e2e_keys p
e2e_wait_for "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT"
e2e_keys x
e2e_wait_for "DEVICE/FILE LPT1 IS NOT READY."
e2e_screen | grep -qF "ERROR CODE IS  76 :     PATH NOT FOUND" || e2e_fail "code 76 on the error screen"
e2e_keys x
e2e_wait_for "DATA MAY BE CORRUPT"
e2e_screen | grep -qF "PRESS C TO RESUME WRITE, S TO START WRITE OVER, <ESC> FOR OPTION MENU" || e2e_fail "resume question"
e2e_keys Escape
e2e_wait_for "P TO PRINT ERROR MESSAGES TO PRINTER"
e2e_keys Escape
e2e_wait_for "PRESS A TO ALIGN FORM"
e2e_keys Escape
e2e_wait_exit
[ ! -e /nonexistent ] || e2e_fail "something was created for the missing folder"
echo "printing: ok"
