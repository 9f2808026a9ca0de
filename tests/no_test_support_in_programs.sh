#!/usr/bin/env bash
# No program, and no library of a program, holds code of the test support (the scripted
# platform, the print system of the tests, saved forms, ...): none of the functions that the
# test support library defines is defined there. The unit tests must hold them, so that a look
# that found nothing anywhere would fail too.
# Usage: no_test_support_in_programs.sh TEST_SUPPORT_LIBRARY UNIT_TESTS PROGRAM_OR_LIBRARY...
set -euo pipefail
support=$1
unit_tests=$2
shift 2

# The functions a program or a library defines, demangled, one a line.
functions() { nm -C --defined-only "$1" | awk '$2 == "T" { sub(/^[^ ]+ [^ ]+ /, ""); print }' | sort -u; }

failed=0
in_unit_tests=$(comm -12 <(functions "$support") <(functions "$unit_tests") | grep -c '^ScriptedPlatform::' || true)
if [ "$in_unit_tests" -eq 0 ]; then
  echo "FAIL: no function of the scripted platform found in $unit_tests" >&2
  failed=1
fi
for file in "$@"; do
  held=$(comm -12 <(functions "$support") <(functions "$file"))
  if [ -n "$held" ]; then
    echo "FAIL: $file holds test support:" >&2
    echo "$held" | head -20 >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "no test support in $# programs and libraries ($in_unit_tests functions of the scripted platform in the unit tests)"
exit "$failed"
