#!/usr/bin/env bash
# bxq, bxq-print and bxq-check on a terminal: a setting, a file name or an argument that holds
# control sequences is quoted with them escaped, and none of them acts on the terminal.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

bin=$(dirname "$E2E_BXQ")
printf 'A LINE\r\n' > "$E2E_DIR/job.prn"
# The alternate screen and the keypad mode, a window title and a bell.
sequence=$'\e[?1049h\e=\e]2;owned\a'
shown='\x1b[?1049h\x1b=\x1b]2;owned\x07'
{
  printf '#!/bin/sh\n'
  printf "BXQ_PAGE_LEFT='%s' '%s'\n" "$sequence" "$E2E_BXQ"
  printf "BXQ_DEVICE_TIMEOUT='%s' '%s' job.prn\n" "$sequence" "$bin/bxq-print"
  printf "'%s' 'gone%s.sav'\n" "$E2E_ROOT/build/bxq-check" "$sequence"
  printf "'%s' --format '%s' x.sav\n" "$E2E_ROOT/build/bxq-check" "$sequence"
  printf 'echo all-said\nsleep 30\n'
} > "$E2E_DIR/run.sh"

e2e_start sh -c "sleep 0.3; sh run.sh"
title=$(e2e_pane pane_title)
e2e_wait_for all-said || e2e_fail "the programs did not end"
joined() { e2e_tmux capture-pane -p -J -t "$E2E_SESSION"; }  # lines that wrapped, whole
for line in "bxq: BXQ_PAGE_LEFT=$shown: must be a number of inches" \
            "bxq-print: BXQ_DEVICE_TIMEOUT=$shown: must be a number of seconds" \
            "bxq-check: gone$shown.sav: No such file or directory" \
            "bxq-check: unknown format '$shown'"; do
  joined | grep -qF -- "$line" || e2e_fail "not said escaped: $line"$'\n'"$(joined)"
done
[ "$(e2e_pane alternate_on)" = 0 ] || e2e_fail "a quoted value switched to the alternate screen"
[ "$(e2e_pane keypad_flag)" = 0 ] || e2e_fail "a quoted value switched the keypad mode"
[ "$(e2e_pane pane_title)" = "$title" ] || e2e_fail "a quoted value retitled the window"
e2e_stop
echo "settings on a terminal: ok"
