#!/usr/bin/env bash
# The real program beside a forms program that saved its files in lower case: px.sav is the
# form, a copy typed as REPORTS\MSGS.TXT goes into the existing reports folder, and a link
# whose target is PX.SAV (which exists only as px.sav) is the form: printing to it and
# copying onto it are refused with code 70, and no PX.SAV appears.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

cp "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/px.sav"
mkdir "$E2E_DIR/reports"
echo "an older and longer text than the listing's first line" > "$E2E_DIR/reports/msgs.txt"
ln -s PX.SAV "$E2E_DIR/LINK.TXT"
touch -d '2001-09-09 01:46:40' "$E2E_DIR/px.sav"
identity() { stat -c '%i %s %Y %Z' "$E2E_DIR/px.sav"; sha256sum < "$E2E_DIR/px.sav"; }
before=$(identity)

refused() {
  e2e_wait_for "ERROR CODE IS  70 :"
  e2e_keys x
  e2e_wait_for "PRESS C TO RESUME WRITE, S TO START WRITE OVER, <ESC> FOR OPTION MENU"
  e2e_keys Escape
  e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
}

e2e_start_bxq PXCNFG=PRINT:LPT1,NOBEEP BXQ_LPT1="$E2E_DIR/LINK.TXT"
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
e2e_check_to_review_menu  # an error screen for a missing PX.SAV would stop it on the way

e2e_keys P
e2e_wait_for "ADJUST PAPER IN PRINTER"
e2e_keys x
refused

e2e_keys C
e2e_wait_for "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO"
e2e_keys 'reports\msgs.txt' Enter
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"

e2e_keys C
e2e_wait_for "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO"
e2e_keys link.txt Enter
refused

e2e_keys Escape
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
e2e_keys Escape
e2e_assert_restored "Esc after the session"

[ "$(identity)" = "$before" ] || e2e_fail "px.sav changed: $before -> $(identity)"
[ "$(head -n 1 "$E2E_DIR/reports/msgs.txt")" = $'NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW\r' ] ||
  e2e_fail "the copy did not replace reports/msgs.txt: $(head -c 80 "$E2E_DIR/reports/msgs.txt")"
found=$(cd "$E2E_DIR" && find . -iname px.sav -o -iname reports | sort | tr '\n' ' ')
[ "$found" = "./px.sav ./reports " ] || e2e_fail "a second spelling appeared: $found"
echo "letter case: ok"
