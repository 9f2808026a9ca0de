#!/usr/bin/env bash
# Printing on print queues through the print system's own interface, for real: a print
# daemon of this run's own, with raw queues whose printers are listeners of ours and a queue
# on a driverless printer played by ippeveprinter. The real bxq prints in tmux with
# cups:QUEUE, with cups: and with nothing set; the PDFs that reach the printers are read back
# for where their characters lie. A refusing queue, an unknown one and no print system at
# all; a tray empty while the printer prints from another, and one out of paper that says so
# only as a warning; a printer out of paper, resumed, restarted and given up; a job that does
# not move; and the ways out, which leave no job of ours in a queue.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/print_daemon.inc"

if [ "$(id -u)" -ne 0 ]; then
  echo "print queues: skipped, the print daemon runs as root only"
  exit 0
fi
for tool in cupsd lpadmin lpstat cupsreject ippeveprinter ipptool dbus-daemon pdftotext pdftoppm; do
  command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/ensure-deps.sh installs it)"
done
trap 'pd_stop; e2e_tmux kill-server 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$E2E_DIR"' EXIT

menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
review="P TO PRINT ERROR MESSAGES TO PRINTER"
header="TWO X's WILL NOW BE PRINTED ON YOUR PRINTER AS ALIGNMENT MARKS"
paper_prompt="ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT"
check_pdf="$E2E_ROOT/tests/e2e/check_pdf.py"
bxq_print="$(dirname "$E2E_BXQ")/bxq-print"
pictures="$E2E_DIR/pictures"
mkdir "$pictures"

# The form's court code is é, ä and ┌ in code page 437, which the listing quotes.
court_code='"éä┌"'
python3 - "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/PX.SAV" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\r\n")
lines[10] = b"\x82\x84\xda"
open(sys.argv[2], "wb").write(b"\r\n".join(lines))
PY

pd_start
pd_listener office
lpadmin -h "$PD_SOCKET" -p bxq-office -E -v "socket://127.0.0.1:$PD_PORT" || e2e_fail "cannot make the queue"
pd_listener other
lpadmin -h "$PD_SOCKET" -p bxq-other -E -v "socket://127.0.0.1:$PD_PORT" || e2e_fail "cannot make the queue"

# Starts bxq with the private print system and the settings given, in the scratch folder;
# no device setting of the caller's own reaches it.
start_bxq() {
  e2e_start_bxq -u PXCNFG -u BXQ_PRN -u BXQ_LPT1 -u LPDEST -u PRINTER "CUPS_SERVER=$PD_SOCKET" "$@"
  e2e_wait_for "$menu"
}
# From the main menu: Esc, and bxq ends.
end_bxq() {
  e2e_wait_for "$menu"
  e2e_keys Escape
  e2e_wait_file status.txt || e2e_fail "bxq did not end"
  e2e_stop
}
# From the main menu: one alignment try, then back to the menu once it has been printed.
align_once() {
  e2e_keys A
  e2e_wait_for "$header"
  e2e_keys x
  job_done "$1"
  e2e_keys Escape
}
# From the review menu: P and a key at the paper prompt.
print_listing() {
  e2e_keys p
  e2e_wait_for "$paper_prompt"
  e2e_keys x
}
# From the alignment's header: a key for a try, then the milliseconds until the error screen
# shows TEXT (waited for up to LIMIT seconds, 5 by default).
ms_to_error() {
  local started
  started=$(date +%s%N)
  e2e_keys x
  e2e_wait_for "$1" "${2:-5}" >/dev/null || e2e_fail "the error screen never showed: $1"
  echo $((($(date +%s%N) - started) / 1000000))
}
job_done() { pd_wait_file "$PD_DIR/$1.done" || e2e_fail "$1 never reached its printer: $(lpstat -h "$PD_SOCKET" -o)"; }
states() { pd_job_states "$1" | tr '\n' ' ' | sed 's/ $//'; }
expect_states() {
  local got i
  for i in $(seq 1 100); do
    got=$(states "$1")
    [ "$got" = "$2" ] && return 0
    sleep 0.1
  done
  e2e_fail "$3: the jobs of $1 are '$got', not '$2'"
}

