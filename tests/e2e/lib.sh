# Helpers for driving the real program in tmux on a private server.
# Source it; call e2e_start with a command, then send keys and read the screen.

E2E_SOCKET="bxq-e2e-$$"
E2E_SESSION="e2e"
E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The program under test; the test command points it at the checked build too.
E2E_BXQ="${E2E_BXQ:-$E2E_ROOT/build/bxq}"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/bxq-e2e.XXXXXX")
trap 'tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true; rm -rf "$E2E_DIR"' EXIT

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

# Starts a command in an 80x25 window inside the scratch folder.
e2e_start() {
  e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 -c "$E2E_DIR" "$@"
  e2e_tmux set-option -t "$E2E_SESSION" remain-on-exit on >/dev/null
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# Waits until the screen holds a text, up to 5 seconds.
e2e_wait_for() {
  local text=$1 i
  for i in $(seq 1 100); do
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

# Ends the window and its program, so the next e2e_start begins afresh.
e2e_stop() { e2e_tmux kill-server 2>/dev/null || true; }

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
# open. Arguments are VAR=value
# settings for bxq's environment.
e2e_start_bxq() {
  rm -f "$E2E_DIR"/bxq.pid "$E2E_DIR"/status.txt "$E2E_DIR"/stty.txt
  {
    echo '#!/bin/sh'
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
