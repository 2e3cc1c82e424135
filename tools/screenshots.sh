#!/usr/bin/env bash
# Remakes the screenshots of docs/screenshots/ from a build (default build/, or $BUILD):
# autoplay headless (offscreen rendering), the offline-earnings pop-up, and the real window under
# a virtual display (xvfb-run, from tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
game="${BUILD:-build}/app/conveyor-game"
out=docs/screenshots
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# The line in full swing: both forms on the belt, cubes in the air and in the pipe, the HUD; later,
# with larger objects, their shadows and the cubes' on the belts.
cat > "$tmp/play.txt" <<'SCRIPT'
at 20 screenshot docs/screenshots/start.png
at 75 screenshot docs/screenshots/play.png
at 150 screenshot docs/screenshots/shadows.png
SCRIPT
"$game" --headless --autoplay --seed 3 --seconds 151 --data-dir "$tmp/play" --script "$tmp/play.txt"

# An hour away: the pop-up that pays what the idle upgrade earned.
cat > "$tmp/away.txt" <<'SCRIPT'
at 2 pause
at 2 clock +3600
at 3 resume
at 3.6 screenshot docs/screenshots/popup.png
SCRIPT
"$game" --headless --seconds 4 --data-dir "$tmp/away" --script "$tmp/away.txt"

# The largest balance: idle earnings past the 64-bit range pay the largest balance there is, so
# the pop-up and then the HUD show $9,223,372,036,854,775,807 (abbreviated where it cannot fit).
cp -r assets "$tmp/assets"
sed -i '/"benefit"/,/}/ s/"startingValue": [0-9.]*/"startingValue": 3e38/' "$tmp/assets/Data/Upgrades/Offline.json"
cat > "$tmp/max.txt" <<'SCRIPT'
at 2 pause
at 2 clock +3600
at 3 resume
at 3.6 screenshot docs/screenshots/popup_max.png
at 4 press CollectButton
at 5 down 360 900
at 5.3 up
at 10 screenshot docs/screenshots/hud_max.png
SCRIPT
CONVEYOR_ASSETS="$tmp/assets" "$game" --headless --seconds 11 --data-dir "$tmp/max" --script "$tmp/max.txt"

# The feel of play, from a scripted newcomer: the first-run hint, a burst of hits with their values
# and sparks (SIZE bought at 13 s, FIRE RATE at 46 s), a golden object under its "x2", the full
# bar's "ROCKET READY" and the rocket's blast.
cat > "$tmp/feel.txt" <<'SCRIPT'
at 1 screenshot docs/screenshots/hint.png
at 2 down 360 640
at 2.5 move 250 640
at 13 press UpgradeButton_SIZE
at 20 move 200 660
at 26 screenshot docs/screenshots/hits.png
at 33 screenshot docs/screenshots/golden.png
at 46 press UpgradeButton_FIRE_RATIO
at 56 move 290 660
at 66 screenshot docs/screenshots/rocket_ready.png
at 67 press RocketButton
at 67.7 screenshot docs/screenshots/rocket.png
SCRIPT
"$game" --headless --seed 3 --seconds 68 --data-dir "$tmp/feel" --script "$tmp/feel.txt"

# A window wider than tall: the camera backs away until the whole line shows between the bars.
"$game" --headless --autoplay --seed 3 --seconds 40 --width 1280 --height 720 --data-dir "$tmp/wide" \
  --screenshot "$out/wide.png"

# A phone with a notch and a home bar (88 and 68 pixels): the HUD inside the safe area, the bars'
# colour under the notch and over the home bar.
"$game" --headless --autoplay --seed 3 --seconds 20 --insets 88,68 --data-dir "$tmp/notch" \
  --screenshot "$out/safe_area.png"

# The real window under a virtual display, with the same built-in player.
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 720x1280x24" "$game" --autoplay --seed 3 --seconds 30 --data-dir "$tmp/window" \
    --screenshot "$out/window.png"
else
  echo "screenshots: xvfb-run is missing (tools/install-deps.sh installs it); no window screenshot" >&2
fi
echo "screenshots: written to $out/"
