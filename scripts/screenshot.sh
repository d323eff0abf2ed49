#!/usr/bin/env bash
# Starts Orvantel on a virtual 1024 x 768 screen and saves a picture of its window.
# Usage: scripts/screenshot.sh [--playing] OUTPUT.png [PROGRAM]
#   --playing  presses Start with seven numbers shown for three seconds and takes the picture while
#              they are on the board; without it the picture shows the window as a first start opens it.
#   PROGRAM defaults to build/release/bin/orvantel. It runs from a copy in a temporary folder, so it
#   starts without the settings file beside the real program and leaves none behind.
# Needs xvfb-run, xdotool and ImageMagick's import (scripts/install-deps.sh test installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

playing=no
if [[ "${1:-}" == "--playing" ]]; then
    playing=yes
    shift
fi
[[ $# -ge 1 ]] || {
    echo "usage: $0 [--playing] OUTPUT.png [PROGRAM]" >&2
    exit 2
}
output=$(realpath -m "$1")
program=$(realpath "${2:-build/release/bin/orvantel}")

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/orvantel"
if [[ $playing == yes ]]; then
    printf 'cmbMax=7\r\ncmbLookTime=3.0\r\n' >"$folder/Tesravini.ini"
fi

# Inside the virtual display: start the program, wait for its window, let it paint, photograph it.
xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$folder/orvantel" "$output" "$playing" <<'INNER'
set -euo pipefail
"$1" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvantel$' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
if [[ $3 == yes ]]; then
    # Start sits at 648, 8 (75 x 25) in the 527-pixel-high client area below the menu bar. The
    # countdown takes 2.2 seconds; the numbers then stay for three.
    menu=$((HEIGHT - 527))
    xdotool mousemove --window "$window" 685 $((menu + 20)) click 1
    sleep 3.5
fi
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
kill -TERM "$pid"
wait "$pid"
INNER
echo "Saved $output"
