#!/usr/bin/env bash
# Signals to the real program: SIGTERM, SIGHUP, SIGINT and SIGQUIT end it through its normal
# way out, in the main menu, during its beep and while it waits for the printer; a crash
# signal (SIGSEGV sent by kill) restores the terminal too. After each the terminal is sane,
# and the program has ended by the signal it was sent.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"

# Sends a signal to bxq and checks how it ended.
signal_and_check() {
  local sig=$1 what=$2 pid
  pid=$(e2e_bxq_pid)
  kill -s "$sig" "$pid"
  e2e_assert_restored "$what"
  local expected=$((128 + $(kill -l "$sig")))
  [ "$(cat "$E2E_DIR/status.txt")" = "$expected" ] ||
    e2e_fail "$what: ended with status $(cat "$E2E_DIR/status.txt"), not by SIG$sig ($expected)"
  ! kill -0 "$pid" 2>/dev/null || e2e_fail "$what: the program is still running"
  e2e_stop
}

for sig in TERM HUP INT QUIT; do
  e2e_start_bxq
  e2e_wait_for "$menu"
  signal_and_check "$sig" "SIG$sig in the main menu"
done

# During the beep of a key the menu does not offer.
e2e_start_bxq
e2e_wait_for "$menu"
e2e_keys x
signal_and_check TERM "SIGTERM during the beep"

# While the alignment waits for a printer that does not take the data: a FIFO nobody reads.
mkfifo "$E2E_DIR/printer.fifo"
for sig in TERM HUP INT; do
  e2e_start_bxq PXCNFG=PRINT:LPT1 "BXQ_LPT1=$E2E_DIR/printer.fifo"
  e2e_wait_for "$menu"
  e2e_keys a
  e2e_wait_for "press any key"
  e2e_keys Space
  sleep 0.2  # the program is now held in the printer's open
  signal_and_check "$sig" "SIG$sig while printing"
done

# A crash signal: the terminal's modes and screen are restored before the default action.
e2e_start_bxq
e2e_wait_for "$menu"
signal_and_check SEGV "SIGSEGV in the main menu"

echo "signals: ok"
