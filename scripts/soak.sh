#!/usr/bin/env bash
# Real-time soak of the program: a whole 600-second game and beyond on a virtual X display, with random
# clicks on the panels, Start, the four check boxes and the combo boxes' lists, message boxes answered
# as they open; then the window is closed through its menu (File, Exit) and the run is judged.
# Usage: scripts/soak.sh [SECONDS] [PROGRAM]
#   SECONDS of clicking, 660 by default (the game ends after 600). PROGRAM defaults to
#   build/release/bin/orvantel; it runs from a copy (with its help/ folder) in a temporary folder, so it
#   starts without a settings file and leaves none beside the real program.
#   SOAK_OUT names the folder for the results (default: a new folder under /tmp, printed at the end):
#   rss.csv (a sample every 10 s: seconds, VmRSS and VmHWM in KiB, clicks, boxes answered, load),
#   program.log (what the program printed), close.log (how the close went) and Tesravini.ini (the
#   settings it wrote).
#   SOAK_SEED fixes the random clicks.
# Passes (exit 0) when the program was alive throughout, closed within 30 s with exit code 0, wrote
# its settings file (8 lines of key=value ended by CR LF, 110 bytes or more), and its resident memory
# grew by less than 2 MiB from the sample at 60 s (after the first trials have warmed up the caches of
# fonts and boxes) to the highest sample after it. The growth from the very first sample is printed too. Not part of the test suite: it takes
# as long as it is told to.
# Needs xvfb-run and xdotool (scripts/install-deps.sh test installs them).
set -euo pipefail

if [[ "${SOAK_UNDER_XVFB:-}" != 1 ]]; then
    cd "$(dirname "$0")/.."
    seconds=${1:-660}
    program=$(realpath "${2:-build/release/bin/orvantel}")
    out=${SOAK_OUT:-$(mktemp -d /tmp/orvantel-soak-XXXXXX)}
    mkdir -p "$out"
    out=$(realpath "$out")
    folder=$(mktemp -d)
    trap 'rm -rf "$folder"' EXIT
    cp "$program" "$folder/orvantel"
    if [[ -d "$(dirname "$program")/help" ]]; then
        cp -r "$(dirname "$program")/help" "$folder/help"
    fi
    status=0
    SOAK_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" \
        "$(realpath "$0")" "$seconds" "$folder/orvantel" "$out" || status=$?
    echo "Results in $out"
    exit "$status"
fi

# ---- Inside the virtual display
seconds=$1
program=$2
out=$3
folder=$(dirname "$program")
RANDOM=${SOAK_SEED:-$$}
csv=$out/rss.csv

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }
status_kib() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }

"$program" >"$out/program.log" 2>&1 &
pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Orvantel$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 527)) # the client area is 527 pixels high, below the menu bar
sleep 2

lefts=(8 144 280 424 568)
widths=(137 137 145 145 145)
tops=(8 96 184 272 360)
checks=(256 328 448 576) # chkStart1, chkAfterimage, chkNoMiss, chkSound: the box sits at their left
combos=(64:49 176:57)    # cmbMax, cmbLookTime: left and width, 24 pixels high at the top

click() { timeout 5 xdotool mousemove --window "$main" "$1" "$2" click 1 >/dev/null 2>&1 || true; }
pick() { echo $((RANDOM % $1)); }

click_panel() {
    local panel=$((RANDOM % 25)) column row
    column=$((panel % 5))
    row=$((panel / 5))
    click $((lefts[column] + 5 + $(pick $((widths[column] - 10))))) \
        $((menu + 32 + tops[row] + 5 + $(pick 79)))
}
click_start() { click $((648 + 5 + $(pick 65))) $((menu + 8 + 5 + $(pick 15))); }
click_check() { click $((checks[$(pick 4)] + 7)) $((menu + 13 + 8)); }
# Opens a combo box's list with its arrow and clicks where the list hangs below it: an item is chosen,
# or the list closes.
choose_from_list() {
    local combo=${combos[$(pick 2)]} left width
    left=${combo%%:*}
    width=${combo##*:}
    click $((left + width - 8)) $((menu + 20))
    sleep 0.3
    click $((left + 5 + $(pick $((width - 10))))) $((menu + 34 + $(pick 150)))
}

# Message boxes (the end of the game, or a stray exception box) are answered with Return, newest first.
answer_boxes() {
    local answered=0 window
    for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tac); do
        if [[ $window != "$main" && "$(xdotool getwindowname "$window" 2>/dev/null)" == Orvantel ]]; then
            timeout 5 xdotool windowfocus --sync "$window" key Return >/dev/null 2>&1 || true
            answered=$((answered + 1))
        fi
    done
    echo "$answered"
}

