#!/usr/bin/env bash
# The Debian package as a user gets it: made by `cpack -G DEB` in a build folder, read with
# dpkg-deb, unpacked into a scratch root and run from there, and passed by lintian.
#   tests/debian_package.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tests/debian_package.sh BUILD}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bxq-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# lintian and the unpacked programs read no settings of the user's: the home is a scratch one.
export HOME="$scratch/home"
mkdir "$HOME"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -f "$build"/bxq_*.deb
(cd "$build" && cpack -G DEB) >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$build"/bxq_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}

# The control fields: the project's version, and the libraries as dpkg-shlibdeps names them.
version=$(sed -n 's/^project(bxq VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb -f "$deb" Package)" = bxq ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6 libtinfo6 libcups2 zlib1g; do
  grep -Eq "(^|, )$library \(>= [0-9]" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -Eq "(^|, )fonts-dejavu-core(,|$)" <<<"$depends" || fail "Depends lacks the pages' font: $depends"
grep -Eq '^[^<>]+ <[^@ ]+@[^@ ]+\.[a-z]+>$' <<<"$(dpkg-deb -f "$deb" Maintainer)" || fail "maintainer"

# The contents are what cmake --install puts under the prefix, no more and no less; each
# program is stripped and has its manual page.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort >"$scratch/packaged"
cmake --install "$build" --prefix "$scratch/installed" >/dev/null
(cd "$scratch/installed" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$scratch/listed"
diff "$scratch/listed" "$scratch/packaged" >&2 || fail "the package holds other files than cmake --install installs"
for file in bin/bxq bin/bxq-check bin/bxq-print share/man/man1/bxq.1.gz share/man/man1/bxq-check.1.gz \
  share/man/man1/bxq-print.1.gz share/doc/bxq/copyright share/doc/bxq/changelog.gz; do
  grep -qx "$file" "$scratch/packaged" || fail "the package lacks $file"
done
dpkg-deb -x "$deb" "$scratch/root"
for program in "$scratch"/installed/bin/* "$scratch"/root/usr/bin/*; do
  ! readelf -S --wide "$program" | grep -Eq '\.symtab|\.debug_' || fail "${program#"$scratch"/} is not stripped"
done
for program in "$scratch"/root/usr/bin/*; do
  name=$(basename "$program")
  [ -f "$scratch/root/usr/share/man/man1/$name.1.gz" ] || fail "$name has no manual page"
  gzip -t "$scratch/root/usr/share/man/man1/$name.1.gz"
  [ -z "$(MANWIDTH=80 man -l "$scratch/root/usr/share/man/man1/$name.1.gz" 2>&1 >/dev/null)" ] ||
    fail "the manual page of $name does not render cleanly"
done

# The programs run from the scratch root, on the system's libraries.
[ "$("$scratch/root/usr/bin/bxq-check" --version)" = "bxq-check $version" ] || fail "bxq-check --version"
[ "$("$scratch/root/usr/bin/bxq" --version)" = "bxq $version" ] || fail "bxq --version"
[ "$("$scratch/root/usr/bin/bxq-print" --version)" = "bxq-print $version" ] || fail "bxq-print --version"
"$scratch/root/usr/bin/bxq-check" --today 12-22-2026 examples/PX.SAV >/dev/null || fail "bxq-check on the sample form"

# lintian: no error and no warning. A warning to be kept goes into an overrides file of the
# package, with its reason.
if ! lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
  grep -v 'running with root privileges' "$scratch/lintian.log" >&2
  fail "lintian reports an error or a warning"
fi
# The programs are built with the hardening of a Debian package: lintian names none of its
# tags even among the informational and pedantic ones (fortified functions, bind now, PIE...).
lintian --fail-on none -I --pedantic "$deb" >"$scratch/lintian-all.log" 2>&1 || { cat "$scratch/lintian-all.log" >&2; fail "lintian failed"; }
if grep -E '^[A-Z]: bxq: hardening-' "$scratch/lintian-all.log" >&2; then
  fail "lintian finds programs built without the hardening flags (cmake -DBXQ_DPKG_BUILDFLAGS=ON)"
fi
echo "debian package: OK ($(basename "$deb"), $(du -k "$deb" | cut -f1) KB)"
