#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, or names the line to run.
set -euo pipefail
# cups, cups-client and cups-bsd: the print system a test drives with a daemon of its own;
# locales: the locale sources a test makes a decimal-comma locale from;
# ncurses-term (only the tests): the descriptions of terminals whose keys a test reads (putty, st).
packages=(cmake g++ make libncurses-dev libgtest-dev libbenchmark-dev tmux clang libclang-rt-14-dev python3
  cups cups-client cups-bsd locales ncurses-term)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "missing packages; run: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
