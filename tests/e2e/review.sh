#!/usr/bin/env bash
# The real program in a terminal, from a check to the review: the sample form viewed, paged
# and copied to a file, the command shell and back, Esc to the main menu; then a form with
# many messages paged through and copied, the copy compared with the batch checker's listing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8  # columns are counted in characters

E2E_CHECK="$(dirname "$E2E_BXQ")/bxq-check"
main_menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
viewer_help="Press  ↑↓ Pgup/Pgdown Home/End or <ESC> to end error msg display."
review_item="D FOR DOS ACCESS"

# The window's 17 lines as the screen shows them: rows 4 to 20, columns 6 to 76, trimmed.
window_lines() { e2e_screen | sed -n 4,20p | sed -E 's/^.{5}(.{0,71}).*/\1/; s/ *$//'; }
# The character at a row and column.
cell() { e2e_screen | sed -n "$1p" | sed -E "s/^.{$(($2 - 1))}(.).*/\1/"; }
# Lines of a copy, without their CR LF and trailing spaces, as the window shows them.
copy_lines() { sed -n "$2,$3p" "$1" | tr -d '\r' | sed 's/ *$//'; }
# Waits until a command's output is a text, up to 5 seconds.
wait_until() {
  local want=$1 i
  shift
  for i in $(seq 1 100); do [ "$("$@")" = "$want" ] && return 0; sleep 0.05; done
  echo "FAIL: never saw: $want" >&2
  e2e_screen >&2
  return 1
}
# From the main menu through the math warning and the default warning level to the viewer.
check_form() {
  e2e_keys c
  e2e_wait_for "MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK"
  e2e_keys Space
  e2e_wait_for "ENTER THE HOUR VALUE THAT WILL TRIGGER A WARNING."
  e2e_keys Escape
  e2e_wait_for "8.00"
  e2e_keys Escape
  e2e_wait_for "$viewer_help"
}
# From the review menu: copies the list to a name typed in lower case; checks the file it gives.
copy_to() {
  e2e_keys c
  e2e_wait_for "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO"
  e2e_keys -l "$1"
  e2e_wait_for "${1^^}"
  e2e_keys Enter
  e2e_wait_for "$review_item"
  [ -f "$E2E_DIR/$2" ] || e2e_fail "the copy $2 was not written"
}
# Every line of a copy ends with CR LF.
check_line_ends() {
  local lines crlf
  lines=$(tr -cd '\n' <"$1" | wc -c)
  crlf=$(grep -c $'\r$' "$1" || true)
  [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || e2e_fail "not every line of $1 ends with CR LF"
  [ "$(tail -c 2 "$1" | od -An -c | tr -d ' ')" = '\r\n' ] || e2e_fail "$1 does not end with CR LF"
}

cp "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/PX.SAV"
cp "$E2E_DIR/PX.SAV" "$E2E_DIR/sample.orig"
e2e_start env -u PXCNFG COMSPEC=/bin/sh BXQ_DRIVE_C="$E2E_DIR" PS1='shell$ ' sh -c "'$E2E_BXQ'; echo done > ended.txt"
e2e_wait_for "$main_menu"

# The sample form: a short list, padded to a full window.
check_form
sample_page=$(window_lines)
[ "$(sed -n 1p <<<"$sample_page")" = "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW" ] ||
  e2e_fail "the viewer does not open on the list header"
[ "$(cell 4 78)" = "↓" ] || e2e_fail "the marker at the top is not a down arrow on row 4"
# A short list cannot move: PgDn only puts the up arrow on the last row, Home brings it back.
e2e_keys PageDown
wait_until "↑" cell 20 78
[ "$(window_lines)" = "$sample_page" ] || e2e_fail "PgDn moved a window that holds the whole list"
[ "$(cell 4 78)" = " " ] || e2e_fail "the old marker was not erased"
e2e_keys Home
wait_until "↓" cell 4 78
e2e_keys Escape
e2e_wait_for "$review_item"

copy_to "msgs.txt" MSGS.TXT
check_line_ends "$E2E_DIR/MSGS.TXT"
sample_lines=$(tr -cd '\n' <"$E2E_DIR/MSGS.TXT" | wc -c)
[ "$sample_lines" -lt 17 ] || e2e_fail "the sample form gave $sample_lines lines, expected a short list"
[ "$(copy_lines "$E2E_DIR/MSGS.TXT" 1 17)" = "$(sed -n "1,${sample_lines}p" <<<"$sample_page")" ] ||
  e2e_fail "the copy differs from what the viewer showed"

# The command shell: its note on the first line, a command, exit, and the menu again.
e2e_keys d
e2e_wait_for 'shell$'
[ "$(e2e_screen | sed -n 1p)" = "Type EXIT to return to BXQ FORM" ] || e2e_fail "the shell's note is not on the first line"
e2e_keys -l 'echo inside-$((6*7))'
e2e_keys Enter
e2e_wait_for "inside-42"
e2e_keys -l "exit"
e2e_keys Enter
e2e_wait_for "$review_item"
e2e_screen | grep -qF "P TO PRINT ERROR MESSAGES TO PRINTER" || e2e_fail "the menu is not drawn whole after the shell"
! e2e_screen | grep -qF 'shell$' || e2e_fail "the shell's text is left on the menu"

e2e_keys Escape
e2e_wait_for "$main_menu"
cmp -s "$E2E_DIR/PX.SAV" "$E2E_DIR/sample.orig" || e2e_fail "the sample form was changed"

# A form with many messages: pages of 17 lines, the last one aligned to the end.
cp "$E2E_ROOT/tests/forms/full_check_faulty_main.SAV" "$E2E_DIR/PX.SAV"
check_form
first_page=$(window_lines)
e2e_keys PageDown
for i in $(seq 1 100); do [ "$(window_lines)" != "$first_page" ] && break; sleep 0.05; done
second_page=$(window_lines)
e2e_keys End
wait_until "↑" cell 20 78
last_page=$(window_lines)
e2e_keys PageUp
for i in $(seq 1 100); do [ "$(window_lines)" != "$last_page" ] && break; sleep 0.05; done
back_page=$(window_lines)
e2e_keys Home
wait_until "$first_page" window_lines
e2e_keys Escape
e2e_wait_for "$review_item"

copy_to "c:long.lst" LONG.LST  # the drive letter leads to the scratch folder
copy="$E2E_DIR/LONG.LST"
check_line_ends "$copy"
lines=$(tr -cd '\n' <"$copy" | wc -c)
[ "$lines" -gt 51 ] || e2e_fail "the faulty form gave only $lines lines"
[ "$(copy_lines "$copy" 1 17)" = "$first_page" ] || e2e_fail "the first page differs from the copy"
[ "$(copy_lines "$copy" 18 34)" = "$second_page" ] || e2e_fail "PgDn did not show lines 18 to 34"
[ "$(copy_lines "$copy" $((lines - 16)) "$lines")" = "$last_page" ] || e2e_fail "End did not show the last 17 lines"
[ "$(copy_lines "$copy" $((lines - 33)) $((lines - 17)))" = "$back_page" ] || e2e_fail "PgUp did not go back a page"
# The copy is the listing of the batch checker, line for line, with CR LF line ends.
"$E2E_CHECK" --today "$(date +%m-%d-%Y)" "$E2E_DIR/PX.SAV" >"$E2E_DIR/listing.txt" || true
diff <(tr -d '\r' <"$copy") "$E2E_DIR/listing.txt" >&2 || e2e_fail "the copy differs from the batch listing"

e2e_keys Escape
e2e_wait_for "$main_menu"
e2e_keys Escape
for i in $(seq 1 100); do [ -f "$E2E_DIR/ended.txt" ] && break; sleep 0.05; done
[ -f "$E2E_DIR/ended.txt" ] || e2e_fail "Esc did not end the program"
echo "review: ok"
