#!/usr/bin/env bash
# bxq-print holds nothing of the terminal side: it needs none of the terminal's shared
# libraries, and defines none of the functions of the terminal library. bxq, which holds
# both, shows that each look finds them where they are.
# Usage: bxq_print_libraries.sh BXQ_PRINT BXQ TERMINAL_LIBRARY
set -euo pipefail
printer=$1
bxq=$2
terminal=$3
pattern='^lib(ncursesw|tinfo)[-.]'

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
# The functions a program or a library defines, demangled, one a line.
functions() { nm -C --defined-only "$1" | awk '$2 == "T" { sub(/^[^ ]+ [^ ]+ /, ""); print }' | sort -u; }

failed=0
if ! needed "$bxq" | grep -qE "$pattern"; then
  echo "FAIL: $bxq needs no terminal library, so the look finds nothing:" $(needed "$bxq") >&2
  failed=1
fi
if needed "$printer" | grep -E "$pattern" >&2; then
  echo "FAIL: $printer needs the terminal libraries above" >&2
  failed=1
fi
in_bxq=$(comm -12 <(functions "$terminal") <(functions "$bxq") | wc -l)
if [ "$in_bxq" -eq 0 ]; then
  echo "FAIL: no function of $terminal found in $bxq" >&2
  failed=1
fi
held=$(comm -12 <(functions "$terminal") <(functions "$printer"))
if [ -n "$held" ]; then
  echo "FAIL: $printer holds the terminal side:" >&2
  echo "$held" | head -20 >&2
  failed=1
fi
[ "$failed" -eq 0 ] && echo "bxq-print needs:" $(needed "$printer") "($in_bxq functions of the terminal side in bxq, none in bxq-print)"
exit "$failed"