echo "seconds,vmrss_kib,vmhwm_kib,clicks,boxes_answered,load1" >"$csv"
start=$(now)
clicks=0
boxes=0
died=no
next_sample=0
while :; do
    t=$(elapsed "$start")
    if ! kill -0 "$pid" 2>/dev/null; then
        died=yes
        break
    fi
    if awk -v t="$t" -v n="$next_sample" 'BEGIN { exit !(t >= n) }'; then
        echo "$t,$(status_kib "$pid" VmRSS),$(status_kib "$pid" VmHWM),$clicks,$boxes,$(cut -d' ' -f1 /proc/loadavg)" >>"$csv"
        next_sample=$((next_sample + 10))
    fi
    awk -v t="$t" -v s="$seconds" 'BEGIN { exit !(t >= s) }' && break
    boxes=$((boxes + $(answer_boxes)))
    choice=$(pick 100)
    if ((choice < 80)); then
        click_panel
    elif ((choice < 88)); then
        click_start
    elif ((choice < 94)); then
        click_check
    else
        choose_from_list
    fi
    clicks=$((clicks + 1))
    sleep "$(printf '0.%02d' $((2 + $(pick 18))))"
done
clicking=$(elapsed "$start")

# The close, as a player would: answer the boxes until none has come for 30 s (after the game's end a
# pending restart or the limit clock's time-out, at most 26 s away, opens one more), then File, Exit
# from the keyboard; a box that comes in between blocks the menu, so the close is tried three times.
close_way="menu"
exit_status="-"
close_log=$out/close.log
: >"$close_log"
if [[ $died == no ]]; then
    quiet_since=$(now)
    waited=$(now)
    while awk -v a="$quiet_since" -v b="$(now)" 'BEGIN { exit !(b - a < 30) }' &&
        awk -v a="$waited" -v b="$(now)" 'BEGIN { exit !(b - a < 120) }'; do
        answered=$(answer_boxes)
        if ((answered > 0)); then
            boxes=$((boxes + answered))
            quiet_since=$(now)
            echo "$(elapsed "$start") s: answered $answered box(es) before the close" >>"$close_log"
        fi
        sleep 0.5
    done
    for attempt in 1 2 3; do
        answered=$(answer_boxes)
        boxes=$((boxes + answered))
        echo "$(elapsed "$start") s: close attempt $attempt (answered $answered box(es) first)" >>"$close_log"
        timeout 5 xdotool windowfocus --sync "$main" key alt+f >/dev/null 2>&1 || true
        sleep 0.5
        timeout 5 xdotool key e >/dev/null 2>&1 || true
        for _ in $(seq 1 10); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.5
        done
        kill -0 "$pid" 2>/dev/null || break
        for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            echo "  still open: $window '$(xdotool getwindowname "$window" 2>/dev/null)'" >>"$close_log"
        done
        timeout 5 xdotool key Escape >/dev/null 2>&1 || true
    done
    if kill -0 "$pid" 2>/dev/null; then
        close_way="SIGTERM (three tries of the menu did not close it)"
        kill -TERM "$pid"
        for _ in $(seq 1 60); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.5
        done
    elif ((attempt > 1)); then
        close_way="menu, at attempt $attempt"
    fi
    if kill -0 "$pid" 2>/dev/null; then
        close_way="hung: killed"
        kill -KILL "$pid"
    fi
fi
wait "$pid" && exit_status=0 || exit_status=$?
cp "$folder/Tesravini.ini" "$out/Tesravini.ini" 2>/dev/null || true

settings=$folder/Tesravini.ini
bytes=$(stat -c %s "$settings" 2>/dev/null || echo 0)
lines=$(grep -c $'\r$' "$settings" 2>/dev/null || true)
keys=$(cut -d= -f1 "$settings" 2>/dev/null | tr '\n' ' ' || true)
written=no
if [[ $bytes -ge 110 && $lines == 8 && "$(tail -c 2 "$settings" | od -An -tx1 | tr -d ' ')" == 0d0a &&
    "$keys" == "This_Top This_Left cmbMax cmbLookTime chkStart1 chkAfterimage chkNoMiss chkSound " ]]; then
    written=yes
fi

read -r first_rss peak_rss last_hwm at60 peak60 < <(awk -F, 'NR > 1 {
        if (first == "") first = $2
        if ($2 > peak) peak = $2
        hwm = $3
        if ($1 >= 60 && at60 == "") at60 = $2
        if ($1 >= 60 && $2 > peak60) peak60 = $2
    } END { print first, peak, hwm, (at60 == "" ? 0 : at60), (peak60 == "" ? 0 : peak60) }' "$csv")
growth=$((peak_rss - first_rss))
growth60=$((peak60 - at60))

echo "Soak of $program"
echo "  clicking: $clicking s, $clicks clicks, $boxes message boxes answered; seed ${SOAK_SEED:-$$}"
echo "  load (1 min) at the samples: $(awk -F, 'NR > 1 { printf "%s ", $6 }' "$csv")"
echo "  resident memory: first sample $first_rss KiB, highest sample $peak_rss KiB, growth $growth KiB;" \
    "from 60 s on: $at60 -> $peak60 KiB, growth $growth60 KiB; VmHWM at the end $last_hwm KiB"
echo "  program died during the clicking: $died; close: $close_way; exit status: $exit_status"
echo "  settings file: $bytes bytes, $lines CR LF lines, written as expected: $written"

verdict=0
[[ $died == no && $close_way == menu* && $exit_status == 0 && $written == yes ]] || verdict=1
((growth60 < 2048)) || verdict=1
echo "  verdict: $([[ $verdict == 0 ]] && echo passed || echo FAILED)"
exit "$verdict"
