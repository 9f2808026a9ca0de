#!/usr/bin/env bash
# Print commands, file-size limits and the user's locale, met by the real program in a
# terminal: a command that ends before it has taken the listing is a device fault at once; what
# a command leaves running ends with its job; a failed command's error output reaches neither
# the screen nor the terminal but the log, which bxq names when it ends; a signal that ends bxq
# ends the command it runs, with its whole process group; the command and
# the command shell keep what bxq was started with ignored; a copy that reaches the file-size
# limit is a full disk, for bxq and bxq-check alike; and the device timeout reads the same
# under a locale whose decimal mark is a comma.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

check="$(dirname "$E2E_BXQ")/bxq-check"
menu="PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
review="P TO PRINT ERROR MESSAGES TO PRINTER"
cp "$E2E_ROOT/examples/PX.SAV" "$E2E_DIR/PX.SAV"

# As e2e_start_bxq, with each argument kept as it is (a print command holds '|' and blanks):
# env(1) options and NAME=value settings for bxq.
start_bxq() {
  rm -f "$E2E_DIR"/bxq.pid "$E2E_DIR"/status.txt "$E2E_DIR"/stty.txt
  {
    echo '#!/bin/bash'
    echo 'trap : INT QUIT'
    printf 'env'
    printf ' %q' "$@"
    # The signals bxq is started with ignored, in start.sig.
    printf " sh -c 'echo \$\$ > bxq.pid; grep SigIgn /proc/\$\$/status > start.sig; exec \"\$0\"' %q\n" "$E2E_BXQ"
    echo 'echo $? > status.txt'
    echo 'stty -a > stty.txt'
    echo 'echo after-bxq'
    echo 'exec sleep 60'
  } > "$E2E_DIR/run-bxq.sh"
  e2e_start bash "$E2E_DIR/run-bxq.sh"
  e2e_wait_for "$menu"
}

# From the main menu: check the form, print the messages, and a key at the paper prompt.
print_messages() {
  e2e_check_to_review_menu
  e2e_keys p
  e2e_wait_for "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT"
  e2e_keys Space
}

# Leaves from the review menu through the main menu; bxq must end with status 0.
leave_from_review_menu() {
  e2e_wait_for "$review"
  e2e_keys Escape
  e2e_wait_for "$menu"
  e2e_keys Escape
  e2e_assert_ended_well "$1"
  e2e_stop
}

# Processes of a process group that have not ended, one line each.
group_members() { ps -eo pgid=,stat=,pid=,args= | awk -v g="$1" '$1 == g && $2 !~ /^Z/'; }
live_in_group() { group_members "$1" | wc -l; }

# Commands that end with status 0 without taking the listing. The device timeout is the
# default of 30 seconds, far beyond the wait for the error screen: the fault is seen when the
# command ends.
for command in 'sleep 0.5' 'read -r x; exit 0' 'dd bs=1 count=1 of=/dev/null 2>/dev/null'; do
  start_bxq PXCNFG=PRINT:LPT1,NOBEEP "BXQ_LPT1=|$command"
  print_messages
  e2e_wait_for "DEVICE/FILE LPT1 IS NOT READY."
  e2e_screen | grep -qF "ERROR CODE IS  25 :        DEVICE FAULT" || e2e_fail "|$command: not a device fault"
  e2e_give_up_write
  e2e_assert_ended_well "|$command"
  e2e_stop
done

