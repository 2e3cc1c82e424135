#!/usr/bin/env bash
# Remakes the balance figures of docs/balance.md: thirty game minutes of autoplay from fresh data
# folders with seeds 1, 2 and 3 (run side by side), then the minute table of seed 1 and the
# pacing targets of all three (written into docs/balance.md between their markers) and the plot
# of seed 1 (docs/balance.png); seed 1's report is kept as docs/balance_report.json.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
seconds="${SECONDS_PLAYED:-1800}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for seed in 1 2 3; do
  "$build/app/conveyor-game" --headless --autoplay --seed "$seed" --seconds "$seconds" --data-dir "$tmp/data$seed" \
    --report "$tmp/report$seed.json" &
done
wait
"$build/tools/balance_plot" "$tmp/report1.json" docs/balance.png > "$tmp/table.md"
"$build/tools/balance_plot" --targets 1="$tmp/report1.json" 2="$tmp/report2.json" 3="$tmp/report3.json" \
  > "$tmp/targets.md"
# Each block between "<!-- NAME: ... -->" and "<!-- end of NAME -->" is replaced.
awk -v table="$tmp/table.md" -v targets="$tmp/targets.md" '
  /^<!-- end of table -->/ || /^<!-- end of targets -->/ { skipping = 0 }
  !skipping { print }
  /^<!-- table:/ { while ((getline line < table) > 0) print line; skipping = 1 }
  /^<!-- targets:/ { while ((getline line < targets) > 0) print line; skipping = 1 }
' docs/balance.md > "$tmp/balance.md"
cp "$tmp/balance.md" docs/balance.md
cp "$tmp/report1.json" docs/balance_report.json
echo "balance: docs/balance.md (tables), docs/balance.png, docs/balance_report.json"
