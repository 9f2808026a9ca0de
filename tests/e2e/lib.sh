# Helpers for driving the real program in tmux on a private server.
# Source it; call e2e_start with a command, then send keys and read the screen.

E2E_SOCKET="bxq-e2e-$$"
E2E_SESSION="e2e"
E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The program under test; the test command points it at the checked build too.
E2E_BXQ="${E2E_BXQ:-$E2E_ROOT/build/bxq}"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/bxq-e2e.XXXXXX")
trap 'tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true; rm -rf "$E2E_DIR"' EXIT
# The user's settings, caches and state (bxq's print log among them) are the test's own, in
# its scratch folder; the home it is given stays as it is.
for xdg in CONFIG CACHE DATA STATE; do
  export "XDG_${xdg}_HOME=$E2E_DIR/xdg-${xdg,,}"
done
unset xdg

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

# Starts a command in an 80x25 window (E2E_COLS x E2E_ROWS when set) inside the scratch folder.
e2e_start() {
  e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x "${E2E_COLS:-80}" -y "${E2E_ROWS:-25}" -c "$E2E_DIR" "$@"
  e2e_tmux set-option -t "$E2E_SESSION" remain-on-exit on >/dev/null
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# Waits until the screen holds a text, up to 5 seconds (or the seconds given second).
e2e_wait_for() {
  local text=$1 i
  for i in $(seq 1 $((${2:-5} * 20))); do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  echo "FAIL: screen never showed: $text" >&2
  e2e_screen >&2
  return 1
}

# Waits until the program in the window has ended, up to 5 seconds.
e2e_wait_exit() {
  local i
  for i in $(seq 1 100); do
    [ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_dead}')" = 1 ] && return 0
    sleep 0.05
  done
  echo "FAIL: program did not end" >&2
  return 1
}

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }

# Ends the window and its program, so the next e2e_start begins afresh, on a server of its
# own: a new one on the old socket could meet the old one still going away.
E2E_RUNS=0
e2e_stop() {
  e2e_tmux kill-server 2>/dev/null || true
  E2E_RUNS=$((E2E_RUNS + 1))
  E2E_SOCKET="bxq-e2e-$$-$E2E_RUNS"
}

# Waits until a file exists in the scratch folder, up to 5 seconds.
e2e_wait_file() {
  local i
  for i in $(seq 1 100); do
    [ -s "$E2E_DIR/$1" ] && return 0
    sleep 0.05
  done
  echo "FAIL: $1 never appeared" >&2
  e2e_screen >&2
  return 1
}

# Starts bxq through a wrapper that records its process id in bxq.pid before it becomes bxq,
# and after it has ended its exit status in status.txt, the terminal's modes in stty.txt and
# a line of text written in the colours the terminal was left in; then the window stays
# open. Arguments go to env(1) for bxq's environment: -u NAME options first, then VAR=value.
e2e_start_bxq() {
  rm -f "$E2E_DIR"/bxq.pid "$E2E_DIR"/status.txt "$E2E_DIR"/stty.txt
  {
    echo '#!/bin/sh'
    # A Ctrl-C typed in bxq's command shell reaches this shell too; it must go on to report.
    echo 'trap : INT QUIT'
    printf "env %s sh -c 'echo \$\$ > bxq.pid; exec \"\$0\"' '%s'\n" "$*" "$E2E_BXQ"
    echo 'echo $? > status.txt'
    echo 'stty -a > stty.txt'
    echo 'echo after-bxq'
    echo 'exec sleep 60'  # keeps the pane alive, so its cursor can be read
  } > "$E2E_DIR/run-bxq.sh"
  e2e_start sh "$E2E_DIR/run-bxq.sh"
}

e2e_bxq_pid() { cat "$E2E_DIR/bxq.pid"; }

# A pane format value, such as cursor_flag or alternate_on.
e2e_pane() { e2e_tmux display-message -p -t "$E2E_SESSION" "#{$1}"; }

# Checks the terminal as bxq left it: canonical input and echo, the cursor shown, the user's
# own screen back, no menu left over, plain colours.
e2e_assert_restored() {
  local what=$1
  e2e_wait_file stty.txt || e2e_fail "$what: the program did not end"
  grep -qE '(^| )icanon( |$)' "$E2E_DIR/stty.txt" || e2e_fail "$what: terminal left without icanon"
  grep -qE '(^| )echo( |$)' "$E2E_DIR/stty.txt" || e2e_fail "$what: terminal left without echo"
  e2e_wait_for after-bxq >/dev/null || e2e_fail "$what: the wrapper did not go on"
  [ "$(e2e_pane cursor_flag)" = 1 ] || e2e_fail "$what: cursor left hidden"
  [ "$(e2e_pane alternate_on)" = 0 ] || e2e_fail "$what: left on the program's screen"
  ! e2e_screen | grep -qF "BXQ FORM PACKAGE" || e2e_fail "$what: the menu is left on the screen"
  e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | grep -qx 'after-bxq' ||
    e2e_fail "$what: colours or attributes not reset"
}

# The program ended with status 0 and gave the terminal back; `what` names the case.
e2e_assert_ended_well() {
  e2e_assert_restored "$1"
  [ "$(cat "$E2E_DIR/status.txt")" = 0 ] || e2e_fail "$1: status $(cat "$E2E_DIR/status.txt"), not 0"
}

# From the error screen of a failed write: a key, the resume question given up by Esc, the
# review menu and the main menu left by Esc, which ends bxq.
e2e_give_up_write() {
  e2e_keys Space
  e2e_wait_for "DATA MAY BE CORRUPT"
  e2e_keys Escape
  e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
  e2e_keys Escape
  e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA"
  e2e_keys Escape
}

# Pastes `text` as a terminal does, in paste markers when the program has asked for them.
e2e_paste() {
  e2e_tmux set-buffer -b paste "$1"
  e2e_tmux paste-buffer -p -b paste -t "$E2E_SESSION"
}

# From the main menu, starts a check of the form in the scratch folder: key C, the math
# warning, the default warning level; the form is read next.
e2e_start_check() {
  e2e_keys c
  e2e_wait_for "MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK"
  e2e_keys x
  e2e_wait_for "ENTER THE HOUR VALUE THAT WILL TRIGGER A WARNING."
  e2e_keys Escape
  e2e_wait_for "THE DEFAULT VALUE 8.00 HOURS WILL BE USED."
  e2e_keys Escape
}

# From the main menu, checks the form as far as the viewer.
e2e_check_to_viewer() {
  e2e_start_check
  e2e_wait_for "Pgup/Pgdown Home/End or <ESC> to end error msg display."
}

# From the main menu, checks the form as far as the review menu.
e2e_check_to_review_menu() {
  e2e_check_to_viewer
  e2e_keys Escape
  e2e_wait_for "M TO DISPLAY ERROR MESSAGES ON SCREEN"
}

# Holds the FIFO of that name in the scratch folder full: a reader fills its pipe and then
# reads no more, so a write to it waits for room until the device's time-out. The reader's
# process id is left in `holder`.
e2e_hold_full_fifo() {
  python3 - "$E2E_DIR/$1" <<'PY' &
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NONBLOCK)
fcntl.fcntl(fd, 1031, 4096)  # F_SETPIPE_SZ: the smallest pipe
try:
    while True:
        os.write(fd, b"x" * 512)
except BlockingIOError:
    pass
open(sys.argv[1] + ".full", "w").write("full")
time.sleep(60)
PY
  holder=$!
  e2e_wait_file "$1.full"
}