# A command that succeeds and leaves a process running in its group: the job is printed, and
# nothing of the command is left once the job has ended. Its processes carry a mark of their
# own in their environment, which they have from bxq.
mark="BXQ_E2E_JOB=$$"
marked() { grep -lzx "$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 | grep -vx "$(e2e_bxq_pid)"; }
start_bxq PXCNFG=PRINT:LPT1,NOBEEP "$mark" 'BXQ_LPT1=|cat >/dev/null; sleep 3007 &'
print_messages
e2e_wait_for "$review"
[ -z "$(marked)" ] || e2e_fail "the job left processes running: $(ps -o pid=,pgid=,args= -p "$(marked | paste -sd,)")"
e2e_screen | grep -qF "IS NOT READY" && e2e_fail "the job did not print"
leave_from_review_menu "a command that leaves a process running"
[ -z "$(marked)" ] || e2e_fail "a process of the command outlived bxq"

# A command that fails and says why on its error output, and writes to the terminal itself:
# the error screen is drawn as always and shows nothing of it, the log keeps its words, and
# bxq's last line on its standard error, once the terminal is restored, says where they are.
state="$E2E_DIR/state"
start_bxq PXCNFG=PRINT:PRN,NOBEEP XDG_STATE_HOME="$state" \
  'BXQ_PRN=|cat >/dev/null; echo "lp: The printer or class does not exist." >&2; echo on-the-terminal >/dev/tty; exit 1'
print_messages
e2e_wait_for "DEVICE/FILE PRN IS NOT READY."
screen=$(e2e_screen)
grep -qF "ERROR CODE IS  25 :        DEVICE FAULT" <<<"$screen" || e2e_fail "the failed command is not a device fault"
grep -qE "printer or class|on-the-terminal" <<<"$screen" && e2e_fail "the command's words reached the screen"
e2e_give_up_write
e2e_assert_restored "a failed command with words of its own"
grep -qF "lp: The printer or class does not exist." "$state/bxq/print.log" || e2e_fail "the log lacks the words"
[ "$(stat -c %a "$state/bxq")" = 700 ] || e2e_fail "the log's folder is open to others"
e2e_tmux capture-pane -p -J -t "$E2E_SESSION" |
  grep -qxF "bxq: a print command failed; what it wrote to its error output is in $state/bxq/print.log" ||
  e2e_fail "bxq did not name the log: $(e2e_screen)"
! e2e_tmux capture-pane -p -J -t "$E2E_SESSION" | grep -qE "printer or class|on-the-terminal" ||
  e2e_fail "the command's words reached the terminal"
e2e_stop

# A device timeout that cannot be right: one line on standard error, status 1, and the
# terminal never taken.
e2e_start_bxq PXCNFG=NOBEEP BXQ_DEVICE_TIMEOUT=1,5
e2e_wait_file status.txt
[ "$(cat "$E2E_DIR/status.txt")" = 1 ] || e2e_fail "a bad timeout: status $(cat "$E2E_DIR/status.txt")"
e2e_tmux capture-pane -p -J -t "$E2E_SESSION" | grep -qxF \
  "bxq: BXQ_DEVICE_TIMEOUT=1,5: must be a number of seconds from 0.001 to 86400, with a point as the decimal mark" ||
  e2e_fail "a bad timeout was not refused: $(e2e_screen)"
e2e_assert_restored "a bad timeout"
e2e_stop

# SIGTERM while bxq waits for a command that does not end: bxq ends by the signal, and
# nothing of the command is left, neither its shell nor what that started.
marker="bxq-e2e-held-$$"
start_bxq PXCNFG=PRINT:LPT1,NOBEEP "BXQ_LPT1=|sleep 100 & sleep 100; : $marker"
print_messages
for i in $(seq 1 100); do pgrep -f "$marker" >/dev/null && break; sleep 0.05; done
group=$(ps -o pgid= -p "$(pgrep -of "$marker")" | tr -d ' ')
[ "$(live_in_group "$group")" -ge 2 ] || e2e_fail "the print command is not running in its group"
kill -TERM "$(e2e_bxq_pid)"
e2e_assert_restored "SIGTERM while a print command runs"
[ "$(cat "$E2E_DIR/status.txt")" = 143 ] || e2e_fail "SIGTERM: status $(cat "$E2E_DIR/status.txt")"
[ "$(live_in_group "$group")" = 0 ] || e2e_fail "the print command outlived bxq: $(group_members "$group")"
! pgrep -f "$marker" >/dev/null || e2e_fail "a process of the print command is left"
e2e_stop

# Started with SIGHUP ignored, as nohup starts a program: the print command and the command
# shell keep it ignored, as they keep what the terminal started bxq with ignored, and get
# every other signal at its default (SIGPIPE and SIGXFSZ, which bxq itself ignores, included).
cat > "$E2E_DIR/shell.sh" <<'EOF'
#!/bin/sh
grep SigIgn /proc/$$/status > shell.sig
EOF
chmod +x "$E2E_DIR/shell.sh"
start_bxq --ignore-signal=HUP PXCNFG=PRINT:LPT1,NOBEEP COMSPEC="$E2E_DIR/shell.sh" \
  'BXQ_LPT1=|grep SigIgn /proc/$$/status > command.sig; cat > printed.txt'
print_messages
e2e_wait_for "$review"
e2e_keys d
e2e_wait_for "$review"
# The C library's own real-time signals (32 and up) are left out.
ignored_mask() { echo $((16#$(awk '{print $2}' "$E2E_DIR/$1") & 0x7fffffff)); }
given=$(ignored_mask start.sig)
[ $((given & 1)) = 1 ] || e2e_fail "bxq was not started with SIGHUP ignored"
[ $((given & (1 << 12 | 1 << 24))) = 0 ] || e2e_fail "bxq was started with SIGPIPE or SIGXFSZ ignored"
for f in command shell; do
  e2e_wait_file "$f.sig"
  [ "$(ignored_mask "$f.sig")" = "$given" ] ||
    e2e_fail "the $f starts with $(cat "$E2E_DIR/$f.sig"), bxq with $(cat "$E2E_DIR/start.sig")"
done
leave_from_review_menu "SIGHUP ignored"

# A copy that reaches the file-size limit: DISK FULL, and the resume question is offered.
cp "$E2E_ROOT/tests/forms/grid_faulty_main.sav" "$E2E_DIR/PX.SAV"
printf '#!/bin/bash\nulimit -f 1\nexec %q "$@"\n' "$E2E_BXQ" > "$E2E_DIR/limited-bxq"
chmod +x "$E2E_DIR/limited-bxq"
E2E_BXQ="$E2E_DIR/limited-bxq" start_bxq PXCNFG=NOBEEP
e2e_check_to_review_menu
e2e_keys c
e2e_wait_for "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO"
e2e_keys -l MSGS.TXT
e2e_wait_for MSGS.TXT
e2e_keys Enter
e2e_wait_for "DEVICE/FILE MSGS.TXT IS NOT READY."
e2e_screen | grep -qF "ERROR CODE IS  61 :         DISK FULL" || e2e_fail "the file-size limit is not a full disk"
e2e_give_up_write
e2e_assert_ended_well "ulimit -f"
e2e_stop
[ "$(stat -c %s "$E2E_DIR/MSGS.TXT")" = 1024 ] || e2e_fail "the copy did not reach the limit"

# bxq-check: the listing on standard output reaches the limit; status 2, not SIGXFSZ.
status=0
(cd "$E2E_DIR" && ulimit -f 1 && exec "$check" PX.SAV > check.out 2> check.err) || status=$?
[ "$status" = 2 ] || e2e_fail "bxq-check under ulimit -f ended with $status, not 2"

# The device timeout under a German locale, made for this run: 0.5 seconds, not the default
# 30, before a printer that takes nothing shows DEVICE TIMEOUT.
locales="$E2E_DIR/locales"
mkdir "$locales"
localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" 2>/dev/null || [ -d "$locales/de_DE.UTF-8" ] ||
  e2e_fail "cannot make the de_DE.UTF-8 locale"
[ "$(LOCPATH=$locales LC_ALL=de_DE.UTF-8 locale -k decimal_point)" = 'decimal_point=","' ] ||
  e2e_fail "the made locale has no decimal comma"
mkfifo "$E2E_DIR/printer.fifo"
e2e_hold_full_fifo printer.fifo
start_bxq LOCPATH="$locales" LC_ALL=de_DE.UTF-8 PXCNFG=PRINT:LPT1,NOBEEP "BXQ_LPT1=$E2E_DIR/printer.fifo" \
  BXQ_DEVICE_TIMEOUT=0.5
e2e_keys a
e2e_wait_for "press any key"
e2e_keys Space
e2e_wait_for "DEVICE/FILE LPT1 IS NOT READY."
e2e_screen | grep -qF "ERROR CODE IS  24 :        DEVICE TIMEOUT" || e2e_fail "not a device timeout"
kill "$holder"
e2e_keys Escape
e2e_assert_restored "de_DE.UTF-8"
e2e_stop

echo "print commands: ok"