# A named queue: each alignment try is a job of its own, the listing another. PRN is LPT1.
start_bxq BXQ_LPT1=cups:bxq-office BXQ_PAGE_LEFT=0.5 BXQ_PAGE_TOP=1
e2e_keys A
e2e_wait_for "$header"
e2e_keys x
job_done office.1
e2e_keys x
job_done office.2
e2e_keys Escape
e2e_wait_for "$menu"
e2e_check_to_review_menu
print_listing
e2e_wait_for "$review"
job_done office.3
e2e_keys Escape
end_bxq
for n in 1 2; do python3 "$check_pdf" marks "$PD_DIR/office.$n" 36 72 || e2e_fail "alignment try $n"; done
python3 "$check_pdf" listing "$PD_DIR/office.3" "$court_code" || e2e_fail "the listing"
for n in 1 2 3; do python3 "$check_pdf" render "$PD_DIR/office.$n" "$pictures" || e2e_fail "the pictures of job $n"; done
expect_states bxq-office "completed completed completed" "a named queue"

# The default destination as lp chooses it: the server's default, LPDEST before it; and the
# same for a device with no setting where no printer node is there.
lpadmin -h "$PD_SOCKET" -d bxq-office
start_bxq BXQ_LPT1=cups:
align_once office.4
end_bxq
start_bxq BXQ_LPT1=cups: LPDEST=bxq-other
align_once other.1
end_bxq
if [ ! -e /dev/lp0 ] && [ ! -e /dev/usb/lp0 ]; then
  start_bxq
  align_once office.5
  end_bxq
  python3 "$check_pdf" marks "$PD_DIR/office.5" 18 36 || e2e_fail "the default offsets on the default paper"
else
  echo "print queues: a printer node is there; the default printer without a setting is not tried"
fi

# Offsets that put column 80 off the sheet: on a paper that BXQ_PAGE_SIZE names, refused at
# start; on the printer's own paper, each job is refused with code 5 (no page is clipped), and
# bxq says why once it has ended.
e2e_start_bxq -u PXCNFG BXQ_LPT1=cups:bxq-office BXQ_PAGE_SIZE=letter BXQ_PAGE_LEFT=0.6
e2e_wait_file status.txt
[ "$(cat "$E2E_DIR/status.txt")" = 1 ] || e2e_fail "an offset off the named paper: status $(cat "$E2E_DIR/status.txt")"
e2e_tmux capture-pane -p -J -t "$E2E_SESSION" | grep -qxF "bxq: BXQ_PAGE_LEFT=0.6: must be at most 0.5 inches on \
letter paper, so that column 80 lies on the sheet" || e2e_fail "an offset off the named paper: $(e2e_screen)"
e2e_stop
office_jobs() { ls "$PD_DIR" | grep -c '^office\.[0-9]*$'; }
office_before=$(office_jobs)
start_bxq BXQ_LPT1=cups:bxq-office BXQ_PAGE_LEFT=0.6
e2e_keys A
e2e_wait_for "$header"
e2e_keys x
e2e_wait_for "ERROR CODE IS  5 :   ILLEGAL FUNCTION CALL"
e2e_keys Escape
e2e_wait_file status.txt || e2e_fail "Esc on the error screen did not end bxq"
e2e_tmux capture-pane -p -J -t "$E2E_SESSION" | grep -qxF "bxq: a print job was not sent (error code 5): \
BXQ_PAGE_LEFT=0.6: must be at most 0.5 inches on the printer's paper (letter), so that column 80 lies on the \
sheet" || e2e_fail "bxq did not say why the job was refused: $(e2e_tmux capture-pane -p -J -t "$E2E_SESSION")"
e2e_stop
[ "$(office_jobs)" = "$office_before" ] || e2e_fail "a job off the sheet was printed"

