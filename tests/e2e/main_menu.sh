#!/usr/bin/env bash
# The real program in a terminal: the main menu appears as drawn, Esc ends it, and the
# terminal is sane afterwards.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start sh -c "'$E2E_BXQ'; stty -a > stty.txt; echo done > ended.txt"
e2e_wait_for "PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM"
screen=$(e2e_screen)
[ "$(sed -n 1p <<<"$screen")" = "╔$(printf '═%.0s' $(seq 78))╗" ] || e2e_fail "row 1 of the frame"
grep -qF "║░░░ < BXQ FORM PACKAGE > ░░░" <<<"$screen" || e2e_fail "title row"
e2e_keys Escape
for i in $(seq 1 100); do [ -f "$E2E_DIR/ended.txt" ] && break; sleep 0.05; done
[ -f "$E2E_DIR/ended.txt" ] || e2e_fail "Esc did not end the program"
grep -qE '(^| )icanon( |$)' "$E2E_DIR/stty.txt" || e2e_fail "terminal left without icanon"
grep -qE '(^| )echo( |$)' "$E2E_DIR/stty.txt" || e2e_fail "terminal left without echo"
echo "main menu: ok"
