#!/usr/bin/env bash
# A newcomer's first run, on a copy of the files git tracks (no build folder, as after a
# fresh clone): `scripts/run-example.sh faulty` shows the build as it goes, reaches the main
# menu, and a check there shows ERROR messages on more than one viewer page. When bxq ends,
# by Esc or by a signal sent to the process the script started, the exit status is bxq's and
# no scratch folder is left.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
clone="$E2E_DIR/clone"
tmp="$E2E_DIR/tmp"
mkdir -p "$clone" "$tmp"
if git -C "$E2E_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$E2E_ROOT" && git ls-files -z | tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$clone"
else
  (cd "$E2E_ROOT" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$clone"
fi
[ ! -e "$clone/build" ] || e2e_fail "the copy holds a build folder"

# Runs the example in the window, recording the process id (which becomes bxq's), then the
# exit status and the terminal's modes once it has ended; then the window stays open.
start_example() {
  rm -f "$E2E_DIR"/bxq.pid "$E2E_DIR"/status.txt "$E2E_DIR"/stty.txt
  cat >"$E2E_DIR/run-example.sh" <<EOF
#!/bin/sh
trap : INT QUIT
TMPDIR='$tmp' PXCNFG=NOBEEP sh -c 'echo \$\$ > bxq.pid; exec "\$0" faulty' '$clone/scripts/run-example.sh'
echo \$? > status.txt
stty -a > stty.txt
echo after-bxq
exec sleep 60
EOF
  e2e_start sh "$E2E_DIR/run-example.sh"
}

scratch_folders() { find "$tmp" -mindepth 1 -maxdepth 1 -name 'bxq-example.*'; }

# The folder goes once bxq has ended, within a second.
expect_no_scratch_folder() {
  local i
  for i in $(seq 1 20); do
    [ -z "$(scratch_folders)" ] && return 0
    sleep 0.05
  done
  e2e_fail "$1: scratch folder left: $(scratch_folders)"
}

# The first run builds: its progress shows on the terminal before the menu does.
start_example
saw_progress=0
for i in $(seq 1 1500); do
  screen=$(e2e_screen)
  grep -qE '^\[ *[0-9]+%\] ' <<<"$screen" && saw_progress=1
  grep -qF "$menu" <<<"$screen" && break
  [ "$(e2e_pane pane_dead)" = 1 ] && break
  [ -e "$E2E_DIR/status.txt" ] && break
  sleep 0.2
done
grep -qF "$menu" <<<"$(e2e_screen)" || { e2e_screen >&2; e2e_fail "the first run never reached the main menu"; }
[ "$saw_progress" = 1 ] || e2e_fail "the build showed no progress"
[ "$(scratch_folders | wc -l)" = 1 ] || e2e_fail "not one scratch folder while bxq runs"
cmp -s "$(scratch_folders)/PX.SAV" "$clone/examples/faulty.SAV" || e2e_fail "bxq does not run on the faulty form"

# ERROR messages on the first page and on the next.
e2e_check_to_viewer
first=$(e2e_screen)
grep -qF "ERROR: " <<<"$first" || e2e_fail "no ERROR on the first page"
e2e_keys PageDown
for i in $(seq 1 100); do
  [ "$(e2e_screen)" != "$first" ] && break
  sleep 0.05
done
second=$(e2e_screen)
[ "$second" != "$first" ] || e2e_fail "PgDn showed no second page"
grep -qF "ERROR: " <<<"$second" || e2e_fail "no ERROR on the second page"
e2e_keys Escape
e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
e2e_keys Escape
e2e_wait_for "$menu"
e2e_keys Escape
e2e_assert_restored "Esc"
[ "$(cat "$E2E_DIR/status.txt")" = 0 ] || e2e_fail "Esc: status $(cat "$E2E_DIR/status.txt"), not 0"
expect_no_scratch_folder "Esc"
e2e_stop

# A signal sent to the process the script started reaches bxq, which ends by it.
start_example
e2e_wait_for "$menu" 60
pid=$(e2e_bxq_pid)
kill -TERM "$pid"
e2e_assert_restored "SIGTERM"
[ "$(cat "$E2E_DIR/status.txt")" = 143 ] || e2e_fail "SIGTERM: status $(cat "$E2E_DIR/status.txt"), not 143"
! kill -0 "$pid" 2>/dev/null || e2e_fail "SIGTERM: bxq still runs"
expect_no_scratch_folder "SIGTERM"
e2e_stop
echo "example first run: OK"
