#!/usr/bin/env bash
# Signals to the real program: SIGTERM, SIGHUP, SIGINT and SIGQUIT end it through its normal
# way out, in the main menu, during its beep, in the viewer (which polls for its keys) and
# while it waits for the printer, in the alignment and printing the messages; a crash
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

# While the alignment waits for a printer that takes nothing.
mkfifo "$E2E_DIR/printer.fifo"
for sig in TERM HUP INT; do
  e2e_hold_full_fifo printer.fifo
  e2e_start_bxq PXCNFG=PRINT:LPT1 "BXQ_LPT1=$E2E_DIR/printer.fifo"
  e2e_wait_for "$menu"
  e2e_keys a
  e2e_wait_for "press any key"
  e2e_keys Space
  e2e_wait_for "WAITING TO PRINT LPT1"  # and the program is held in the write
  signal_and_check "$sig" "SIG$sig while printing"
  kill "$holder"
  rm -f "$E2E_DIR/printer.fifo.full"
done

# In the viewer, which polls for its keys.
cp "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/PX.SAV"
for sig in TERM HUP INT; do
  e2e_start_bxq PXCNFG=NOBEEP
  e2e_wait_for "$menu"
  e2e_check_to_viewer
  signal_and_check "$sig" "SIG$sig in the viewer"
done

# Printing the messages to a printer that takes nothing.
for sig in TERM HUP INT; do
  e2e_hold_full_fifo printer.fifo
  e2e_start_bxq PXCNFG=PRINT:LPT1,NOBEEP "BXQ_LPT1=$E2E_DIR/printer.fifo"
  e2e_wait_for "$menu"
  e2e_check_to_review_menu
  e2e_keys p
  e2e_wait_for "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT"
  e2e_keys Space
  sleep 0.3  # the list is more than the full FIFO takes: the program is held in a write
  pid=$(e2e_bxq_pid)
  grep -q "^State:.*S" "/proc/$pid/status" || e2e_fail "SIG$sig while printing messages: bxq is not waiting"
  signal_and_check "$sig" "SIG$sig while printing the messages"
  kill "$holder"
  rm -f "$E2E_DIR/printer.fifo.full"
done

# A crash signal: the terminal's modes and screen are restored before the default action.
e2e_start_bxq
e2e_wait_for "$menu"
signal_and_check SEGV "SIGSEGV in the main menu"

echo "signals: ok"
