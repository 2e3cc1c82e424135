#!/usr/bin/env bash
# Installs what is missing, builds the game and its generated assets only (no tests, no
# benchmarks), and runs it in a window; arguments go to the game.
#   tools/play.sh --seed 7
#   JOBS=4 tools/play.sh         # parallel compile jobs (default: every core, nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh conveyor-game
exec "${BUILD:-build}/app/conveyor-game" "$@"
