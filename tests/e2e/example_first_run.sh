#!/usr/bin/env bash
# A newcomer's first run, on a copy of the files git tracks (no build folder, as after a
# fresh clone), on a machine that seems to have none of the packages: `scripts/run-example.sh
# faulty` asks for only what building and running need, says that the 80x24 window is too
# small before it builds and keeps that on the screen while it builds (the build's lines go
# to a log), reaches the main menu once the window is 80x25, with bxq-check and bxq-print
# built beside bxq, and a check there shows ERROR messages on more than one viewer page. A copy made
# there keeps the scratch folder; without one the folder goes. Either way, when bxq ends, the
# folder and how to start bxq again are said below what the command shell left on the screen.
# When bxq ends, by Esc or by a signal sent to the process that was started, the exit status
# is bxq's.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
review="M TO DISPLAY ERROR MESSAGES ON SCREEN"
clone="$E2E_DIR/clone"
tmp="$E2E_DIR/tmp"
mkdir -p "$clone" "$tmp"
if git -C "$E2E_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$E2E_ROOT" && git ls-files -z | tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$clone"
else
  (cd "$E2E_ROOT" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$clone"
fi
[ ! -e "$clone/build" ] || e2e_fail "the copy holds a build folder"

# A package system on which nothing is installed, whose apt-get only records what it is
# asked for (as root or through sudo).
fake="$E2E_DIR/fake-bin"
mkdir -p "$fake"
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg-query"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$E2E_DIR/apt-get.log" >"$fake/apt-get"
printf '#!/bin/sh\nexec env "$@"\n' >"$fake/sudo"
chmod +x "$fake"/*

# Runs the example in the window, recording the process id (the script's), then the exit
# status and the terminal's modes once it has ended; then the window stays open. A folder
# given goes before PATH.
start_example() {
  rm -f "$E2E_DIR"/bxq.pid "$E2E_DIR"/status.txt "$E2E_DIR"/stty.txt
  cat >"$E2E_DIR/run-example.sh" <<EOF
#!/bin/sh
trap : INT QUIT
PATH='${1:+$1:}'"\$PATH" TMPDIR='$tmp' PXCNFG=NOBEEP COMSPEC=/bin/sh sh -c 'echo \$\$ > bxq.pid; exec "\$0" faulty' '$clone/scripts/run-example.sh'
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

# The first run, in a window one row short, says so before it builds, and the notice is
# still on the screen once the build has made progress; with the window made large enough
# meanwhile, the menu comes.
notice="The window is 80x24; bxq needs 80x25 or more: enlarge it while bxq is built."
building="Building bxq, bxq-check and bxq-print in build/"
build_log="$clone/build/run-example-build.log"
E2E_ROWS=24 start_example "$fake"
saw_progress=0
for i in $(seq 1 1500); do
  screen=$(e2e_screen)
  if [ "$saw_progress" = 0 ] && grep -qE '^\[ *[0-9]+%\] ' "$build_log" 2>/dev/null; then
    saw_progress=1
    grep -qxF "$notice" <<<"$(awk -v b="$building" 'index($0, b) == 1 { exit } { print }' <<<"$screen")" ||
      { echo "$screen" >&2; e2e_fail "the notice of the window's size is not above the build's line"; }
    ! grep -qE '^\[ *[0-9]+%\] ' <<<"$screen" || e2e_fail "the build's lines reach the screen"
    e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
  fi
  grep -qF "$menu" <<<"$screen" && break
  [ "$(e2e_pane pane_dead)" = 1 ] && break
  [ -e "$E2E_DIR/status.txt" ] && break
  sleep 0.2
done
grep -qF "$menu" <<<"$(e2e_screen)" || { e2e_screen >&2; e2e_fail "the first run never reached the main menu"; }
[ "$saw_progress" = 1 ] || e2e_fail "the build logged no progress"
[ -x "$clone/build/bxq-check" ] && [ -x "$clone/build/bxq-print" ] || e2e_fail "bxq-check and bxq-print were not built"
[ "$(scratch_folders | wc -l)" = 1 ] || e2e_fail "not one scratch folder while bxq runs"
cmp -s "$(scratch_folders)/PX.SAV" "$clone/examples/faulty.SAV" || e2e_fail "bxq does not run on the faulty form"

# It asked for the run list alone, and for none of the packages only the tests need; a dry
# run names the same.
lists() { "$clone/scripts/ensure-deps.sh" --list "$1" | sort; }
[ -z "$(lists test | uniq -d)" ] || e2e_fail "a package is in two lists: $(lists test | uniq -d)"
[ "$(grep -c '^install ' "$E2E_DIR/apt-get.log")" = 1 ] || e2e_fail "not one install: $(cat "$E2E_DIR/apt-get.log")"
# Without asking, and without what the packages only recommend: with the recommendations the
# run list would bring in some thousand packages instead of some hundred and fifty.
options=$(grep '^install ' "$E2E_DIR/apt-get.log" | tr ' ' '\n' | grep '^-' | sort)
asked_with() { grep -qxF -- "$1" <<<"$options"; }
asked_with -y || e2e_fail "the install would ask before it installs:" $options
asked_with --no-install-recommends || e2e_fail "the install takes the recommended packages too:" $options
! asked_with --install-suggests || e2e_fail "the install takes the suggested packages too:" $options
asked=$(grep '^install ' "$E2E_DIR/apt-get.log" | tr ' ' '\n' | grep -v '^-' | sed 1d | sort)
[ "$asked" = "$(lists run)" ] || e2e_fail "the example asked for: $asked"
[ -z "$(comm -12 <(echo "$asked") <(comm -23 <(lists test) <(lists package)))" ] ||
  e2e_fail "the example asked for packages of the tests"
[ "$(PATH="$fake:$PATH" "$clone/scripts/ensure-deps.sh" --dry-run run | sort)" = "$(lists run)" ] ||
  e2e_fail "a dry run names other packages than the run list"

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
e2e_wait_for "$review"

# A copy into the scratch folder keeps the folder. The command shell fills the screen, and
# when bxq ends, the folder is named on it all the same, with how to start bxq again.
e2e_keys c
e2e_wait_for "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO"
e2e_keys -l "msgs.txt"
e2e_wait_for "MSGS.TXT"
e2e_keys Enter
e2e_wait_for "$review"
folder=$(scratch_folders)
e2e_keys d
e2e_wait_for "Type EXIT to return to BXQ FORM"
e2e_keys 'seq 1000 1060' Enter
e2e_wait_for 1060
e2e_keys EXIT Enter
e2e_wait_for "$review"
e2e_keys Escape
e2e_wait_for "$menu"
e2e_keys Escape
e2e_assert_ended_well "Esc after a copy"
[ "$(scratch_folders)" = "$folder" ] || e2e_fail "the folder with the copy was not kept"
[ -s "$folder/MSGS.TXT" ] && cmp -s "$folder/PX.SAV" "$clone/examples/faulty.SAV" ||
  e2e_fail "the kept folder lost its files"
shown=$(e2e_tmux capture-pane -p -J -t "$E2E_SESSION")
grep -qF 1060 <<<"$shown" || { echo "$shown" >&2; e2e_fail "the shell's lines are not on the screen"; }
said=$(sed -n '/^Kept, since/,$p' <<<"$shown")
[ "$(head -n 4 <<<"$said")" = "Kept, since something was written there: $folder
  MSGS.TXT
To start bxq there again: cd $folder && $clone/build/bxq
To start the example again: $clone/scripts/run-example.sh faulty" ] ||
  { echo "$shown" >&2; e2e_fail "the kept folder and how to start bxq again are not on the screen"; }
rm -rf "$folder"
e2e_stop

# Without a copy the folder goes, and that is said.
start_example
e2e_wait_for "$menu" 60
folder=$(scratch_folders)
e2e_keys Escape
e2e_assert_ended_well "Esc"
expect_no_scratch_folder "Esc"
shown=$(e2e_tmux capture-pane -p -J -t "$E2E_SESSION")
! grep -qF "Kept, since" <<<"$shown" || e2e_fail "an untouched folder is named as kept"
grep -qxF "bxq ran in $folder, now removed: nothing was written there." <<<"$shown" &&
  grep -qxF "To start the example again: $clone/scripts/run-example.sh faulty" <<<"$shown" ||
  { echo "$shown" >&2; e2e_fail "the removed folder and how to start bxq again are not said"; }
e2e_stop

# A signal sent to the process that was started reaches bxq, which ends by it, and the
# script ends by it too.
start_example
e2e_wait_for "$menu" 60
pid=$(e2e_bxq_pid)
kill -TERM "$pid"
e2e_assert_restored "SIGTERM"
[ "$(cat "$E2E_DIR/status.txt")" = 143 ] || e2e_fail "SIGTERM: status $(cat "$E2E_DIR/status.txt"), not 143"
! kill -0 "$pid" 2>/dev/null || e2e_fail "SIGTERM: the script still runs"
! pgrep -f "$clone/build/bxq" >/dev/null || e2e_fail "SIGTERM: bxq still runs"
expect_no_scratch_folder "SIGTERM"
e2e_stop
echo "example first run: OK"
