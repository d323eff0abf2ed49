#!/usr/bin/env bash
# Builds and runs the window benchmarks on a virtual screen and prints their tables:
#   display_timing_bench  numbers on screen against the display time (idle, one core busy, coarse timers)
#   trial_clocks_bench    the countdown from Start to the numbers and the 26-second time limit
#   startup_bench         first frame, peak memory and idle CPU against a bare Qt window
# Usage: scripts/bench.sh [--quick] [BUILD_DIR]
#   BUILD_DIR defaults to build/bench (configured with `cmake --preset bench` if it is not yet).
#   --quick plays a few trials of each for a check that everything runs; its figures mean little.
# The full run takes about 25 minutes. Take figures on an idle machine: the load is printed first.
# Needs xvfb-run (scripts/install-deps.sh test installs it).
set -euo pipefail
cd "$(dirname "$0")/.."

quick=no
if [[ "${1:-}" == "--quick" ]]; then
    quick=yes
    shift
fi
build=${1:-build/bench}

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake --preset bench -B "$build"
fi
cmake --build "$build" --target display_timing_bench trial_clocks_bench startup_bench -j2 >/dev/null

if [[ $quick == yes ]]; then
    display_args=(--trials 2)
    clocks_args=(--trials 2 --processes 2)
    startup_args=(--runs 3 --idle-seconds 2)
else
    display_args=()
    clocks_args=()
    startup_args=()
fi

# Qt wants a private runtime folder; a fresh one keeps its warning out of the tables.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

echo "date: $(date -u '+%Y-%m-%d %H:%M:%S UTC')"
echo "machine: $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

run() {
    local name=$1
    shift
    echo "== $name"
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bench/$name/${name}_bench" "$@"
    echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
}

run display_timing "${display_args[@]}"
run trial_clocks "${clocks_args[@]}"
run startup "${startup_args[@]}"