# bxq-print: a DOS program's printout with printer commands, on the same pages: the commands
# print nothing, and the text lies where the alignment marks lay. It prints where bxq prints:
# on the queue of the PXCNFG device's setting.
printf '\033@\033M\033E\033K\002\000\033X\033 \101' > "$E2E_DIR/printout.prn"
printf 'X%78sX\r\n\r\nNAME: DOE, JOHN\r\n' "" >> "$E2E_DIR/printout.prn"
CUPS_SERVER="$PD_SOCKET" PXCNFG=PRINT:LPT2 BXQ_LPT2=cups:bxq-other BXQ_PAGE_LEFT=0.5 BXQ_PAGE_TOP=1 \
  "$bxq_print" --wait "$E2E_DIR/printout.prn" || e2e_fail "bxq-print did not print"
job_done other.2
python3 - "$PD_DIR/other.2" "$check_pdf" <<'PY' || e2e_fail "bxq-print's page"
import os, re, subprocess, sys
sys.path.insert(0, os.path.dirname(sys.argv[2]))
from check_pdf import CELL_HEIGHT, CELL_WIDTH, LINE_COLUMNS
xml = subprocess.run(["pdftotext", "-bbox", sys.argv[1], "-"], capture_output=True).stdout.decode()
words = sorted((float(x), float(y), t) for x, y, t in re.findall(r'<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>', xml))
words.sort(key=lambda w: (w[1], w[0]))
assert [w[2] for w in words] == ["X", "X", "NAME:", "DOE,", "JOHN"], words
assert abs(words[0][0] - 36) < 0.5 and abs(words[1][0] - (36 + CELL_WIDTH * (LINE_COLUMNS - 1))) < 0.5, words
assert abs(words[2][1] - words[0][1] - 2 * CELL_HEIGHT) < 0.01, words
PY
if CUPS_SERVER="$PD_SOCKET" "$bxq_print" -d bxq-nowhere "$E2E_DIR/printout.prn" 2> "$E2E_DIR/print.err"; then
  e2e_fail "bxq-print printed on a queue that does not exist"
fi
grep -qx "bxq-print: no print queue bxq-nowhere, or no print system" "$E2E_DIR/print.err" ||
  e2e_fail "bxq-print said: $(cat "$E2E_DIR/print.err")"

# Failures reported at the open: a queue that refuses jobs, one that does not exist, and no
# print system at all, the last at once.
expect_failure() {
  local setting=$1 code=$2
  start_bxq "BXQ_LPT1=$setting"
  e2e_keys A
  e2e_wait_for "$header"
  e2e_keys x
  e2e_wait_for "DEVICE/FILE PRN IS NOT READY." || e2e_fail "$setting: no error screen"
  e2e_screen | grep -qF "ERROR CODE IS  $code" || e2e_fail "$setting: not code $code: $(e2e_screen)"
  e2e_keys x
  e2e_wait_for "$header"
  e2e_keys Escape
  end_bxq
}
cupsreject -h "$PD_SOCKET" bxq-other
expect_failure cups:bxq-other 25
cupsaccept -h "$PD_SOCKET" bxq-other
expect_failure cups:bxq-nowhere 68
rm -f "$E2E_DIR/no-print-system.sock"
e2e_start_bxq -u PXCNFG -u BXQ_PRN "BXQ_LPT1=cups:" "CUPS_SERVER=$E2E_DIR/no-print-system.sock"
e2e_wait_for "$menu"
e2e_keys A
e2e_wait_for "$header"
# At once: far within the device timeout of 30 seconds.
elapsed=$(ms_to_error "ERROR CODE IS  68 :     DEVICE UNAVAILABLE")
[ "$elapsed" -lt 10000 ] || e2e_fail "no print system took $elapsed ms to report"
e2e_keys x
e2e_wait_for "$header"
e2e_keys Escape
end_bxq

