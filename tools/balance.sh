#!/usr/bin/env bash
# Remakes the balance figures of docs/balance.md: ten game minutes of autoplay from a fresh data
# folder, then the minute table (written into docs/balance.md between its table markers) and the
# plot (docs/balance.png); the report they come from is kept as docs/balance_report.json.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$build/app/conveyor-game" --headless --autoplay --seed "${SEED:-1}" --seconds 600 --data-dir "$tmp" \
  --report "$tmp/report.json"
"$build/tools/balance_plot" "$tmp/report.json" docs/balance.png > "$tmp/table.md"
awk -v table="$tmp/table.md" '
  /^<!-- end of table -->/ { skipping = 0 }
  !skipping { print }
  /^<!-- table:/ { while ((getline line < table) > 0) print line; skipping = 1 }
' docs/balance.md > "$tmp/balance.md"
cp "$tmp/balance.md" docs/balance.md
cp "$tmp/report.json" docs/balance_report.json
echo "balance: docs/balance.md (table), docs/balance.png, docs/balance_report.json"
