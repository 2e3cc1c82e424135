#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build, build-san/ (or $SAN_BUILD: clang, address and
# undefined-behaviour sanitizers, cmake/Sanitize.cmake), and runs each for SECONDS (default 60),
# all at once. The seeds in fuzz/corpus/ stay untouched; each target grows its own corpus in
# build-san/corpus/<target>/, and crash inputs land in build-san/artifacts/. Exit status is
# non-zero when any target found a fault. The same build folder holds the tests under the
# sanitizers (`cmake --build build-san`, then `BUILD=build-san TEST_ONLY=1 tools/test.sh`).
#   tools/fuzz.sh [SECONDS]
#   JOBS=4 tools/fuzz.sh         # parallel compile jobs (default: every core, nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"  # see tools/build.sh
seconds="${1:-60}"
build="${SAN_BUILD:-build-san}"

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# -O1 with line tables only: the sanitizers' reports keep their file and line, the whole build costs
# 15 % less compile time than -O2 -g, and the tests under it run as fast (bench/README.md).
opt="-O1 -gline-tables-only -DNDEBUG"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONVEYOR_WERROR=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$opt" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$opt" \
  -DCONVEYOR_SANITIZE=ON -DCONVEYOR_BUILD_FUZZ=ON -DCONVEYOR_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
targets=(fuzz_json_decode:json fuzz_decompress_gzip:gzip fuzz_bucket_load:bucket)
names=()
for entry in "${targets[@]}"; do names+=("${entry%%:*}"); done
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${names[@]}"

mkdir -p "$build/artifacts"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=()
for entry in "${targets[@]}"; do
  name="${entry%%:*}"
  seeds="fuzz/corpus/${entry##*:}"
  mkdir -p "$build/corpus/$name"
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1 \
    "$build/corpus/$name" "$seeds" >"$build/$name.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]}: no fault ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/${names[$i]}.log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz: ${names[$i]}: FAULT, see $build/${names[$i]}.log and $build/artifacts/" >&2
    status=1
  fi
done
exit $status
