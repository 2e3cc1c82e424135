#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
ctest --test-dir "${BUILD:-build}" --output-on-failure -j "${JOBS:-$(nproc)}"
