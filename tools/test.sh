#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Prints the output of each failing test in
# full, then one line per test program (tests passed, seconds), and ctest's summary line last. The
# whole ctest log stays in $BUILD/Testing/ctest.log.
#   JOBS=4 tools/test.sh         # parallel compile and test jobs (default: every core, nproc)
#   BUILD=build-x tools/test.sh  # another build folder (default build/)
#   TEST_ONLY=1 tools/test.sh    # no install or build step: run the tests of an existing build
# Further arguments go to ctest (tools/test.sh -R Upgrade). Exit status is ctest's.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${TEST_ONLY:-}" ]; then tools/build.sh; fi
build="${BUILD:-build}"
mkdir -p "$build/Testing"
log="$build/Testing/ctest.log"
list="$build/Testing/ctest-list.log"
status=0
ctest --test-dir "$build" --output-on-failure -j "${JOBS:-$(nproc)}" "$@" >"$log" 2>&1 || status=$?
ctest --test-dir "$build" -N -V "$@" >"$list" 2>&1 || true
awk '
  # First file, the test list: which program runs each test number.
  FNR == NR {
    if (match($0, /^[0-9]+: Test command: /)) {
      n = substr($0, 1, index($0, ":") - 1)
      cmd = substr($0, RLENGTH + 1); sub(/ .*/, "", cmd); gsub(/"/, "", cmd); sub(/.*\//, "", cmd)
      program[n] = cmd
    }
    next
  }
  # Second file, the run: status lines, the output of failures, the summary.
  /^ *Start +[0-9]+: / { next }
  /^Test project / { next }
  /^Internal ctest changing/ { next }
  match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) {
    head = substr($0, 1, RLENGTH); sub(/.*#/, "", head); sub(/:.*/, "", head)
    p = (head in program) ? program[head] : "(unknown program)"
    if (!(p in seen)) { seen[p] = 1; order[++programs] = p }
    if ($0 ~ / Passed /) {
      passed[p]++; secs = $0; sub(/ sec.*/, "", secs); sub(/.* /, "", secs); seconds[p] += secs
      inFailure = 0
    } else if ($0 ~ /\*\*\*Skipped /) {
      skipped[p]++; inFailure = 0; print
    } else {
      failed[p]++; inFailure = 1; print; 
    }
    next
  }
  /^[0-9]+% tests passed/ { summary = $0; trailer = 1; next }
  trailer { next }
  inFailure || NF > 0 { print }
  END {
    for (i = 1; i <= programs; ++i) {
      p = order[i]
      if (failed[p]) printf "%s: %d passed, %d FAILED\n", p, passed[p], failed[p]
      else if (skipped[p]) printf "%s: %d passed, %d skipped (%.1f s)\n", p, passed[p], skipped[p], seconds[p]
      else printf "%s: %d passed (%.1f s)\n", p, passed[p], seconds[p]
    }
    if (summary != "") print summary
    else print "0 passed, 1 failed (ctest did not finish; see " LOG ")"
  }
' LOG="$log" "$list" "$log"
exit $status
