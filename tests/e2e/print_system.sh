#!/usr/bin/env bash
# The print system for real: a print daemon of this run's own, on a private socket and in a
# private folder, with a raw queue whose device is a network printer played by a listener of
# ours. The alignment marks and the message listing printed through `|lp ... -o raw` reach
# the listener byte for byte as a file device receives them; a queue that refuses jobs, or
# one that does not exist, is a device fault.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "print system: skipped, the print daemon runs as root only"
  exit 0
fi
command -v cupsd >/dev/null && command -v lp >/dev/null && command -v lpadmin >/dev/null ||
  e2e_fail "the print system is not installed (scripts/ensure-deps.sh installs it)"
[ -x /usr/lib/cups/backend/socket ] || e2e_fail "the print system has no socket backend"

menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
review="P TO PRINT ERROR MESSAGES TO PRINTER"
cp "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/PX.SAV"

# The daemon's filters and backends run as an unprivileged user: they must reach its folder.
chmod 755 "$E2E_DIR"
cups="$E2E_DIR/cups"
mkdir -m 755 "$cups" "$cups"/{root,spool,tmp,state,cache,log}
socket="$cups/cups.sock"
cat > "$cups/cupsd.conf" <<EOF
Listen $socket
LogLevel info
Browsing Off
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat > "$cups/cups-files.conf" <<EOF
ServerRoot $cups/root
RequestRoot $cups/spool
TempDir $cups/tmp
StateDir $cups/state
CacheDir $cups/cache
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
EOF

daemon= listener=
stop_print_system() {
  local pid i
  for pid in $daemon $listener; do
    kill "$pid" 2>/dev/null || continue
    for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
}
trap 'stop_print_system; e2e_tmux kill-server 2>/dev/null || true; rm -rf "$E2E_DIR"' EXIT

# The network printer: each connection's bytes go to capture.N, and capture.N.done follows.
python3 - "$cups" <<'PY' &
import os, socket, sys
folder = sys.argv[1]
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(8)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.getsockname()[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
n = 0
while True:
    connection, _ = server.accept()
    n += 1
    with open(os.path.join(folder, "capture.%d" % n), "wb") as f:
        while True:
            data = connection.recv(65536)
            if not data:
                break
            f.write(data)
    connection.close()
    open(os.path.join(folder, "capture.%d.done" % n), "w").close()
PY
listener=$!
cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" > "$cups/log/cupsd.out" 2>&1 &
daemon=$!

# Waits up to 10 seconds for a file to exist.
wait_file() {
  local i
  for i in $(seq 1 200); do
    [ -e "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
wait_file "$cups/port" || e2e_fail "the printer's listener did not start"
wait_file "$socket" || e2e_fail "the print daemon did not start: $(cat "$cups/log/cupsd.out" "$cups/log/error_log" 2>/dev/null)"
queue=bxq-office
lpadmin -h "$socket" -p "$queue" -E -v "socket://127.0.0.1:$(cat "$cups/port")" ||
  e2e_fail "cannot make the raw queue"

# Runs bxq with PRN led to $1: two alignment tries, then the message listing.
print_marks_and_listing() {
  e2e_start env -u PXCNFG "BXQ_PRN=$1" "$E2E_BXQ"
  e2e_wait_for "$menu"
  e2e_keys A
  e2e_wait_for "TWO X's WILL NOW BE PRINTED ON YOUR PRINTER AS ALIGNMENT MARKS"
  e2e_keys x
  "$2" 1
  e2e_keys x
  "$2" 2
  e2e_keys Escape
  e2e_wait_for "$menu"
  e2e_check_to_review_menu
  e2e_keys p
  e2e_wait_for "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT"
  e2e_keys x
  e2e_wait_for "$review"
  "$2" 3
  e2e_keys Escape
  e2e_wait_for "$menu"
  e2e_keys Escape
  e2e_wait_exit
  e2e_stop
}

# What a file device receives: each mark line of 161 bytes, then the listing.
reference="$E2E_DIR/reference.out"
reference_has() {
  local want=$((161 * $1)) i
  [ "$1" -le 2 ] || want=$((161 * 2 + 1))
  for i in $(seq 1 100); do
    [ "$(stat -c %s "$reference" 2>/dev/null || echo 0)" -ge "$want" ] && return 0
    sleep 0.05
  done
  e2e_fail "the file device did not get print $1"
}
print_marks_and_listing "$reference" reference_has

# The same through the queue: each print is a job of its own, sent to the printer in turn.
job_done() { wait_file "$cups/capture.$1.done" || e2e_fail "job $1 never reached the printer: $(lpstat -h "$socket" -o "$queue")"; }
print_marks_and_listing "|lp -h $socket -d $queue -o raw" job_done
cat "$cups"/capture.{1,2,3} > "$E2E_DIR/queued.out"
cmp "$reference" "$E2E_DIR/queued.out" || e2e_fail "the queue's printer got other bytes than the file device"
[ ! -e "$cups/capture.4" ] || e2e_fail "the printer got more than three jobs"

# A queue that refuses jobs, and one that does not exist: DEVICE FAULT, then the question.
cupsreject -h "$socket" "$queue"
for destination in "$queue" bxq-no-such-queue; do
  e2e_start env -u PXCNFG "BXQ_PRN=|lp -h $socket -d $destination -o raw" "$E2E_BXQ"
  e2e_wait_for "$menu"
  e2e_check_to_review_menu
  e2e_keys p
  e2e_wait_for "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT"
  e2e_keys x
  e2e_wait_for "DEVICE/FILE PRN IS NOT READY."
  e2e_screen | grep -qF "ERROR CODE IS  25 :        DEVICE FAULT" || e2e_fail "$destination: not a device fault"
  e2e_give_up_write
  e2e_wait_exit
  e2e_stop
done
[ ! -e "$cups/capture.4" ] || e2e_fail "a refused job reached the printer"

echo "print system: ok"
