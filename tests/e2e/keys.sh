#!/usr/bin/env bash
# Keys as terminals send them, against the real program in tmux: Alt+X and keypad 5 at the
# error screen of a missing PX.SAV go on like any other key; keypad digits type hours; a paste
# into the file-name entry types only its printable characters; a paste ending in Esc still
# ends, and an Esc just before a paste is the Esc key; a paste whose end never comes is over
# after a second; at 80x24 the notice names Esc and Esc
# ends bxq, and at 20x5 it is whole; a terminal type that cannot place the cursor is refused.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

main_menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
viewer_help="Pgup/Pgdown Home/End or <ESC> to end error msg display."
review_item="D FOR DOS ACCESS"
# Raw bytes as the terminal would send them, in hex.
send_bytes() { e2e_keys -H "$@"; }
alive() { [ "$(e2e_pane pane_dead)" = 0 ] && ! [ -e "$E2E_DIR/status.txt" ]; }

# A check without PX.SAV up to its error screen; the hours typed on the keypad (ESC O q = 1,
# ESC O r = 2, ESC O M = keypad Enter) the first time.
check_without_form() {
  e2e_keys c
  e2e_wait_for "MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK"
  e2e_keys x
  e2e_wait_for "ENTER THE HOUR VALUE THAT WILL TRIGGER A WARNING."
  if [ "${1:-}" = keypad ]; then
    send_bytes 1b 4f 71 1b 4f 72 1b 4f 4d
    e2e_wait_for "THE HOUR VALUE THAT WILL TRIGGER A WARNING WILL BE SET TO"
    grep -qF "12.00" <<<"$(e2e_screen)" || e2e_fail "keypad 1 and 2 did not type 12 hours"
    e2e_keys Enter
  else
    e2e_keys Escape
    e2e_wait_for "THE DEFAULT VALUE 8.00 HOURS WILL BE USED."
    e2e_keys Escape
  fi
  e2e_wait_for "DEVICE/FILE PX.SAV IS NOT READY."
}

e2e_start_bxq PXCNFG=NOBEEP
e2e_wait_for "$main_menu"
for key in "Alt+X:1b 78" "keypad 5:1b 4f 75"; do
  name=${key%%:*}
  [ "$name" = "Alt+X" ] && check_without_form keypad || check_without_form
  # shellcheck disable=SC2086
  send_bytes ${key#*:}
  e2e_wait_for "$viewer_help" || e2e_fail "$name at the error screen did not go on with the check"
  alive || e2e_fail "$name at the error screen ended the program"
  e2e_keys Escape
  e2e_wait_for "$review_item"
  e2e_keys Escape
  e2e_wait_for "$main_menu"
done

# A paste holding a screen-clearing sequence and a line end, into the file-name entry: only
# its printable characters are typed, and the entry stays open.
cp "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/PX.SAV"
e2e_check_to_review_menu
e2e_keys c
e2e_wait_for "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO"
e2e_paste $'msgs\e[2J.txt\n'
e2e_wait_for "MSGS.TXT"
sleep 0.3
screen=$(e2e_screen)
grep -qF "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO" <<<"$screen" || e2e_fail "the paste left the file-name entry"
grep -qF "MSGS2J" <<<"$screen" && e2e_fail "the paste typed the letters of its escape sequence"
e2e_keys Enter
e2e_wait_for "$review_item"
[ -s "$E2E_DIR/MSGS.TXT" ] || e2e_fail "the pasted name was not the copy's name"
e2e_keys Escape
e2e_wait_for "$main_menu"
e2e_keys Escape
e2e_assert_ended_well "Esc after the keys"
e2e_stop

# A paste that ends in Esc ends all the same: Esc at the main menu then ends bxq.
e2e_start_bxq PXCNFG=NOBEEP
e2e_wait_for "$main_menu"
e2e_paste $'xyz\e'
sleep 0.3
alive || e2e_fail "a paste ending in Esc ended the program"
e2e_keys Escape
e2e_assert_ended_well "Esc after a paste ending in Esc"
e2e_stop

# A paste whose end never comes (a terminal killed in the middle of one): a second after its
# last byte it is over, and Esc at the main menu ends bxq. The paste may stop after its
# characters, after an Esc or within its end marker.
for cut in '78 79 7a' '78 79 7a 1b' '78 79 7a 1b 5b 32 30'; do
  e2e_start_bxq PXCNFG=NOBEEP
  e2e_wait_for "$main_menu"
  # shellcheck disable=SC2086
  send_bytes 1b 5b 32 30 30 7e $cut
  sleep 1.3
  e2e_keys Escape
  e2e_assert_ended_well "Esc a second after a paste cut off after: $cut"
  e2e_stop
done

# Esc and, at once, a paste of two line ends at the warning-level prompt: the Esc proposes the
# default, and the paste types nothing (it must not accept a level of 0).
e2e_start_bxq PXCNFG=NOBEEP
e2e_wait_for "$main_menu"
e2e_keys c
e2e_wait_for "MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK"
e2e_keys x
e2e_wait_for "ENTER THE HOUR VALUE THAT WILL TRIGGER A WARNING."
e2e_tmux set-buffer -b paste $'\r\r'
e2e_tmux send-keys -t "$E2E_SESSION" Escape \; paste-buffer -p -b paste -t "$E2E_SESSION"
e2e_wait_for "THE DEFAULT VALUE 8.00 HOURS WILL BE USED."
sleep 0.3
e2e_screen | grep -qF "THE DEFAULT VALUE 8.00 HOURS WILL BE USED." || e2e_fail "the pasted line ends acted as Enter"
e2e_keys Escape
e2e_wait_for "$viewer_help"
e2e_stop

# The most common first window: the notice says that Esc ends bxq; other keys do nothing.
E2E_ROWS=24 e2e_start_bxq
e2e_wait_for "Please make it taller."
e2e_wait_for "Or press Esc to end BXQ."
e2e_keys a q C-c
send_bytes 1b 78
sleep 0.3
alive || e2e_fail "a key other than Esc ended the program at the notice"
e2e_screen | grep -qF "Or press Esc to end BXQ." || e2e_fail "a key other than Esc changed the notice"
e2e_keys Escape
e2e_assert_ended_well "Esc at the size notice"
e2e_stop

# The smallest window the notice is written for: all of it, wrapped.
E2E_COLS=20 E2E_ROWS=5 e2e_start_bxq
e2e_wait_for "Esc ends BXQ."
expected=$'BXQ needs 80 x 25.\nThis one is 20 x 5.\nMake it wider and\ntaller.\nEsc ends BXQ.'
[ "$(e2e_screen | sed 's/ *$//')" = "$expected" ] || { e2e_screen >&2; e2e_fail "the notice at 20x5 is not whole"; }
e2e_keys Escape
e2e_wait_file status.txt
[ "$(cat "$E2E_DIR/status.txt")" = 0 ] || e2e_fail "status $(cat "$E2E_DIR/status.txt") after Esc at 20x5"
e2e_stop

# A terminal type with no cursor addressing: refused with status 1, the terminal as it was.
e2e_start_bxq TERM=dumb
e2e_wait_file status.txt
[ "$(cat "$E2E_DIR/status.txt")" = 1 ] || e2e_fail "TERM=dumb gave status $(cat "$E2E_DIR/status.txt")"
e2e_wait_for 'bxq: the terminal type "dumb" cannot place the cursor or clear the screen'
e2e_assert_restored "TERM=dumb"
echo "keys: ok"
