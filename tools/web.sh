#!/usr/bin/env bash
# The game as a web page, for a phone's browser (WebAssembly with emscripten).
#   tools/web.sh [build]          install what is missing, build the page into build-web/
#   tools/web.sh serve [--lan] [--port N]
#                                 serve build-web/ on 127.0.0.1 (with --lan on every interface,
#                                 so a phone on the same network can open it); builds first
#   tools/web.sh test             the browser test: headless Chromium plays the page
#   tools/web.sh deps             only the libraries' prefix (cached under ~/.cache/conveyor-web)
# JOBS=N limits the game's build (default: every core); WEB_DEPS_JOBS=N the libraries' build.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"  # see tools/build.sh
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # Debian's emscripten finds its JS tools there
web_build="${WEB_BUILD:-build-web}"

install_missing() {
  tools/install-deps.sh --web
  if [ ! -d tests/e2e/web/node_modules/puppeteer-core ]; then
    echo "web: installing the browser test's node packages"
    (cd tests/e2e/web && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# The desktop build makes the conveyor objects' templates that the page preloads.
generated_assets() {
  local build="${BUILD:-build}"
  if [ ! -f "$build/build.ninja" ]; then
    local launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  fi
  cmake --build "$build" --target game_objects -j "${JOBS:-$(nproc)}"
}

build() {
  install_missing
  local prefix
  prefix="$(tools/web/deps.sh | tail -1)"
  generated_assets
  local launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  emcmake cmake -S . -B "$web_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCONVEYOR_WEB_PREFIX="$prefix" \
    -DCONVEYOR_BUILD_TESTS=OFF -DCONVEYOR_BUILD_BENCH=OFF -DCONVEYOR_WERROR=OFF "${launcher[@]}" >/dev/null
  cmake --build "$web_build" --target conveyor-game -j "${JOBS:-$(nproc)}"
  echo "web: the page is $web_build/index.html ($(du -k "$web_build/index.wasm" | cut -f1) KiB of wasm," \
       "$(du -k "$web_build/index.data" | cut -f1) KiB of assets)"
}

command="${1:-build}"
[ $# -gt 0 ] && shift
case "$command" in
  build) build ;;
  deps) install_missing; tools/web/deps.sh ;;
  serve)
    build
    exec node tools/web/serve.js --root "$web_build" "$@"
    ;;
  test)
    install_missing
    exec node tests/e2e/web/play_test.mjs --page "$web_build" "$@"
    ;;
  *) echo "usage: tools/web.sh [build | serve [--lan] [--port N] | test | deps]" >&2; exit 2 ;;
esac
