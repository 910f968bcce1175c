#!/usr/bin/env bash
# CPU time of the window player on the main menu at rest, beside a bare SDL loop drawing one
# window-sized picture 60 times a second (bare_loop.cpp), both under one Xvfb server with Mesa's
# GL, in turns so that a busy machine slows each alike. Each figure is CPU seconds per second
# over SECONDS seconds, the median of RUNS runs; `--against PLAYER` measures another build's
# player in the same turns (e.g. main's, for the figures before a change).
#
#   bench/idle/run.sh [BUILD_DIR] [--against PLAYER] [--runs RUNS] [--seconds SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/default"
against=""
runs=5
seconds=10
while [[ $# -gt 0 ]]; do
    case "$1" in
        --against) against="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        *) build="$1"; shift ;;
    esac
done
player="$build/desktop/quillora"
[[ -x "$player" ]] || { echo "no player at $player: build first" >&2; exit 1; }
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" ${against:+--against "$against"} \
        --runs "$runs" --seconds "$seconds"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
c++ -O2 -std=c++20 "$here/bare_loop.cpp" -o "$work/bare_loop" $(sdl2-config --cflags --libs)
export SDL_AUDIODRIVER=dummy
export XDG_CACHE_HOME="$work/cache"
tick=$(getconf CLK_TCK)

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts a program, waits until its log holds READY (empty: a second), then measures its CPU
# for the given seconds and stops it; prints CPU seconds per second.
cpu_rate() {
    local ready="$1"
    shift
    local log="$work/log"
    "$@" 2>"$log" >/dev/null &
    local pid=$!
    if [[ -n "$ready" ]]; then
        for _ in $(seq 1 600); do
            if grep -q "$ready" "$log"; then break; fi
            sleep 0.05
        done
    fi
    sleep 2
    local t0 t1
    t0=$(cpu_ticks "$pid")
    sleep "$seconds"
    t1=$(cpu_ticks "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v d=$((t1 - t0)) -v tick="$tick" -v s="$seconds" 'BEGIN {printf "%.3f\n", d / tick / s}'
}

# The main menu is showing once the loading screen's frame times are written.
menu="frame time on Loading_Screen"
play() { echo "$1" --verbose --mute --window 576x768 --data-dir "$work/data"; }
# The player keeps the drawings it makes (engine/sdl picture_cache.h) and fills that cache behind
# its first frames: one untimed start of each player fills it, so that no timed run makes them.
for program in "$player" $against; do
    $(play "$program") >/dev/null 2>&1 &
    sleep 20
    kill $! 2>/dev/null || true
    wait $! 2>/dev/null || true
done
bare=() ours=() theirs=()
for _ in $(seq 1 "$runs"); do
    bare+=("$(cpu_rate "" "$work/bare_loop")")
    ours+=("$(cpu_rate "$menu" $(play "$player"))")
    if [[ -n "$against" ]]; then
        theirs+=("$(cpu_rate "$menu" $(play "$against"))")
    fi
done
b=$(printf '%s\n' "${bare[@]}" | median)
o=$(printf '%s\n' "${ours[@]}" | median)
echo "bare loop:          $b CPU-s/s (${bare[*]})"
echo "player, main menu:  $o CPU-s/s (${ours[*]}), $(awk -v o="$o" -v b="$b" 'BEGIN {printf "%.2f", o / b}')x the bare loop"
if [[ -n "$against" ]]; then
    t=$(printf '%s\n' "${theirs[@]}" | median)
    echo "against, main menu: $t CPU-s/s (${theirs[*]}), $(awk -v t="$t" -v b="$b" 'BEGIN {printf "%.2f", t / b}')x the bare loop"
fi
