#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game (arguments go to the game).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
exec "${BUILD:-build}/app/conveyor-game" "$@"
