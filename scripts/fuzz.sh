#!/usr/bin/env bash
# Builds the libFuzzer harnesses (Clang, AddressSanitizer, UndefinedBehaviorSanitizer) and fuzzes each
# for the given number of seconds, starting from a copy of its seeds in a scratch folder: the seeds in
# tests/fuzz/seeds/ stay as they are. Installs missing system packages first.
#
# Usage: scripts/fuzz.sh [--parallel] [seconds] [harness...]
#   seconds     per harness, default 60
#   harness     settings, text (default: both)
#   --parallel  run the harnesses at the same time, one process each, instead of one after the other
# Environment:
#   FUZZ_BUILD_DIR  build folder (default build/fuzz)
#   FUZZ_WORK_DIR   scratch folder, kept (default a new one in /dev/shm, else in $TMPDIR or /tmp, removed
#                   at the end unless a harness failed or FUZZ_KEEP=1)
# Prints per harness the executions, the crashes found (0 expected), the corpus and coverage reached and
# the harness's exit status; exits nonzero when any harness found a crash or failed.
set -euo pipefail
cd "$(dirname "$0")/.."

parallel=0
if [[ "${1:-}" == "--parallel" ]]; then
    parallel=1
    shift
fi
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [--parallel] [seconds] [settings|text ...]" >&2
    exit 2
fi
shift || true
harnesses=("$@")
[[ ${#harnesses[@]} -gt 0 ]] || harnesses=(settings text)

# The longest input each harness is given: a settings file of a few dozen lines; texts as long as any
# the program holds in a control.
declare -A max_len=([settings]=4096 [text]=1024)
for harness in "${harnesses[@]}"; do
    if [[ -z "${max_len[$harness]:-}" ]]; then
        echo "unknown harness: $harness (settings or text)" >&2
        exit 2
    fi
done

scripts/install-deps.sh test

build_dir=${FUZZ_BUILD_DIR:-build/fuzz}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANTEL_WITH_QT=OFF -DORVANTEL_BUILD_BENCH=OFF -DORVANTEL_WERROR=ON -DORVANTEL_FUZZ=ON >/dev/null
targets=()
for harness in "${harnesses[@]}"; do
    targets+=("fuzz_$harness")
done
cmake --build "$build_dir" --target "${targets[@]}"
build_dir=$(cd "$build_dir" && pwd)

# The settings harness writes a file for every input: a memory filesystem keeps that cheap.
created=1
if [[ -n "${FUZZ_WORK_DIR:-}" ]]; then
    work=$FUZZ_WORK_DIR
    created=0
    mkdir -p "$work"
elif [[ -d /dev/shm && -w /dev/shm ]]; then
    work=$(mktemp -d /dev/shm/orvantel-fuzz.XXXXXX)
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/orvantel-fuzz.XXXXXX")
fi
work=$(cd "$work" && pwd)
echo "Scratch folder: $work"

# Runs one harness in $work/<harness>/: corpus/ starts as a copy of the seeds, the log is fuzz.log and
# crashing inputs are kept as crash-*, leak-*, timeout-* or oom-*.
fuzz_one() {
    local harness=$1 folder=$work/$1
    mkdir -p "$folder/corpus" "$folder/tmp"
    cp tests/fuzz/seeds/"$harness"/* "$folder/corpus/"
    local status=0
    TMPDIR=$folder/tmp "$build_dir/tests/fuzz/fuzz_$harness" "$folder/corpus" \
        -max_total_time="$seconds" -max_len="${max_len[$harness]}" -timeout=30 \
        -dict="tests/fuzz/$harness.dict" -artifact_prefix="$folder/" -print_final_stats=1 \
        >"$folder/fuzz.log" 2>&1 || status=$?
    echo "$status" >"$folder/status"
}

if [[ $parallel -eq 1 ]]; then
    pids=()
    for harness in "${harnesses[@]}"; do
        fuzz_one "$harness" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid"
    done
else
    for harness in "${harnesses[@]}"; do
        fuzz_one "$harness"
    done
fi

failed=0
for harness in "${harnesses[@]}"; do
    folder=$work/$harness
    status=$(cat "$folder/status")
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$folder/fuzz.log" | tail -n 1)
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$folder/fuzz.log" | tail -n 1 || true)
    crashes=$(find "$folder" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
        -o -name 'oom-*' \) | wc -l)
    seeds=$(find "tests/fuzz/seeds/$harness" -type f | wc -l)
    corpus=$(find "$folder/corpus" -type f | wc -l)
    echo "fuzz_$harness: ${executions:-?} executions in $seconds s, $crashes crashes," \
        "corpus $seeds -> $corpus inputs, ${coverage:-no coverage line}, exit status $status"
    if [[ "$status" -ne 0 || "$crashes" -ne 0 ]]; then
        failed=1
        echo "  log: $folder/fuzz.log"
        grep -m 1 -A 3 -E 'Broken property|ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error' \
            "$folder/fuzz.log" | sed 's/^/  /' || true
    fi
done

if [[ $failed -eq 0 && $created -eq 1 && "${FUZZ_KEEP:-0}" != 1 ]]; then
    rm -rf "$work"
else
    echo "Kept: $work"
fi
exit $failed
