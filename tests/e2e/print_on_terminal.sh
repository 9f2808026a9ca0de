#!/usr/bin/env bash
# bxq-print on a terminal: a PDF is not written to one, and the terminal is left as it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

print="$(dirname "$E2E_BXQ")/bxq-print"
printf 'A LINE\r\n' > "$E2E_DIR/job.prn"

e2e_start sh -c "sleep 0.3; '$print' -o - job.prn; echo \"status \$?\"; sleep 30"
e2e_wait_for "status 1" || e2e_fail "bxq-print -o - on a terminal did not end with status 1"
e2e_screen | grep -qF "bxq-print: a PDF is not written to a terminal" ||
  e2e_fail "the refusal was not said: $(e2e_screen)"
! e2e_screen | grep -qF "PDF-" || e2e_fail "the PDF reached the terminal"
[ "$(e2e_pane alternate_on)" = 0 ] || e2e_fail "the terminal was left on another screen"
e2e_stop

# Through a pipe it is written.
"$print" -o - "$E2E_DIR/job.prn" | cat > "$E2E_DIR/piped.pdf" || e2e_fail "bxq-print failed on a pipe"
[ "$(head -c 5 "$E2E_DIR/piped.pdf")" = '%PDF-' ] || e2e_fail "no PDF through a pipe"
echo "print on a terminal: ok"
