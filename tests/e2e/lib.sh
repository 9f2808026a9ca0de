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
