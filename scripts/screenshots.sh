#!/usr/bin/env bash
# Screenshots of the main window's pages for the README: starts the installed sentinox.exe in
# a throwaway prefix on a private Xvfb, clicks every tab with the mouse (X input, as a person
# does) and saves docs/screenshots/<page>.png, cut to the window, once the page has come to the
# screen and stays put.
#
#   scripts/screenshots.sh            # the build in build/x86_64 (SENTINOX_BUILD picks another)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export SENTINOX_BUILD=${SENTINOX_BUILD:-$root/build/x86_64}
unset DISPLAY   # always a private display: nothing else on the picture
# shellcheck source=../tests/system/lib.sh
source "$root/tests/system/lib.sh"
sx_init screenshots
sx_install
out="$root/docs/screenshots"
mkdir -p "$out"

W="Sentinox Control Center"
sx_start_for_pictures

read -r left top width height _ _ < <(drv rect -w "$W")
window="$left,$top,$width,$height"
settle=$(sx_round_trip_command "$W")
keep() {  # FILE: ImageMagick's smallest lossless form (a colour map, as these pictures allow), no dates
  convert "$out/$1.png" -strip -define png:exclude-chunks=date,time "$out/$1.png"
  echo "screenshots: $out/$1.png"
}

python3 "$root/tests/system/frames.py" grab --rect "$window" --out "$out/home.png"
keep home
while IFS='|' read -r tab file; do
  read -r l t w h < <(drv tab-rect -w "$W" --name Engine --tab "$tab")
  read -r rx ry < <(sx_x_middle -w "$W" --name header)
  python3 "$root/tests/system/frames.py" step --rect "$window" --out "$out" --name "$file" --tolerance 40 \
    --settle "$settle" -- xdotool mousemove --sync $((l + w / 2)) $((t + h / 2)) click 1 mousemove --sync "$rx" "$ry" >/dev/null
  keep "$file"
done <<'EOF2'
Settings|settings
Scanning|scanning
Trashcan|trashcan
Help|help
Update|update
Processes|processes
About|about
Tools|tools
Black && White Lists|lists
EOF2
sx_pass