# A print system that takes the connection and then never answers: no call waits longer
# than the device timeout, and a signal ends the wait at once.
pd_listener silent stalled
silent_server="127.0.0.1:$PD_PORT"
e2e_start_bxq -u PXCNFG -u BXQ_PRN "BXQ_LPT1=cups:" "CUPS_SERVER=$silent_server" BXQ_DEVICE_TIMEOUT=1
e2e_wait_for "$menu"
e2e_keys A
e2e_wait_for "$header"
# The device timeout of 1 s, not the print system library's own of a minute or more.
elapsed=$(ms_to_error "ERROR CODE IS  24 :        DEVICE TIMEOUT" 20)
[ "$elapsed" -lt 10000 ] || e2e_fail "a print system that does not answer took $elapsed ms, not the device timeout of 1 s"
e2e_keys x
e2e_wait_for "$header"
e2e_keys Escape
end_bxq
# Keys typed meanwhile are read as they come, as during any device's wait: an Esc and a key
# half a second later stay two keys, and the Esc ends bxq at the error screen. Read together
# after the wait they would be Alt+X, a key that goes on with a new try. (Only the first
# second of a request, which libcups waits for the server's "continue" by itself, holds the
# keys until it has passed.)
e2e_start_bxq -u PXCNFG -u BXQ_PRN "BXQ_LPT1=cups:" "CUPS_SERVER=$silent_server" BXQ_DEVICE_TIMEOUT=3
e2e_wait_for "$menu"
e2e_keys A
e2e_wait_for "$header"
e2e_keys x
sleep 1.5
e2e_keys Escape
sleep 0.5
e2e_keys x
sleep 2
e2e_wait_file status.txt || e2e_fail "the Esc typed while the print system did not answer did not end bxq"
[ "$(cat "$E2E_DIR/status.txt")" = 0 ] || e2e_fail "bxq did not end by Esc: $(cat "$E2E_DIR/status.txt")"
e2e_stop
e2e_start_bxq -u PXCNFG -u BXQ_PRN "BXQ_LPT1=cups:bxq-office" "CUPS_SERVER=$silent_server"
e2e_wait_for "$menu"
e2e_keys A
e2e_wait_for "$header"
e2e_keys x
sleep 1
kill -TERM "$(e2e_bxq_pid)"
e2e_wait_file status.txt || e2e_fail "SIGTERM did not end bxq while the print system did not answer"
[ "$(cat "$E2E_DIR/status.txt")" = 143 ] || e2e_fail "bxq did not end by SIGTERM: $(cat "$E2E_DIR/status.txt")"
e2e_stop

# The driverless printer takes the job and completes it. A tray that it says is empty while it
# prints from another (a warning, not an error) stops nothing: the listing is printed.
pd_driverless_printer bxq-eve
eve_port=$PD_PORT
lpadmin -h "$PD_SOCKET" -p bxq-eve -E -v "ipp://localhost:$eve_port/ipp/print" -m everywhere ||
  e2e_fail "cannot make the driverless queue"
eve_job() { pd_wait_file "$PD_DIR/bxq-eve-out/$1" || e2e_fail "the driverless printer did not print document $1"; }
start_bxq BXQ_LPT1=cups:bxq-eve
e2e_check_to_review_menu
print_listing
e2e_wait_for "$review" 20
eve_job 1
python3 "$check_pdf" listing "$PD_DIR/bxq-eve-out/1" "$court_code" || e2e_fail "the driverless printer's listing"
expect_states bxq-eve "completed" "the driverless printer"
touch "$PD_DIR/bxq-eve-tray-empty"
print_listing
for i in $(seq 1 100); do
  pd_queue_reasons bxq-eve | grep -q "media-empty-warning" && break
  sleep 0.1
done
pd_queue_reasons bxq-eve | grep -q "media-empty-warning" || e2e_fail "the queue never said that a tray is empty"
e2e_wait_for "$review" 20
eve_job 2
expect_states bxq-eve "completed completed" "a tray empty while the printer prints from another"
rm "$PD_DIR/bxq-eve-tray-empty"
e2e_keys Escape
end_bxq

