#!/usr/bin/env bash
# bxq-check on a terminal: control sequences inside a field are shown as their glyphs and never
# act on the terminal; through a pipe the bytes stay exactly as they are.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

form="$E2E_DIR/PX.SAV"
{ head -n 10 "$E2E_ROOT/examples/PX.SAV"; printf '\033]2;owned\007\033[2J484\r\n'; tail -n +12 "$E2E_ROOT/examples/PX.SAV"; } > "$form"
check="$E2E_ROOT/build/bxq-check"

e2e_start sh -c "sleep 0.3; '$check' --today 12-22-2026 PX.SAV; echo done-checking; sleep 30"
title=$(e2e_pane pane_title)
e2e_wait_for done-checking
[ "$(e2e_pane pane_title)" = "$title" ] || e2e_fail "a field retitled the window"
e2e_screen | grep -qF "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW" || e2e_fail "a field cleared the screen"
e2e_screen | grep -qF 'ERROR: "←]2;owned•←[2J484" IS NOT A VALID COURT CODE' ||
  e2e_fail "the court code is not shown as its glyphs"
e2e_stop

# Through a pipe the listing keeps the field's bytes.
"$check" --today 12-22-2026 "$form" > "$E2E_DIR/listing.txt" || true
grep -qF $'ERROR: "\033]2;owned\007\033[2J484" IS NOT A VALID COURT CODE' "$E2E_DIR/listing.txt" ||
  e2e_fail "the piped listing changed the field's bytes"
echo "check on a terminal: ok"
