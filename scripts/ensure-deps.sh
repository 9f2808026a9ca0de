#!/usr/bin/env bash
# Installs the Debian packages that a command of ours needs, or names the line to run.
#   scripts/ensure-deps.sh run       what building and running bxq, bxq-check and bxq-print need
#   scripts/ensure-deps.sh package   that, and what making the Debian package needs
#   scripts/ensure-deps.sh test      all of that, and what the tests need (the default)
#   scripts/ensure-deps.sh --list LIST      prints the packages of LIST, one a line
#   scripts/ensure-deps.sh --dry-run LIST   prints those of them not installed; installs nothing
set -euo pipefail

# Building and running. Installed without the packages they only recommend.
run_packages=(
  cmake g++ make      # the build
  libc6-dev           # the C library that bxq-check is linked with whole (libc.a)
  libncurses-dev      # the terminal, through ncursesw
  libcups2-dev        # the print system's interface, for print queues
  zlib1g-dev          # the PDF pages' compressed streams
  fonts-dejavu-core   # the pages' font
)
# Making the Debian package (cpack -G DEB), beside the run list.
package_packages=(
  dpkg-dev            # dpkg-shlibdeps names the package's run-time dependencies
)
# Only the tests, beside the lists above.
test_packages=(
  libgtest-dev libbenchmark-dev    # the unit tests and the benchmark
  clang libclang-rt-14-dev         # the checked builds and the fuzz targets
  tmux python3 procps              # the terminal tests
  zsh                              # a command shell for key D whose EXIT the tests check, beside bash and dash
  ncurses-term                     # the descriptions of terminals whose keys a test reads (putty, st)
  cups cups-client cups-bsd        # the print system a test drives with a daemon of its own
  cups-ipp-utils dbus-daemon       # a driverless printer (ippeveprinter, ipptool) and the bus it needs
  poppler-utils                    # the PDFs of print queues read back and rendered
  qpdf                             # the PDFs' structure checked
  locales                          # the locale sources a test makes a decimal-comma locale from
  man-db bsdextrautils             # the manual pages as man shows them (man, col)
  lintian                          # the package test
)

usage() {
  echo "usage: scripts/ensure-deps.sh [--list | --dry-run] [run | package | test]" >&2
  exit 2
}

mode=install
case "${1:-}" in
  --list | --dry-run) mode=${1#--}; shift ;;
  -h | --help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
[ $# -le 1 ] || usage
packages=("${run_packages[@]}")
case "${1:-test}" in
  run) ;;
  package) packages+=("${package_packages[@]}") ;;
  test) packages+=("${package_packages[@]}" "${test_packages[@]}") ;;
  *) usage ;;
esac
if [ "$mode" = list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

# A package counts as there only when it is installed: one removed with its configuration
# files left is not.
missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] || missing+=("$p")
done
if [ "$mode" = dry-run ]; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  exit 0
fi
[ ${#missing[@]} -eq 0 ] && exit 0

# The run and package lists need nothing that their packages only recommend; the tests keep
# the recommendations they have always been run with.
options=(-y -qq)
[ "${1:-test}" = test ] || options+=(--no-install-recommends)
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing ${missing[*]}" >&2
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install "${options[@]}" "${missing[@]}"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  echo "Installing ${missing[*]}" >&2
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install "${options[@]}" "${missing[@]}"
else
  line=(sudo apt-get install -y "${options[@]:2}" "${missing[@]}")
  echo "missing packages; run: ${line[*]}" >&2
  exit 1
fi
