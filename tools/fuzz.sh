#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz (clang, address and undefined-behaviour sanitizers)
# and runs each for SECONDS (default 60), all at once. The seeds in fuzz/corpus/ stay untouched;
# each target grows its own corpus in build-fuzz/corpus/<target>/, and crash inputs land in
# build-fuzz/artifacts/. Exit status is non-zero when any target found a fault.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCONVEYOR_BUILD_FUZZ=ON -DCONVEYOR_BUILD_TESTS=OFF -DCONVEYOR_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" >/dev/null
targets=(fuzz_json_decode:json fuzz_decompress_gzip:gzip fuzz_bucket_load:bucket)
names=()
for entry in "${targets[@]}"; do names+=("${entry%%:*}"); done
cmake --build "$build" -j "${JOBS:-8}" --target "${names[@]}"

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
