#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything in build/ (or $BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build="${BUILD:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "${JOBS:-$(nproc)}"
