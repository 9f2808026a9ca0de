# Options of the address, leak and undefined-behaviour checkers for the checked builds.
# Source it. Every report is fatal; only the memory that ncurses keeps is let pass.
BXQ_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:detect_invalid_pointer_pairs=1${BXQ_ASAN_EXTRA:+:$BXQ_ASAN_EXTRA}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${BXQ_UBSAN_EXTRA:+:$BXQ_UBSAN_EXTRA}"
export LSAN_OPTIONS="suppressions=$BXQ_ROOT/tests/lsan.supp:print_suppressions=0"
