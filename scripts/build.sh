#!/usr/bin/env bash
# Configures and builds everything into ./build (or $BUILD_DIR) with $JOBS jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" "$@"
