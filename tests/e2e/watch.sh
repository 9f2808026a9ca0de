#!/usr/bin/env bash
# bxq-check --watch in a terminal beside the forms program: after a faulty form is saved the
# screen shows its ERROR lines, after a correct one none of them; each check replaces the
# last report on the alternate screen, and keys typed in the window neither show nor scroll
# it; a form removed gives the report of a missing file; a control sequence in a field is
# shown as its glyphs. Ctrl-C and SIGTERM end the watch with status 0 and give the user's
# screen back, and the terminal's modes as they were.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

check="$(dirname "$E2E_BXQ")/bxq-check"
faulty="$E2E_ROOT/examples/faulty.SAV"
clean="$E2E_ROOT/examples/PX.SAV"
first_error="ERROR: THE DAY (29) IN THE FIRST ASSIGNMENT DATE (02/29/2025)"
clean_warning="WARNING: THE SUBMISSION DATE ON YOUR FORM IS 12-22-2026."

# Starts the watch of the files given (PX.SAV without any) through a wrapper that records its
# process id, then its exit status, and keeps the window open after it.
start_watch() {
  local files=${*:-PX.SAV}
  rm -f "$E2E_DIR/watch.pid" "$E2E_DIR/status.txt"
  {
    echo 'trap : INT'
    echo 'echo before-the-watch'
    echo 'stty -g > stty-before.txt'
    printf "sh -c 'echo \$\$ > watch.pid; exec \"\$0\" \"\$@\"' '%s' --watch --today 12-22-2026 %s\n" "$check" "$files"
    echo 'status=$?; stty -g > stty-after.txt; echo $status > status.txt'
    echo 'echo after-the-watch'
    echo 'exec sleep 60'
  } > "$E2E_DIR/run-watch.sh"
  e2e_start sh "$E2E_DIR/run-watch.sh"
  e2e_wait_file watch.pid
}

# Waits until the screen no longer holds a text, up to 5 seconds.
wait_without() {
  local i
  for i in $(seq 1 100); do
    e2e_screen | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  e2e_fail "the screen still shows: $1"
}

# The watch ended with status 0 and the user's screen is back.
assert_ended_well() {
  e2e_wait_file status.txt || e2e_fail "$1: the watch did not end"
  [ "$(cat "$E2E_DIR/status.txt")" = 0 ] || e2e_fail "$1: status $(cat "$E2E_DIR/status.txt"), not 0"
  e2e_wait_for after-the-watch >/dev/null || e2e_fail "$1: the wrapper did not go on"
  [ "$(e2e_pane alternate_on)" = 0 ] || e2e_fail "$1: left on the alternate screen"
  e2e_screen | grep -qF before-the-watch || e2e_fail "$1: the user's screen is not back"
  ! e2e_screen | grep -qF "watching, Ctrl-C ends" || e2e_fail "$1: the report is left on the user's screen"
  ! kill -0 "$(cat "$E2E_DIR/watch.pid")" 2>/dev/null || e2e_fail "$1: the watch is still running"
  cmp -s "$E2E_DIR/stty-before.txt" "$E2E_DIR/stty-after.txt" || e2e_fail "$1: the terminal's modes were not given back"
}

cp "$faulty" "$E2E_DIR/PX.SAV"
start_watch
e2e_wait_for "$first_error"
[ "$(e2e_pane alternate_on)" = 1 ] || e2e_fail "the watch does not draw on the alternate screen"
e2e_screen | head -n 1 | grep -qE '^PX\.SAV, checked [0-9]{2}:[0-9]{2}:[0-9]{2}; watching, Ctrl-C ends$' ||
  e2e_fail "the first line is not the file, the time and the way to end: $(e2e_screen | head -n 1)"
# The faulty form's 100 lines do not fit: the last row says how many are left out.
e2e_screen | tail -n 1 | grep -qE '^-- [0-9]+ more lines below' || e2e_fail "no note of the lines left out"

# Keys typed in the watch's window (a click in the wrong window, then typing) are not shown,
# and Enter on the full page does not scroll the first line away.
shown=$(e2e_screen)
e2e_keys typed Enter Enter Enter
sleep 0.3
[ "$(e2e_screen)" = "$shown" ] || e2e_fail "keys typed in the window changed the report: $(e2e_screen | head -n 2)"

# The forms program saves a correct form in place: none of the ERROR lines is left.
cat "$clean" > "$E2E_DIR/PX.SAV"
e2e_wait_for "$clean_warning"
! e2e_screen | grep -qF "ERROR:" || e2e_fail "ERROR lines are left after a correct form was saved"
[ "$(e2e_screen | grep -cF 'watching, Ctrl-C ends')" = 1 ] || e2e_fail "the old report was scrolled, not replaced"

# Saved by rename, faulty again: its ERROR lines come back.
cp "$faulty" "$E2E_DIR/PX.NEW"
mv "$E2E_DIR/PX.NEW" "$E2E_DIR/PX.SAV"
e2e_wait_for "$first_error"
wait_without "$clean_warning"

# Removed: the report of a missing file; saved again, checked again.
rm "$E2E_DIR/PX.SAV"
e2e_wait_for "bxq-check: PX.SAV: No such file or directory"
wait_without "$first_error"
cp "$clean" "$E2E_DIR/PX.SAV"
e2e_wait_for "$clean_warning"

# A field that holds control sequences is shown as their glyphs; the window keeps its title.
title=$(e2e_pane pane_title)
{ head -n 10 "$clean"; printf '\033]2;owned\007\033[2J484\r\n'; tail -n +12 "$clean"; } > "$E2E_DIR/PX.SAV"
e2e_wait_for 'ERROR: "←]2;owned•←[2J484" IS NOT A VALID COURT CODE'
[ "$(e2e_pane pane_title)" = "$title" ] || e2e_fail "a field retitled the window"

e2e_keys C-c
assert_ended_well "Ctrl-C"
e2e_stop

# Two files: each one's latest report under its name, the first line naming the one checked last.
cp "$clean" "$E2E_DIR/PX.SAV"
start_watch PX.SAV OTHER.SAV
e2e_wait_for "bxq-check: OTHER.SAV: No such file or directory"
e2e_screen | grep -qxF "==> PX.SAV <==" || e2e_fail "the first file's report is not under its name"
cp "$faulty" "$E2E_DIR/OTHER.SAV"
e2e_wait_for "$first_error"
e2e_screen | head -n 1 | grep -q '^OTHER\.SAV, checked ' || e2e_fail "the first line does not name the file checked last"
e2e_screen | grep -qxF "==> PX.SAV <==" || e2e_fail "the other file's report went"
wait_without "No such file or directory"
kill -TERM "$(cat "$E2E_DIR/watch.pid")"
assert_ended_well "SIGTERM"
echo "watch: ok"
