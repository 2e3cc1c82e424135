#!/usr/bin/env bash
# Remakes the balance figures of docs/balance.md: ten game minutes of autoplay from a fresh data
# folder, then the minute table (docs/balance_table.md) and the plot (docs/balance.png).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$build/app/conveyor-game" --headless --autoplay --seed "${SEED:-1}" --seconds 600 --data-dir "$tmp" \
  --report "$tmp/report.json"
"$build/tools/balance_plot" "$tmp/report.json" docs/balance.png > docs/balance_table.md
cp "$tmp/report.json" docs/balance_report.json
echo "balance: docs/balance_table.md, docs/balance.png, docs/balance_report.json"
