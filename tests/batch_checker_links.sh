#!/usr/bin/env bash
# bxq-check reads forms and reports on them, nothing else: it holds no symbol that starts a
# process, sets up a serial line, opens an output device, prints, draws a page or drives a
# terminal, neither of its own nor of a library (it is linked whole), and needs no shared
# library. bxq, which does all of these, shows that each look finds them where they are.
# Usage: batch_checker_links.sh BXQ_CHECK BXQ
set -euo pipefail
checker=$1
bxq=$2

# What each concern's symbols are called, demangled: a pattern on the name alone.
concerns=(
  "starts a process|^(posix_spawnp?|fork|vfork|execve|execvp|system|popen)$|^start_child\\("
  "sets up a serial line|^(cfmakeraw|cfsetospeed|cfsetispeed)$|^set_serial_line\\("
  "opens an output device|^(DeviceOutputs|PathOutput|DescriptorOutput|FileOutput|DeviceNodeOutput|SerialLineOutput|PrintCommandOutput|PrintQueueOutput)::|^resolve_output_target\\("
  "prints|^(cups|ipp|http)[A-Z]|^open_print_queue|^PrintJobRecord::"
  "draws a page|^(deflate|deflateInit_|compress2)$|^draw_pdf\\(|^lay_out_page\\(|^PageModel::|^PdfDocument::"
  "drives a terminal|^(initscr|newterm|endwin|doupdate|setupterm|tputs|tigetstr)$|^TerminalPlatform::"
)

# Every symbol a program defines or needs, demangled, one name a line.
names() { nm -C "$1" | sed -E 's/^[0-9a-f ]{16} . //; s/^ +U //; s/@.*//' | sort -u; }

failed=0
in_bxq=$(names "$bxq")
in_checker=$(names "$checker")
for concern in "${concerns[@]}"; do
  what=${concern%%|*}
  pattern=${concern#*|}
  if ! grep -qE "$pattern" <<<"$in_bxq"; then
    echo "FAIL: nothing that $what found in $bxq, so the look finds nothing" >&2
    failed=1
  fi
  if held=$(grep -E "$pattern" <<<"$in_checker"); then
    echo "FAIL: $checker holds what $what:" >&2
    head -10 <<<"$held" >&2
    failed=1
  fi
done
needed=$(readelf -d "$checker" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if [ -n "$needed" ]; then
  echo "FAIL: $checker needs shared libraries:" $needed >&2
  failed=1
fi
[ "$failed" -eq 0 ] && echo "bxq-check holds nothing that ${#concerns[@]} concerns call, and needs no shared library"
exit "$failed"
