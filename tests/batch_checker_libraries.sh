#!/usr/bin/env bash
# bxq-check needs none of the shared libraries of the terminal, the print system and the PDF
# pages; bxq, which needs each of them, shows that the look finds them where they are.
# Usage: batch_checker_libraries.sh BXQ_CHECK BXQ
set -euo pipefail
checker=$1
bxq=$2
pattern='^lib(ncursesw|tinfo|cups|z)[-.]'
libraries=4

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }

failed=0
found=$(needed "$bxq" | grep -cE "$pattern" || true)
if [ "$found" -ne "$libraries" ]; then
  echo "FAIL: $bxq needs $found of the $libraries libraries, not all:" $(needed "$bxq") >&2
  failed=1
fi
if needed "$checker" | grep -E "$pattern" >&2; then
  echo "FAIL: $checker needs the libraries above" >&2
  failed=1
fi
[ "$failed" -eq 0 ] && echo "bxq-check needs:" $(needed "$checker")
exit "$failed"
