#!/usr/bin/env bash
# Installs what is missing, then configures and builds in build/ (or $BUILD): every target, or only
# the targets named as arguments (tools/play.sh builds just the game).
#   tools/build.sh [TARGET...]
#   JOBS=4 tools/build.sh        # parallel compile jobs (default: every core, nproc)
#   BUILD_TYPE=Release           # CMake build type (default RelWithDebInfo)
# Warnings are errors here (-DCONVEYOR_WERROR=ON); compiles go through ccache when it is installed
# (CCACHE_DISABLE=1 for a cold build).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build="${BUILD:-build}"
launcher=()
# Paths under the clone are hashed relative to it, so another clone (CI's) reuses the same entries.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DCONVEYOR_WERROR=ON \
  "${launcher[@]}" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$build" -j "${JOBS:-$(nproc)}" "${targets[@]}"
