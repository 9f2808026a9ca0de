#!/usr/bin/env bash
# The real program never writes the saved form. A whole session in a terminal: a check of a
# form whose fields hold terminal control sequences (shown as code page 437 glyphs, never
# acted on), the viewer, printing to a printer that is a file, a copy to a file, copies
# onto the form itself (refused with code 70), the viewer again, the command shell. PX.SAV
# keeps its bytes, its inode and its modification time. Then an ordinary user in a folder that
# can be searched but not listed: a hard link to the form as the printer and as the copy file
# is refused, and the form is never even opened for writing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The sample form with a court code that would clear the screen and retitle the window.
{
  head -n 10 "$E2E_ROOT/examples/PX.SAV"
  printf '\033]2;owned\007\033[2J\033[31m484\r\n'
  tail -n +12 "$E2E_ROOT/examples/PX.SAV"
} > "$E2E_DIR/PX.SAV"
ln -s PX.SAV "$E2E_DIR/LINK.TXT"
touch -d '2001-09-09 01:46:40' "$E2E_DIR/PX.SAV"
identity() { stat -c '%i %s %Y %y' "$E2E_DIR/PX.SAV"; sha256sum < "$E2E_DIR/PX.SAV"; }
before=$(identity)

e2e_start_bxq PXCNFG=PRINT:LPT1,NOBEEP BXQ_LPT1="$E2E_DIR/printer.txt" COMSPEC=/bin/sh
title=$(e2e_pane pane_title)
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
e2e_check_to_viewer
screen=$(e2e_screen)
grep -qF "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW" <<<"$screen" || e2e_fail "the screen was cleared"
grep -qF '"←]2;owned•←[2J←[31m484"' <<<"$screen" || e2e_fail "the court code is not shown as its glyphs"
[ "$(e2e_pane pane_title)" = "$title" ] || e2e_fail "a field retitled the window"
e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | grep -q $'\033\\[31m' && e2e_fail "a field set a colour"
e2e_keys Escape
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"

e2e_keys P
e2e_wait_for "ADJUST PAPER IN PRINTER"
e2e_keys x
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
e2e_wait_file printer.txt

e2e_keys C
e2e_wait_for "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO"
e2e_keys COPY.TXT Enter
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
e2e_wait_file COPY.TXT

# A copy to `name` is refused as the form's own file (70), and given up at the resume question.
copy_refused() {
  e2e_keys C
  e2e_wait_for "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO"
  e2e_keys "$1" Enter
  e2e_wait_for "ERROR CODE IS  70 :"
  e2e_keys x
  e2e_wait_for "PRESS C TO RESUME WRITE, S TO START WRITE OVER, <ESC> FOR OPTION MENU"
  e2e_keys Escape
  e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
}

for name in PX.SAV px.sav LINK.TXT; do copy_refused "$name"; done

e2e_keys M
e2e_wait_for "Pgup/Pgdown Home/End or <ESC> to end error msg display."
e2e_keys Escape
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"

e2e_keys D
e2e_wait_for "Type EXIT to return to BXQ FORM"
e2e_keys "exit" Enter
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
e2e_keys Escape
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
e2e_keys Escape
e2e_assert_restored "Esc after the session"

[ "$(identity)" = "$before" ] || e2e_fail "PX.SAV changed: $before -> $(identity)"
grep -qF "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW" "$E2E_DIR/printer.txt" || e2e_fail "nothing printed"
grep -qF "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW" "$E2E_DIR/COPY.TXT" || e2e_fail "nothing copied"

# The ordinary user's round: the folder (mode 0311) and the form are the user's own. Root
# plays the user nobody; anyone else is an ordinary user already.
e2e_stop
user=$(id -un)
[ "$(id -u)" = 0 ] && user=nobody
closed="$E2E_DIR/closed"
mkdir "$closed"
cp "$E2E_ROOT/examples/PX.SAV" "$closed/PX.SAV"
ln "$closed/PX.SAV" "$closed/HL.TXT"
touch -d '2001-09-09 01:46:40' "$closed/PX.SAV"
chown -R "$user:" "$closed"
chmod 0311 "$closed"
chmod 0711 "$E2E_DIR"
closed_identity() { stat -c '%i %s %Y %y' "$closed/PX.SAV"; sha256sum < "$closed/PX.SAV"; }
before=$(closed_identity)
python3 "$(dirname "$0")/watch_writes.py" "$closed/PX.SAV" "$E2E_DIR/writes.txt" </dev/null >/dev/null &
watcher=$!
trap 'kill "$watcher" 2>/dev/null || true; tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true; rm -rf "$E2E_DIR"' EXIT
e2e_wait_file writes.txt.ready
as_user=""
[ "$user" = "$(id -un)" ] || as_user="setpriv --reuid=$user --regid=$(id -gn "$user") --clear-groups"
printf '#!/bin/sh\ncd %q && exec %s %q\n' "$closed" "$as_user" "$E2E_BXQ" > "$E2E_DIR/as-user.sh"
chmod 0755 "$E2E_DIR/as-user.sh"
E2E_BXQ="$E2E_DIR/as-user.sh" e2e_start_bxq PXCNFG=PRINT:PRN,NOBEEP BXQ_PRN=HL.TXT HOME=/nonexistent
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
e2e_check_to_review_menu
e2e_keys P
e2e_wait_for "ADJUST PAPER IN PRINTER"
e2e_keys x
e2e_wait_for "ERROR CODE IS  70 :"
e2e_keys x
e2e_wait_for "PRESS C TO RESUME WRITE, S TO START WRITE OVER, <ESC> FOR OPTION MENU"
e2e_keys Escape
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
copy_refused HL.TXT
e2e_keys C
e2e_wait_for "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO"
e2e_keys COPY.TXT Enter
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
e2e_keys Escape
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
e2e_keys Escape
e2e_assert_restored "the ordinary user's session"
kill -TERM "$watcher"
wait "$watcher"
[ "$(cat "$E2E_DIR/writes.txt")" = 0 ] || e2e_fail "the form was opened for writing $(cat "$E2E_DIR/writes.txt") times"
[ "$(closed_identity)" = "$before" ] || e2e_fail "PX.SAV changed in the closed folder"
grep -qF "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW" "$closed/COPY.TXT" || e2e_fail "nothing copied"
chmod 0755 "$closed"
echo "form never written: ok"
