#!/usr/bin/env bash
# The window player's first frame beside a bare SDL window (create, clear, present), and the
# time of a replay with one shot line. Each program reports its first frame in ms after the
# start of main; the figures are the median of ten starts, all under one Xvfb server.
#
#   bench/first_frame/run.sh [BUILD_DIR]      (default build/default; needs xvfb-run)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/default}"
player="$build/desktop/quillora"
starts=10
[[ -x "$player" ]] || { echo "no player at $player: build first" >&2; exit 1; }
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
c++ -O2 -std=c++20 "$here/bare_window.cpp" -o "$work/bare_window" $(sdl2-config --cflags --libs)
export SDL_AUDIODRIVER=dummy

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Starts a program, waits for its first-frame line, stops it; prints the ms it reported.
first_frame() {
    local log="$work/log"
    "$@" 2>"$log" >/dev/null &
    local pid=$!
    for _ in $(seq 1 200); do
        if grep -q "first frame drawn" "$log"; then break; fi
        sleep 0.02
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sed -n 's/.*first frame drawn \([0-9]*\) ms after start.*/\1/p' "$log" | head -1
}

bare=() player_ms=() replay_ms=()
for _ in $(seq 1 $starts); do
    bare+=("$(first_frame "$work/bare_window")")
    player_ms+=("$(first_frame "$player" --verbose --mute --window 576x768 --data-dir "$work/data")")
done
printf 'shot first\n' >"$work/one_shot.replay"
for _ in $(seq 1 $starts); do
    t0=$(date +%s%N)
    "$player" replay "$work/one_shot.replay" --shots "$work" >/dev/null 2>&1
    t1=$(date +%s%N)
    replay_ms+=($(((t1 - t0) / 1000000)))
done
b=$(printf '%s\n' "${bare[@]}" | median)
p=$(printf '%s\n' "${player_ms[@]}" | median)
r=$(printf '%s\n' "${replay_ms[@]}" | median)
echo "bare SDL window first frame:   ${b} ms   (${bare[*]})"
echo "player first frame:            ${p} ms   (${player_ms[*]})"
awk -v p="$p" -v b="$b" 'BEGIN {printf "player / bare:                 %.2f x\n", p / b}'
echo "replay with one shot line:     ${r} ms   (${replay_ms[*]})"
