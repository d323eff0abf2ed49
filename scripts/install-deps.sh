#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Orvantel needs, only those missing.
# Usage: scripts/install-deps.sh run|test    (safe to run again: it does nothing when all are there)
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-qpa-plugins libqt6svg6
    fonts-ipafont-gothic
    libpulse-dev libcanberra-dev libcanberra-pulse sound-theme-freedesktop
)
test_packages=(
    "${run_packages[@]}"
    libgtest-dev libgmock-dev
    xvfb xauth xdotool x11-utils imagemagick libxcb1-dev
    chromium desktop-file-utils
    clang libclang-rt-14-dev
    clang-format python3 locales
)

case "${1:-}" in
run) wanted=("${run_packages[@]}") ;;
test) wanted=("${test_packages[@]}") ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
