#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, zlib, SQLite, Bullet, freetype, SDL2_ttf) with
# emscripten from Debian's source packages into a prefix kept outside the clone, keyed by the
# versions, and prints the prefix's path on its last line. A prefix already built is reused.
#   tools/web/deps.sh            build when missing, print the prefix
#   WEB_DEPS_JOBS=N              parallel jobs (default: $JOBS, else every core)
set -euo pipefail
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# The versions Debian 12 ships; apt-get source fetches exactly these.
SOURCES=(
  "libsdl2=2.26.5+dfsg-1"
  "zlib=1:1.2.13.dfsg-1"
  "sqlite3=3.40.1-2+deb12u2"
  "bullet=3.24+dfsg-2"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2-ttf=2.20.1+dfsg-2"
)
# Raise when the recipe below changes in a way that changes the libraries.
RECIPE=1
CFLAGS_DEPS=(-O2)

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/conveyor-web"
emcc_version="$(emcc -dumpversion 2>/dev/null || echo none)"
key="$(printf '%s\n' "emcc=$emcc_version" "recipe=$RECIPE" "${SOURCES[@]}" | sha256sum | cut -c1-12)"
prefix="$cache_root/prefix-$key"
jobs="${WEB_DEPS_JOBS:-${JOBS:-$(nproc)}}"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "web deps: $*" >&2; }
# Waits for every background job of the calling shell and fails when any failed.
wait_all() { local pid rc=0; for pid in $(jobs -p); do wait "$pid" || rc=1; done; return $rc; }
work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cd "$work"
start=$SECONDS

log "fetching Debian sources into $work"
apt-get source -qq "${SOURCES[@]}" >sources.log 2>&1 || { cat sources.log >&2; exit 1; }
src() { find . -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# zlib: its C files compiled directly (its CMake file wants a resource file the source lacks).
log "zlib"
(
  cd "$(src zlib)"
  mkdir -p obj
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
           inftrees trees uncompr zutil; do
    emcc "${CFLAGS_DEPS[@]}" -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$f.c" -o "obj/$f.o" &
  done
  wait_all
  emar rcs "$prefix/lib/libz.a" obj/*.o
  cp zlib.h zconf.h "$prefix/include/"
)

# SQLite: the amalgamation made by its own build (needs tclsh), then compiled once.
log "sqlite"
(
  cd "$(src sqlite3)"
  mkdir -p bld && cd bld
  ../configure --quiet >configure.log 2>&1
  make -s sqlite3.c sqlite3.h >make.log 2>&1
  emcc "${CFLAGS_DEPS[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c sqlite3.c -o sqlite3.o
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h "$prefix/include/"
) &
sqlite_pid=$!

# Bullet: its three libraries through their single-file forms.
log "bullet"
(
  cd "$(src bullet)/src"
  for lib in LinearMath BulletCollision BulletDynamics; do
    em++ "${CFLAGS_DEPS[@]}" -I. -c "bt${lib}All.cpp" -o "$work/$lib.o" &
  done
  wait_all
  for lib in LinearMath BulletCollision BulletDynamics; do
    emar rcs "$prefix/lib/lib$lib.a" "$work/$lib.o"
  done
  mkdir -p "$prefix/include/bullet"
  find . -name "*.h" -exec cp --parents {} "$prefix/include/bullet" \;
) &
bullet_pid=$!

# SDL2 through its CMake build (its configure step alone takes minutes).
log "SDL2"
(
  s="$(src libsdl2)"
  emcmake cmake -S "$s" -B sdl2-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    >sdl2-configure.log 2>&1 || { tail -40 sdl2-configure.log >&2; exit 1; }
  cmake --build sdl2-build -j "$jobs" >sdl2-build.log 2>&1 || { tail -40 sdl2-build.log >&2; exit 1; }
  cmake --install sdl2-build >sdl2-install.log 2>&1
) &
sdl_pid=$!

# freetype against the zlib above, without the optional libraries.
log "freetype"
(
  s="$(src freetype)"
  emcmake cmake -S "$s" -B freetype-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    >freetype-configure.log 2>&1 || { tail -40 freetype-configure.log >&2; exit 1; }
  cmake --build freetype-build -j "$jobs" >freetype-build.log 2>&1 || { tail -40 freetype-build.log >&2; exit 1; }
  cmake --install freetype-build >freetype-install.log 2>&1
) &
freetype_pid=$!

wait "$freetype_pid"
wait "$sdl_pid"

# SDL2_ttf is one C file over freetype and SDL2.
log "SDL2_ttf"
(
  cd "$(src libsdl2-ttf)"
  emcc "${CFLAGS_DEPS[@]}" -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -c SDL_ttf.c -o SDL_ttf.o
  emar rcs "$prefix/lib/libSDL2_ttf.a" SDL_ttf.o
  cp SDL_ttf.h "$prefix/include/SDL2/"
)
wait "$sqlite_pid"
wait "$bullet_pid"

printf '%s\n' "emcc=$emcc_version" "recipe=$RECIPE" "${SOURCES[@]}" >"$prefix/versions.txt"
touch "$prefix/.complete"
cd "$cache_root" && rm -rf "$work"
log "built in $((SECONDS - start)) s: $prefix"
echo "$prefix"
