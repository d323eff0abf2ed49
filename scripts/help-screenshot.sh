#!/usr/bin/env bash
# Takes screenshots of the help page in headless Chromium: at the program window's size (730 x 527) and
# at a phone's width (390 x 844), plus the whole page at both widths.
# Usage: scripts/help-screenshot.sh [output folder]    (default: build/help-screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
page="$PWD/help/index.htm"
out="${1:-build/help-screenshots}"
mkdir -p "$out"
out=$(cd "$out" && pwd)
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

shoot() { # name width height
    chromium --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update \
        --disable-sync --no-first-run --hide-scrollbars --user-data-dir="$profile" \
        --window-size="$2,$3" --screenshot="$out/$1.png" "$page" 2>/dev/null
    [[ -s "$out/$1.png" ]] || { echo "no screenshot taken: $out/$1.png" >&2; exit 1; }
    echo "$out/$1.png"
}

shoot window 730 527
shoot phone 390 844
shoot window-full 730 6000
shoot phone-full 390 12000
