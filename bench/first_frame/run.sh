#!/usr/bin/env bash
# The window player's first frame beside a bare SDL window (create, clear, present; and the same
# window drawing one window-sized picture, the least a first frame with a picture costs), the time of
# a replay with one shot line, and each screen's first frame after a scene change. Each program
# reports its first frame in ms after the start of main; the figures are the median of ten
# starts, all under one Xvfb server, taken in turns so that a busy machine slows each alike.
#
# Drawn art is kept between runs (see engine/sdl picture_cache.h). Here it is kept in two
# temporary cache folders: "cold" starts empty theirs first (the first start after the art
# changed); "kept" starts find every drawing kept, as after any earlier start that ran for a few
# seconds (the player fills the cache behind its loading screen). The bare window shares the
# kept folder.
#
#   bench/first_frame/run.sh [BUILD_DIR]      (default build/default; needs xvfb-run)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/default}"
player="$build/desktop/quillora"
scenes="$build/bench/quillora_scene_change_bench"
starts=10
[[ -x "$player" ]] || { echo "no player at $player: build first" >&2; exit 1; }
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
c++ -O2 -std=c++20 "$here/bare_window.cpp" -o "$work/bare_window" $(sdl2-config --cflags --libs)
export SDL_AUDIODRIVER=dummy
cold_cache="$work/cold"
kept_cache="$work/kept"

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# Only the game's drawings: GL and fontconfig keep their own caches in the same folder.
forget_drawings() { rm -rf "$cold_cache/quillora"; }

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

# Runs a one-shot replay; prints its wall time in ms.
replay_ms() {
    local t0 t1
    t0=$(date +%s%N)
    XDG_CACHE_HOME="$cold_cache" "$player" replay "$work/one_shot.replay" --shots "$work" \
        >/dev/null 2>&1
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}

printf 'shot first\n' >"$work/one_shot.replay"
play=("$player" --verbose --mute --window 576x768 --data-dir "$work/data")
# GL keeps the shaders it compiled in the same cache folders, as it does between any two starts
# on a machine: one untimed start of each program in each folder fills them, so that no timed
# start compiles them. The player's runs for a few seconds: GL writes its cache behind the
# frames, and in the kept folder the player keeps every drawing meanwhile.
for cache in "$cold_cache" "$kept_cache"; do
    XDG_CACHE_HOME="$cache" "$work/bare_window" 2>/dev/null
    XDG_CACHE_HOME="$cache" "$work/bare_window" --picture 2>/dev/null
    XDG_CACHE_HOME="$cache" "${play[@]}" >/dev/null 2>&1 &
    sleep 4
    kill $! 2>/dev/null || true
    wait $! 2>/dev/null || true
done
# The kept drawings reach the disk now rather than during the timed starts.
sync
bare=() bare_picture=() cold=() kept=() replay_cold=() replay_kept=()
for _ in $(seq 1 $starts); do
    bare+=("$(XDG_CACHE_HOME="$kept_cache" first_frame "$work/bare_window")")
    bare_picture+=("$(XDG_CACHE_HOME="$kept_cache" first_frame "$work/bare_window" --picture)")
    forget_drawings
    cold+=("$(XDG_CACHE_HOME="$cold_cache" first_frame "${play[@]}")")
    kept+=("$(XDG_CACHE_HOME="$kept_cache" first_frame "${play[@]}")")
    forget_drawings
    replay_cold+=("$(replay_ms)")
    replay_kept+=("$(replay_ms)")
done
b=$(printf '%s\n' "${bare[@]}" | median)
bp=$(printf '%s\n' "${bare_picture[@]}" | median)
pc=$(printf '%s\n' "${cold[@]}" | median)
pk=$(printf '%s\n' "${kept[@]}" | median)
rc=$(printf '%s\n' "${replay_cold[@]}" | median)
rk=$(printf '%s\n' "${replay_kept[@]}" | median)
echo "bare SDL window first frame:     ${b} ms   (${bare[*]})"
echo "  the same with one picture:     ${bp} ms   (${bare_picture[*]})"
echo "player first frame, cold:        ${pc} ms   (${cold[*]})"
echo "player first frame, kept:        ${pk} ms   (${kept[*]})"
awk -v c="$pc" -v k="$pk" -v b="$b" -v p="$bp" 'BEGIN {
    printf "player / bare:                   %.2f x cold, %.2f x kept\n", c / b, k / b
    printf "player / bare with one picture:  %.2f x cold, %.2f x kept\n", c / p, k / p
}'
echo "replay with one shot line, cold: ${rc} ms   (${replay_cold[*]})"
echo "replay with one shot line, kept: ${rk} ms   (${replay_kept[*]})"
if [[ -x "$scenes" ]]; then
    echo "first frame after a scene change (ms, median and slowest of ten):"
    "$scenes" --benchmark_filter=FirstFrameAfterSceneChange --benchmark_format=csv 2>/dev/null |
        awk -F, '/_median"|_max"/ {
            name = $1; gsub(/"/, "", name)
            screen = name; sub(/^BM_FirstFrameAfterSceneChange</, "", screen); sub(/>.*/, "", screen)
            kind = (name ~ /kept:1/) ? "kept" : "cold"
            stat = (name ~ /_median$/) ? "median" : "slowest"
            printf "  %-24s %-5s %-8s %6.1f\n", screen, kind, stat, $3
        }'
    # One start after the art changed, screen after screen, with and without the cache filled in
    # the background during the loading screen (which lasts 10000 ms).
    echo "a cold start, then each screen's first frame in turn (ms, median of five starts):"
    for filled in 0 1; do
        "$scenes" --benchmark_filter="ColdStartThroughScreens/filled:$filled" \
            --benchmark_format=csv 2>/dev/null |
            awk -F, -v filled="$filled" '
                NR == 1 { for (i = 1; i <= NF; ++i) { c = $i; gsub(/"/, "", c); col[i] = c } next }
                /_median"/ {
                    printf "  %s:", filled ? "filled while loading" : "not filled          "
                    for (i = 11; i <= NF; ++i) if ($i != "") printf " %s %.1f", col[i], $i
                    printf "\n"
                }'
    done
fi
