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

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; return; fi
  command -v sudo >/dev/null 2>&1 || { echo "web: run as root, or install sudo, to run: $*" >&2; exit 1; }
  sudo "$@"
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

install_missing() {
  tools/install-deps.sh
  local missing=()
  for p in emscripten chromium dpkg-dev nodejs; do installed "$p" || missing+=("$p"); done
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  # The libraries are built from Debian's source packages: apt needs a deb-src line.
  local need_sources=0
  if [ -z "$(apt-cache showsrc libsdl2 2>/dev/null | head -1)" ]; then need_sources=1; fi
  if [ ${#missing[@]} -gt 0 ] || [ $need_sources -eq 1 ]; then
    if [ $need_sources -eq 1 ]; then
      echo "web: adding Debian's source packages to apt"
      local uri
      # The Debian mirror apt already uses, from its active source files only (the old
      # sources.list may be missing; files apt ignores, such as *.disabled, are not read).
      local files=()
      for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && files+=("$f")
      done
      uri="$( { [ ${#files[@]} -eq 0 ] || grep -hoE '^(URIs:|deb) +https?://[^ ]+' "${files[@]}" || true; } |
             awk '$2 ~ /debian/ && $2 !~ /security/ {print $2; exit}')"
      uri="${uri:-http://deb.debian.org/debian}"
      printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uri" | as_root tee /etc/apt/sources.list.d/conveyor-web-src.sources >/dev/null
    fi
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    if [ ${#missing[@]} -gt 0 ]; then
      echo "web: installing ${missing[*]}"
      as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
  fi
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
