#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build). Extra arguments go to CMake's configure step.
# BUILD_TARGETS, when set, names the targets to build (separated by spaces); otherwise everything is built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
if [ -n "${BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086  # the names are words on purpose
  cmake --build "$build" --parallel "$(nproc)" --target ${BUILD_TARGETS}
else
  cmake --build "$build" --parallel "$(nproc)"
fi
