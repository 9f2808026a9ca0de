#!/usr/bin/env bash
# The data check in a real terminal: key C, the math warning, the default warning level, the
# checking of the sample form, the viewer and the review menu, back to the main menu; then a
# check without PX.SAV, whose error screen lets the check go on.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

cp "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/PX.SAV"
e2e_start_bxq PXCNFG=NOBEEP
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
e2e_keys c
e2e_wait_for "MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK"
e2e_keys x
e2e_wait_for "ENTER THE HOUR VALUE THAT WILL TRIGGER A WARNING."
e2e_keys 2 5 Enter
e2e_wait_for "THE HOUR VALUE CANNOT EXCEED 24 HOURS"
e2e_keys Escape
e2e_wait_for "THE DEFAULT VALUE 8.00 HOURS WILL BE USED."
e2e_keys Escape
e2e_wait_for "Pgup/Pgdown Home/End or <ESC> to end error msg display."
screen=$(e2e_screen)
grep -qF "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW" <<<"$screen" || e2e_fail "viewer without the header"
e2e_keys Escape
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
e2e_keys Escape
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"

rm "$E2E_DIR/PX.SAV"
e2e_keys C
e2e_wait_for "MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK"
e2e_keys x Enter
e2e_wait_for "THE HOUR VALUE THAT WILL TRIGGER A WARNING WILL BE SET TO"
grep -qF " 0.00" <<<"$(e2e_screen)" || e2e_fail "an empty entry does not propose 0.00"
e2e_keys Enter
e2e_wait_for "DEVICE/FILE PX.SAV IS NOT READY."
grep -qF "ERROR CODE IS  53 :        FILE NOT FOUND" <<<"$(e2e_screen)" || e2e_fail "code 53 not shown"
e2e_keys y
# an empty form is a main form: its messages open in the viewer
e2e_wait_for "Pgup/Pgdown Home/End or <ESC> to end error msg display."
grep -qF "ERROR: " <<<"$(e2e_screen)" || e2e_fail "no messages for the empty form"
e2e_keys Escape
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
e2e_keys Escape
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
e2e_keys Escape
e2e_assert_restored "Esc after two checks"
echo "data check: ok"
