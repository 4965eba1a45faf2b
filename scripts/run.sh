#!/usr/bin/env bash
# Installs what is missing, builds the program, puts the empty databases and the shipped symbol bitmaps into the
# default database and bitmap folders when they are not there yet, and starts the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
# Only what the program needs at run time: the program, the shipped databases with the symbol bitmaps,
# and the help pages beside it. The test command builds the tests and benchmarks.
BUILD_TARGETS="Quellix quellix_databases quellix_help" "$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
data_home="${XDG_DATA_HOME:-$HOME/.local/share}/Vesk"
mkdir -p "$data_home/Database" "$data_home/Bitmaps"
for f in "$build"/data/*.mdb; do
  [ -e "$f" ] || continue
  [ -e "$data_home/Database/$(basename "$f")" ] || cp "$f" "$data_home/Database/"
done
for f in "$build"/data/Bitmaps/*.bmp; do
  [ -e "$f" ] || continue
  [ -e "$data_home/Bitmaps/$(basename "$f")" ] || cp "$f" "$data_home/Bitmaps/"
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$build/app/Quellix" "$@"
fi
exec "$build/app/Quellix" "$@"
