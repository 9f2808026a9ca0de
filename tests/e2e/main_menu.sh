#!/usr/bin/env bash
# The real program in a terminal: the main menu appears as drawn (the whole screen against its
# golden copy, the maker's notice on the first display only, the cursor where the menu leaves
# it, the title in bright white, or bold where the terminal has 8 colours), Esc ends it, also
# on an error screen, and the terminal is given back as it was found; the same screen in a
# locale that is not UTF-8; a clear message for an unknown terminal type.
# The golden copy is the unit tests' screen of the main menu (its text, without the blanks at
# the ends of the rows, which tmux leaves out); BXQ_GOLDEN_UPDATE=1 build/unit_tests rewrites it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

golden_screen="$E2E_ROOT/shell/golden/main_menu.screen"
golden="$E2E_DIR/main_menu.text"
head -n 25 "$golden_screen" | sed 's/ *$//' > "$golden"
notice="BXQ FORM CHECK UTILITY, VERSION 1.0, FOR LINUX TERMINALS"
menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
esc=$'\e'

# One run in a terminal of the type given; $1 is the title's colour as tmux shows it.
check_menu() {
  local term=$1 title_colour=$2
  e2e_start_bxq "TERM=$term"
  e2e_wait_for "$menu"
  diff <(e2e_screen) "$golden" >&2 || e2e_fail "$term: the main menu differs from $golden_screen"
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
  e2e_assert_ended_well "$term: Esc"
  e2e_stop
}

check_menu tmux-256color 97  # bright white of 16 colours
check_menu screen 1          # bold, for want of bright colours

# The end after an error: the printer (a FIFO nobody reads) fails, Esc on the error screen ends.
mkfifo "$E2E_DIR/no-reader.fifo"
e2e_start_bxq PXCNFG=PRINT:LPT1,NOBEEP "BXQ_LPT1=$E2E_DIR/no-reader.fifo"
e2e_wait_for "$menu"
e2e_keys a
e2e_wait_for "press any key"
e2e_keys Space
e2e_wait_for "ERROR CODE IS  68"
# Its heading is blinking bright white (31 on 0).
e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | grep -qF "IS${esc}[5m${esc}[97m NOT READY." ||
  e2e_fail "the error heading does not blink in bright white"
e2e_keys Escape
e2e_assert_ended_well "Esc on the error screen"
e2e_stop

# A locale that is not UTF-8: bxq takes C.UTF-8 for its characters and draws the same screen.
e2e_start_bxq LC_ALL=C LANG=C
e2e_wait_for "$menu"
diff <(e2e_screen) "$golden" >&2 || e2e_fail "LC_ALL=C: the main menu differs from $golden_screen"
e2e_keys Escape
e2e_assert_restored "LC_ALL=C: Esc"
e2e_stop

# A terminal type without a description: bxq says what to set and leaves the terminal alone.
e2e_start_bxq TERM=no-such-terminal
e2e_wait_file status.txt
[ "$(cat "$E2E_DIR/status.txt")" = 1 ] || e2e_fail "an unknown TERM ended with status $(cat "$E2E_DIR/status.txt")"
e2e_wait_for 'bxq: cannot use the terminal type "no-such-terminal"; set TERM to'
e2e_assert_restored "unknown TERM"
e2e_stop

# Arguments: --help and --version answer without touching the terminal; anything else is refused.
"$E2E_BXQ" --help </dev/null | grep -q '^usage: bxq$' || e2e_fail "--help"
"$E2E_BXQ" --version </dev/null | grep -q '^bxq [0-9]' || e2e_fail "--version"
set +e
"$E2E_BXQ" stray </dev/null >/dev/null 2>"$E2E_DIR/stray.txt"
status=$?
set -e
[ "$status" = 64 ] || e2e_fail "an argument ended with status $status"
grep -q 'takes no arguments' "$E2E_DIR/stray.txt" || e2e_fail "no word on the stray argument"
echo "main menu: ok"
