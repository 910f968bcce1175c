#!/usr/bin/env bash
# The window player's first sound beside a bare SDL_mixer program playing the same music as a
# WAV file: each reports, in ms after the start of main, when the mixer first handed the audio
# device a sample that was not silence ("first sound heard"); the player its first frame too, and
# the longest frame of its first two seconds. Medians of ten starts, taken in turns under one
# Xvfb server on SDL's dummy audio driver (which asks for samples at the pace a device would).
#
# The player's music is kept on disk after its first start (engine/sdl music_cache.h): "music
# rendered" starts with none kept (the first start, or one after the synthesiser changed),
# "music kept" with it kept. Drawn art is kept for all of them, so that only the music differs.
# With BEFORE, another build's player (e.g. of an older commit) is timed in the same turns.
#
#   [STARTS=10] bench/first_sound/run.sh [BUILD_DIR] [BEFORE_PLAYER]    (default build/default)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/default}"
before="${2:-}"
player="$build/desktop/quillora"
starts=${STARTS:-10}
[[ -x "$player" ]] || { echo "no player at $player: build first" >&2; exit 1; }
[[ -z "$before" || -x "$before" ]] || { echo "no player at $before" >&2; exit 1; }
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
c++ -O2 -std=c++20 "$here/bare_mixer.cpp" -o "$work/bare_mixer" $(pkg-config --cflags --libs SDL2_mixer)
export SDL_AUDIODRIVER=dummy
export XDG_CACHE_HOME="$work/cache"
"$player" sounds --out "$work/wav" --only celebrity_mainsound >/dev/null
wav="$work/wav/celebrity_mainsound.wav"

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Starts a player for two seconds and ends it as a window is closed; prints its first frame,
# first sound and longest frame ("-" for one it did not report).
player_start() {
    local log="$work/log"
    "$@" --verbose --window 576x768 --data-dir "$work/data" 2>"$log" >/dev/null &
    local pid=$!
    sleep 2
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local frame sound worst
    frame=$(sed -n 's/.*first frame drawn \([0-9]*\) ms after start.*/\1/p' "$log" | head -1)
    sound=$(sed -n 's/.*first sound heard \([0-9]*\) ms after start.*/\1/p' "$log" | head -1)
    worst=$(sed -n 's/.*frame time on .*worst \([0-9.]*\) ms.*/\1/p' "$log" | sort -n | tail -1)
    echo "${frame:--} ${sound:--} ${worst:--}"
}

bare_start() {
    "$work/bare_mixer" "$wav" 2>&1 | sed -n 's/.*first sound heard \([0-9]*\) ms after start.*/\1/p'
}

forget_music() { rm -rf "$XDG_CACHE_HOME/quillora/music"; }

# One untimed start of each fills the kept drawings and GL's shader cache (and keeps the music).
player_start "$player" >/dev/null
[[ -z "$before" ]] || player_start "$before" >/dev/null
sync
bare=() rendered=() kept=() older=()
for _ in $(seq 1 $starts); do
    bare+=("$(bare_start)")
    forget_music
    rendered+=("$(player_start "$player")")
    kept+=("$(player_start "$player")")
    [[ -z "$before" ]] || older+=("$(player_start "$before")")
done

column() { printf '%s\n' "${@:2}" | awk -v c="$1" '$c != "-" {print $c}' | median; }
row() {
    local name=$1
    shift
    printf '%-28s first frame %5s   first sound %5s   longest frame %6s   (frame sound longest: %s)\n' \
        "$name" "$(column 1 "$@")" "$(column 2 "$@")" "$(column 3 "$@")" "$(printf '%s, ' "$@")"
}
echo "bare SDL_mixer WAV:          first sound $(printf '%s\n' "${bare[@]}" | median) ms   (${bare[*]})"
row "player, music rendered:" "${rendered[@]}"
row "player, music kept:" "${kept[@]}"
[[ -z "$before" ]] || row "before ($before):" "${older[@]}"
