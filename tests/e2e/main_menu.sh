#!/usr/bin/env bash
# The real program in a terminal: the main menu appears as drawn (the whole screen against its
# golden copy, the maker's notice on the first display only, the cursor where the menu leaves
# it, the title in bright white, or bold where the terminal has 8 colours), Esc ends it, and
# the terminal is given back as it was found. BXQ_GOLDEN_UPDATE=1 rewrites the golden copy.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

golden="$(dirname "$0")/golden/main_menu.screen"
notice="BXQ FORM CHECK UTILITY, VERSION 1.0, FOR LINUX TERMINALS"
menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
esc=$'\e'

# One run in a terminal of the type given; $1 is the title's colour as tmux shows it.
check_menu() {
  local term=$1 title_colour=$2
  e2e_start_bxq "TERM=$term"
  e2e_wait_for "$menu"
  if [ "${BXQ_GOLDEN_UPDATE:-}" = 1 ]; then e2e_screen > "$golden"; fi
  diff <(e2e_screen) "$golden" >&2 || e2e_fail "$term: the main menu differs from $golden"
  [ "$(e2e_screen | sed -n 21p)" = "║░ │        $notice        │ ░║" ] ||
    e2e_fail "$term: the maker's notice is not at row 21, column 13"
  [ "$(e2e_pane cursor_x),$(e2e_pane cursor_y)" = "0,21" ] || e2e_fail "$term: cursor not at row 22, column 1"
  e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | sed -n 2p | grep -qF "${esc}[${title_colour}m < BXQ FORM PACKAGE > " ||
    e2e_fail "$term: the title is not shown in ${title_colour}"

  # A key the menu does not offer shows the menu again, without the notice.
  e2e_keys x
  for _ in $(seq 1 100); do e2e_screen | grep -qF "$notice" || break; sleep 0.05; done
  diff <(e2e_screen) <(sed "21s/.*/$(sed -n 20p "$golden")/" "$golden") >&2 ||
    e2e_fail "$term: the menu shown again is not the first one without the notice"

  e2e_keys Escape
  e2e_assert_restored "$term: Esc"
  [ "$(cat "$E2E_DIR/status.txt")" = 0 ] || e2e_fail "$term: Esc ended with status $(cat "$E2E_DIR/status.txt")"
  e2e_stop
}

check_menu tmux-256color 97  # bright white of 16 colours
check_menu screen 1          # bold, for want of bright colours
echo "main menu: ok"
