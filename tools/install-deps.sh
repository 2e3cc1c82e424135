#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Does nothing when all are present.
#   tools/install-deps.sh          the desktop build and its tests
#   tools/install-deps.sh --web    also the browser build and its test: emscripten, Chromium, node
#                                  and npm, and apt's source packages (the page's libraries are
#                                  built from them); tools/web.sh runs this step
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libbullet-dev libopenal-dev libepoxy-dev libegl-dev libgles-dev
  libgl1-mesa-dri libegl1 libegl-mesa0 libglx-mesa0 libsqlite3-dev zlib1g-dev nlohmann-json3-dev libcli11-dev libstb-dev
  libglm-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth xdotool sqlite3
  fonts-wqy-zenhei fonts-nanum ccache
)
web=0
case "${1:-}" in
  "") ;;
  --web) web=1 ;;
  *) echo "install-deps: unknown argument '$1' (usage: tools/install-deps.sh [--web])" >&2; exit 2 ;;
esac
if [ $web -eq 1 ]; then
  packages+=(emscripten chromium dpkg-dev nodejs)
  # A node from elsewhere (such as NodeSource's) brings its own npm, which Debian's would replace.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
# The page's libraries come from Debian's source packages: apt needs a deb-src line.
need_sources=0
if [ $web -eq 1 ] && [ -z "$(apt-cache showsrc libsdl2 2>/dev/null | head -1)" ]; then need_sources=1; fi
[ ${#missing[@]} -eq 0 ] && [ $need_sources -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "install-deps: run as root, or install sudo, to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
if [ $need_sources -eq 1 ]; then
  # The Debian mirror apt already uses, from its active source files only (the old sources.list
  # may be missing; files apt ignores, such as *.disabled, are not read).
  files=()
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  uri="$( { [ ${#files[@]} -eq 0 ] || grep -hoE '^(URIs:|deb) +https?://[^ ]+' "${files[@]}" || true; } |
         awk '$2 ~ /debian/ && $2 !~ /security/ {print $2; exit}')"
  uri="${uri:-http://deb.debian.org/debian}"
  echo "install-deps: adding Debian's source packages from $uri to apt"
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" | $sudo tee /etc/apt/sources.list.d/conveyor-web-src.sources >/dev/null
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