# Out of paper on the driverless printer, which says so only as a warning while it holds the
# job: once the job has not got on for the device timeout, that is 27, not 24; C waits on for
# the same job, printed once there is paper.
touch "$PD_DIR/bxq-eve-no-paper"
start_bxq BXQ_LPT1=cups:bxq-eve BXQ_DEVICE_TIMEOUT=2
e2e_check_to_review_menu
print_listing
e2e_wait_for "ERROR CODE IS  27 :            OUT OF PAPER" 20
e2e_keys x
e2e_wait_for "DATA MAY BE CORRUPT"
rm "$PD_DIR/bxq-eve-no-paper"
e2e_keys c
e2e_wait_for "$review" 20
eve_job 3
expect_states bxq-eve "completed completed completed" "C after the driverless printer had no paper"
e2e_keys Escape
end_bxq

# A raw queue on a printer that takes no PDF: the print system calls the job completed, but
# the printer refused it and printed not one page. That is 25, not a success.
pd_driverless_printer bxq-raster image/pwg-raster
lpadmin -h "$PD_SOCKET" -p bxq-raster -E -v "ipp://localhost:$PD_PORT/ipp/print" || e2e_fail "cannot make the raw queue"
expect_failure cups:bxq-raster 25
expect_states bxq-raster "completed" "a raw queue on a printer that takes no PDF"
[ -z "$(ls "$PD_DIR/bxq-raster-out")" ] || e2e_fail "the printer that takes no PDF printed something"

# Out of paper while printing: 27. C then waits on for the same job, which the printer
# finishes once it has paper.
pd_paper_printer bxq-tray
tray_job() { pd_wait_file "$PD_DIR/bxq-tray-out/$1" || e2e_fail "the printer did not print document $1"; }
out_of_paper() {
  rm -f "$PD_DIR/paper"
  print_listing
  e2e_wait_for "ERROR CODE IS  27 :            OUT OF PAPER" 20
  e2e_screen | grep -qF "DEVICE/FILE PRN IS NOT READY." || e2e_fail "the error screen names another device"
  e2e_keys x
  e2e_wait_for "DATA MAY BE CORRUPT"
}
start_bxq BXQ_LPT1=cups:bxq-tray
e2e_check_to_review_menu
out_of_paper
touch "$PD_DIR/paper"
pd_wait_paper_known bxq-tray
e2e_keys c
e2e_wait_for "$review" 20
tray_job 1
python3 "$check_pdf" listing "$PD_DIR/bxq-tray-out/1" "$court_code" || e2e_fail "the listing after paper out"
expect_states bxq-tray "completed" "C after paper out"

# S cancels the job and sends the whole listing again.
out_of_paper
e2e_keys s
e2e_wait_for "$paper_prompt"
touch "$PD_DIR/paper"
pd_wait_paper_known bxq-tray
e2e_keys x
e2e_wait_for "$review" 20
expect_states bxq-tray "completed canceled completed" "S after paper out"

# Esc at the resume question cancels it.
out_of_paper
e2e_keys Escape
e2e_wait_for "$review"
expect_states bxq-tray "completed canceled completed canceled" "Esc after paper out"
pd_queue_empty bxq-tray || e2e_fail "Esc left a job in the queue"
e2e_keys Escape
end_bxq

