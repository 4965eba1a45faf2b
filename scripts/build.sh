#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build). Extra arguments go to CMake's configure step.
# BUILD_TARGETS, when set, names the targets to build (separated by spaces); otherwise everything is built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
# The compiler cache keys on paths below the checkout relative to it, so every checkout built under one
# home (ccache keeps its cache in ~/.cache/ccache unless CCACHE_DIR names another folder) shares one
# cache; debug information then names the checkout that first compiled a file.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
if [ -n "${BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086  # the names are words on purpose
  cmake --build "$build" --parallel "$(nproc)" --target ${BUILD_TARGETS}
else
  cmake --build "$build" --parallel "$(nproc)"
fi
