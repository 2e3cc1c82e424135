#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything in build/ (or $BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build="${BUILD:-build}"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build "$build" -j "${JOBS:-$(nproc)}"
