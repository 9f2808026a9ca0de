#!/usr/bin/env bash
# The command shell of the review menu in a real terminal: key D hands the terminal over in its
# normal mode (the keypad's too), cleared, with "Type EXIT to return to BXQ FORM" on the first
# line; a Ctrl-C typed there is the shell's and never ends bxq; when the shell ends, the review
# menu is shown whole again, with the keypad mode of start-up. bash, sh and zsh take EXIT as
# exit. A shell that cannot be started shows the error screen, and the menu comes back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
review="M TO DISPLAY ERROR MESSAGES ON SCREEN"
cp "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/PX.SAV"

# An interactive shell without job control, so its commands share bxq's process group and a
# Ctrl-C reaches bxq as well as them.
printf '#!/bin/sh\nexec /bin/sh +m -i\n' > "$E2E_DIR/plain-shell"
chmod +x "$E2E_DIR/plain-shell"

e2e_start_bxq PXCNFG=NOBEEP "COMSPEC=$E2E_DIR/plain-shell" PS1=shell-prompt:
e2e_wait_for "$menu"
e2e_check_to_review_menu
review_screen=$(e2e_screen)
[ "$(e2e_pane keypad_flag)$(e2e_pane keypad_cursor_flag)" = 11 ] || e2e_fail "the keypad is not in keypad-transmit mode"
e2e_keys d
e2e_wait_for "shell-prompt:"
[ "$(e2e_pane keypad_flag)$(e2e_pane keypad_cursor_flag)" = 00 ] || e2e_fail "the shell gets the keypad in keypad-transmit mode"
[ "$(e2e_screen | sed -n 1p)" = "Type EXIT to return to BXQ FORM" ] || e2e_fail "the first line is not the note"
[ "$(e2e_screen | sed -n 2p)" = "shell-prompt:" ] || e2e_fail "the shell does not start on the second line"
[ -z "$(e2e_screen | tail -n +3 | tr -d ' \n')" ] || e2e_fail "the screen was not cleared for the shell"
[ "$(e2e_pane alternate_on)" = 0 ] || e2e_fail "the shell runs on the program's screen"

e2e_keys 'stty -a > shell-stty.txt' Enter
e2e_wait_file shell-stty.txt
grep -qE '(^| )icanon( |$)' "$E2E_DIR/shell-stty.txt" || e2e_fail "the shell gets the terminal without icanon"
grep -qE '(^| )echo( |$)' "$E2E_DIR/shell-stty.txt" || e2e_fail "the shell gets the terminal without echo"

e2e_keys 'sleep 30; echo not-$((0 + 1))-interrupted' Enter
sleep 0.3
e2e_keys C-c
e2e_keys 'echo alive-$((40 + 2))' Enter
e2e_wait_for "alive-42"
! e2e_screen | grep -qF not-1-interrupted || e2e_fail "Ctrl-C did not reach the shell's command"
e2e_keys exit Enter
e2e_wait_for "$review"
sleep 0.2
[ "$(e2e_screen)" = "$review_screen" ] || { diff <(echo "$review_screen") <(e2e_screen) >&2; e2e_fail "the review menu is not shown whole again"; }
[ "$(e2e_pane alternate_on)" = 1 ] || e2e_fail "the program's screen is not taken back"
[ "$(e2e_pane keypad_flag)$(e2e_pane keypad_cursor_flag)" = 11 ] || e2e_fail "the keypad mode of start-up is not set again"

e2e_keys Escape
e2e_wait_for "$menu"
e2e_keys Escape
e2e_assert_ended_well "Esc after the shell"
e2e_stop

# bash, sh and zsh take EXIT, as the screen says, and still read the user's own startup files,
# which set the prompt here.
home="$E2E_DIR/home"
mkdir -p "$home"
echo "PS1='bashrc-prompt:'" > "$home/.bashrc"
echo "PS1='env-file-prompt:'" > "$home/.shrc"
echo "PS1='zshrc-prompt:'" > "$home/.zshrc"
for shell in bash:bashrc sh:env-file zsh:zshrc; do
  e2e_start_bxq PXCNFG=NOBEEP "COMSPEC=/bin/${shell%%:*}" "HOME=$home" "ENV=$home/.shrc"
  e2e_wait_for "$menu"
  e2e_check_to_review_menu
  e2e_keys d
  e2e_wait_for "${shell#*:}-prompt:"
  e2e_keys EXIT Enter
  e2e_wait_for "$review"
  e2e_keys Escape
  e2e_wait_for "$menu"
  e2e_keys Escape
  e2e_assert_ended_well "EXIT in ${shell%%:*}"
  e2e_stop
done

# Without COMSPEC the user's SHELL is started, with no arguments.
printf '#!/bin/sh\necho "$#" > user-shell-ran.txt\n' > "$E2E_DIR/user-shell"
chmod +x "$E2E_DIR/user-shell"
e2e_start_bxq -u COMSPEC PXCNFG=NOBEEP "SHELL=$E2E_DIR/user-shell"
e2e_wait_for "$menu"
e2e_check_to_review_menu
e2e_keys d
e2e_wait_file user-shell-ran.txt
[ "$(cat "$E2E_DIR/user-shell-ran.txt")" = 0 ] || e2e_fail "the user's shell got arguments"
e2e_wait_for "$review"
e2e_keys Escape
e2e_wait_for "$menu"
e2e_keys Escape
e2e_assert_restored "Esc after the user's shell"
e2e_stop

# A shell that cannot be started: the error screen, then the review menu again.
e2e_start_bxq PXCNFG=NOBEEP COMSPEC=/nonexistent/command-interpreter
e2e_wait_for "$menu"
e2e_check_to_review_menu
e2e_keys d
e2e_wait_for "ERROR CODE IS  53 :        FILE NOT FOUND"
e2e_keys x
e2e_wait_for "$review"
e2e_keys Escape
e2e_wait_for "$menu"
e2e_keys Escape
e2e_assert_restored "Esc after a shell that cannot start"
echo "shell: ok"