# A signal while the error screen holds a failed job: bxq ends by it (status 128 + the
# signal's number), and the job is cancelled, the last of STATES; for SIGKILL, which bxq
# cannot catch, by the job's guard once bxq is gone.
ended_by_signal() {
  local signal=$1 states=$2
  start_bxq BXQ_LPT1=cups:bxq-tray
  e2e_check_to_review_menu
  out_of_paper
  kill -"$signal" "$(e2e_bxq_pid)"
  e2e_wait_file status.txt || e2e_fail "SIG$signal did not end bxq"
  [ "$(cat "$E2E_DIR/status.txt")" = $((128 + $(kill -l "$signal"))) ] ||
    e2e_fail "bxq did not end by SIG$signal: $(cat "$E2E_DIR/status.txt")"
  e2e_stop
  touch "$PD_DIR/paper"
  expect_states bxq-tray "$states" "SIG$signal after paper out"
  pd_queue_empty bxq-tray || e2e_fail "SIG$signal left a job in the queue"
}
ended_by_signal TERM "completed canceled completed canceled canceled"
ended_by_signal KILL "completed canceled completed canceled canceled canceled"

# Esc on the error screen ends bxq, and the job it held is cancelled.
start_bxq BXQ_LPT1=cups:bxq-tray
e2e_check_to_review_menu
rm -f "$PD_DIR/paper"
print_listing
e2e_wait_for "ERROR CODE IS  27 :            OUT OF PAPER" 20
e2e_keys Escape
e2e_wait_file status.txt || e2e_fail "Esc on the error screen did not end bxq"
[ "$(cat "$E2E_DIR/status.txt")" = 0 ] || e2e_fail "bxq did not end by Esc: $(cat "$E2E_DIR/status.txt")"
e2e_stop
touch "$PD_DIR/paper"
expect_states bxq-tray "completed canceled completed canceled canceled canceled canceled" "Esc on the error screen"
pd_queue_empty bxq-tray || e2e_fail "Esc on the error screen left a job in the queue"

# A printer that takes no data: the job does not move, and after the device timeout that is
# 24, with the waiting text up meanwhile; C waits on for it, and a signal during that wait
# ends bxq and cancels the job.
pd_listener stalled stalled
lpadmin -h "$PD_SOCKET" -p bxq-stalled -E -v "socket://127.0.0.1:$PD_PORT" || e2e_fail "cannot make the queue"
start_bxq BXQ_LPT1=cups:bxq-stalled BXQ_DEVICE_TIMEOUT=2
e2e_check_to_review_menu
print_listing
e2e_wait_for "WAITING TO PRINT/COPY TO PRN"
e2e_wait_for "ERROR CODE IS  24 :        DEVICE TIMEOUT" 20
e2e_keys x
e2e_wait_for "DATA MAY BE CORRUPT"
e2e_keys c
e2e_wait_for "WAITING TO PRINT/COPY TO PRN"
kill -TERM "$(e2e_bxq_pid)"
e2e_wait_file status.txt || e2e_fail "SIGTERM did not end bxq while it waited for the job"
[ "$(cat "$E2E_DIR/status.txt")" = 143 ] || e2e_fail "bxq did not end by SIGTERM: $(cat "$E2E_DIR/status.txt")"
e2e_stop
expect_states bxq-stalled "canceled" "SIGTERM while the job is watched"
pd_queue_empty bxq-stalled || e2e_fail "SIGTERM left a job in the queue"

# bxq-print waits for the same job as bxq does, and a signal ends it the same way: by the
# signal, with its job cancelled.
CUPS_SERVER="$PD_SOCKET" "$bxq_print" --wait -d bxq-stalled "$E2E_DIR/printout.prn" 2> "$E2E_DIR/print.err" &
printing=$!
for i in $(seq 1 100); do [ "$(states bxq-stalled)" = "canceled processing" ] && break; sleep 0.1; done
[ "$(states bxq-stalled)" = "canceled processing" ] || e2e_fail "bxq-print's job never reached the printer: $(states bxq-stalled)"
kill -TERM "$printing"
status=0
wait "$printing" || status=$?
[ "$status" = 143 ] || e2e_fail "bxq-print did not end by SIGTERM: status $status, $(cat "$E2E_DIR/print.err")"
expect_states bxq-stalled "canceled canceled" "SIGTERM while bxq-print waits"
pd_queue_empty bxq-stalled || e2e_fail "SIGTERM to bxq-print left a job in the queue"

echo "print queues: ok"
