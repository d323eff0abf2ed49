#!/usr/bin/env bash
# Starts Orvantel on a virtual 1024 x 768 screen and saves a picture of its window.
# Usage: scripts/screenshot.sh OUTPUT.png [PROGRAM]
#   PROGRAM defaults to build/release/bin/orvantel. It runs from a copy in a temporary folder, so it
#   starts without a settings file (the first-start look) and leaves none behind.
# Needs xvfb-run, xdotool and ImageMagick's import (scripts/install-deps.sh test installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

[[ $# -ge 1 ]] || {
    echo "usage: $0 OUTPUT.png [PROGRAM]" >&2
    exit 2
}
output=$(realpath -m "$1")
program=$(realpath "${2:-build/release/bin/orvantel}")

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/orvantel"

# Inside the virtual display: start the program, wait for its window, let it paint, photograph it.
xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$folder/orvantel" "$output" <<'INNER'
set -euo pipefail
"$1" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvantel$' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
kill -TERM "$pid"
wait "$pid"
INNER
echo "Saved $output"
