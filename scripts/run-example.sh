#!/usr/bin/env bash
# Builds bxq and starts it on a copy of the bundled sample form in a scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bxq-example.XXXXXX")
cp examples/PX.SAV "$scratch/PX.SAV"
echo "bxq runs in $scratch" >&2
cd "$scratch"
exec "$OLDPWD/build/bxq"
