#!/usr/bin/env bash
# Resizing the real program's window: below 80x25 it shows a notice saying what to change and
# acts on no key but Esc; back at 80x25 it shows exactly the screen it showed before; in a larger
# window the screen stands in the top-left corner.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"

e2e_start_bxq
e2e_wait_for "$menu"
before=$(e2e_screen)
cursor_before="$(e2e_pane cursor_x),$(e2e_pane cursor_y)"

e2e_tmux resize-window -t "$E2E_SESSION" -x 70 -y 20
e2e_wait_for "BXQ needs a window of 80 x 25."
e2e_screen | grep -qF "This one is 70 x 20." || e2e_fail "the notice does not give the size"
e2e_screen | grep -qF "Please make it wider and taller." || e2e_fail "the notice does not say what to change"
# Keys typed meanwhile are not acted on: A would start the alignment, which clears the screen.
e2e_keys a c
sleep 0.3

e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 24
e2e_wait_for "Please make it taller."

e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "$menu"
sleep 0.2
[ "$(e2e_screen)" = "$before" ] || { diff <(echo "$before") <(e2e_screen) >&2; e2e_fail "the screen after the resize differs"; }
[ "$(e2e_pane cursor_x),$(e2e_pane cursor_y)" = "$cursor_before" ] || e2e_fail "the cursor moved with the resize"

e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 30
sleep 0.3
[ "$(e2e_screen | head -25)" = "$before" ] || e2e_fail "the screen is not in the top-left corner"
[ -z "$(e2e_screen | tail -n +26 | tr -d ' \n')" ] || e2e_fail "rows below the screen are not blank"

# The program still answers keys: Esc ends it.
e2e_keys Escape
e2e_assert_restored "Esc after resizing"
e2e_stop

# Started in a window too small: the notice first, then the menu once there is room.
E2E_COLS=79 E2E_ROWS=30 e2e_start_bxq
e2e_wait_for "Please make it wider."
e2e_keys a  # not acted on: the program goes on (only Esc is, and it ends the program)
sleep 0.3
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "$menu"
[ "$(e2e_screen)" = "$before" ] || e2e_fail "the menu shown after the notice at start differs"
e2e_keys Escape
e2e_assert_restored "Esc after starting small"
echo "resize: ok"
