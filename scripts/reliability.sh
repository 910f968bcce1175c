# shellcheck shell=bash
# The reliability runs, shared by the test command (short, in CI) and the soak (long): the
# monkey over many seeds on the sanitizer build, each fuzzer over its seed corpus, and the store
# under kill -9. Sourced, not run; needs common.sh. Every run keeps its logs, the monkeys'
# replay scripts and the fuzzers' findings under build/reliability/.

# The folders of the asan and fuzz presets' builds, and where the runs keep what they leave.
ASAN_BUILD=build/asan
FUZZ_BUILD=build/fuzz
RELIABILITY_DIR=build/reliability
FUZZERS=(store catalogue particles replay_script sound_recipe)

# The sanitizers' settings for every run: leaks checked with no suppressions, as in the suites.
sanitizer_env() {
    env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$@"
}

build_sanitizer_targets() {
    echo "=== reliability: build the sanitizer player and engine tests"
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j"$(job_count)" --target quillora quillora_engine_tests
}

build_fuzzers() {
    echo "=== reliability: build the fuzzers"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j"$(job_count)" --target quillora_fuzzers
}

# The shares of a monkey that plays deep into the activities: no back keys or bursts to end a
# visit after a dozen events, and more drags, so the spa gets through several of its steps.
DEEP_MONKEY=(--pct-back 0 --pct-burst 0 --pct-drag 50 --pct-tap 38)

# One monkey: every other seed plays with a simulated banner, so both touch paths get played;
# with DEEP set, with the DEEP_MONKEY shares. Writes DIR/SEED.out (the summary), DIR/SEED.err,
# DIR/SEED.replay and DIR/SEED.status.
one_monkey() {
    local seed=$1 events=$2 dir=$3 deep=${4:-}
    local extra=()
    if ((seed % 2 == 0)); then
        extra=(--banner-scale 0.85)
    fi
    if [[ -n "$deep" ]]; then
        extra+=("${DEEP_MONKEY[@]}")
    fi
    local status=0
    sanitizer_env "$ASAN_BUILD/desktop/quillora" monkey --seed "$seed" --events "$events" "${extra[@]}" \
        --script-out "$dir/$seed.replay" >"$dir/$seed.out" 2>"$dir/$seed.err" || status=$?
    echo "$status" >"$dir/$seed.status"
}

# monkey_runs FIRST_SEED COUNT EVENTS [PARALLEL [DEEP_EVERY]]: COUNT monkeys of EVENTS events,
# PARALLEL at a time (default: one per core), every DEEP_EVERY-th seed a deep one (default: none).
# Fails when any of them finds something.
monkey_runs() {
    local first=$1 count=$2 events=$3 parallel=${4:-$(job_count)} deep_every=${5:-0}
    local dir=$RELIABILITY_DIR/monkey
    local started=$SECONDS running=0 seed
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "=== reliability: monkey, $count seeds from $first, $events events each, $parallel at a time$(
        ((deep_every > 0)) && echo ", every ${deep_every}th deep")"
    for ((seed = first; seed < first + count; seed++)); do
        if ((running >= parallel)); then
            wait -n
            running=$((running - 1))
        fi
        local deep=
        if ((deep_every > 0 && seed % deep_every == 0)); then
            deep=1
        fi
        one_monkey "$seed" "$events" "$dir" "$deep" &
        running=$((running + 1))
    done
    wait
    local failed=0
    for ((seed = first; seed < first + count; seed++)); do
        cat "$dir/$seed.out"
        if [[ "$(cat "$dir/$seed.status")" != 0 ]]; then
            failed=1
            echo "--- monkey seed $seed failed (status $(cat "$dir/$seed.status")):"
            tail -n 60 "$dir/$seed.err"
            echo "--- its events are in $dir/$seed.replay; the command is in its first line"
        fi
    done
    monkey_totals "$dir"
    echo "=== reliability: monkey, $((count * events)) events in $((SECONDS - started)) s"
    return "$failed"
}

# monkey_totals DIR: the figures of all the summaries in DIR together: runs that found something,
# long frames, each screen's peak nodes and memory, the spa's furthest step, the items chosen.
monkey_totals() {
    cat "$1"/*.out | awk '
        /^quillora monkey: seed/ { runs++ }
        /frames over .* ms of CPU$/ { long += $1; over = $4 }
        /^  screen / {
            name = $2; sub(/:$/, "", name)
            if ($4 > nodes[name]) nodes[name] = $4
            if ($6 + 0 > memory[name]) memory[name] = $6 + 0
        }
        /^  activities: / {
            if ($3 == "all") spa = 18; else if ($5 > spa) spa = $5
            for (i = 1; i <= NF; i++) {
                if ($i == "makeup") makeup += $(i + 1)
                if ($i == "dress-up") dressup += $(i + 1)
            }
        }
        END {
            printf "=== monkey totals over %d runs: %d frames over %s ms of CPU\n", runs, long, over
            for (name in nodes) printf "    %-26s peak %4d nodes, %6.1f MiB in use\n", name, nodes[name], memory[name] | "sort"
            close("sort")
            progress = spa > 17 ? "all 17 steps done" : "furthest step " spa " of 17"
            printf "    spa: %s; makeup: %d items chosen; dress-up: %d items chosen\n", progress, makeup, dressup
        }'
    local found
    # grep finds nothing in a clean run; that is not a failure of the stage.
    found=$(grep -l "FOUND" "$1"/*.err 2>/dev/null | wc -l || true)
    echo "    runs with a finding: $found"
}

# fuzz_runs SECONDS: every fuzzer at once for SECONDS, each from its seed corpus in tests/fuzz/
# (new inputs go to a work corpus, never into the source tree). Fails on any finding.
fuzz_runs() {
    local seconds=$1
    local dir=$RELIABILITY_DIR/fuzz
    local started=$SECONDS name
    rm -rf "$dir"
    echo "=== reliability: ${#FUZZERS[@]} fuzzers, $seconds s each, all at once"
    for name in "${FUZZERS[@]}"; do
        mkdir -p "$dir/$name"
        (
            status=0
            "$FUZZ_BUILD/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 \
                -timeout=10 -print_final_stats=1 -artifact_prefix="$dir/$name-" \
                "$dir/$name" "tests/fuzz/$name" >"$dir/$name.log" 2>&1 || status=$?
            echo "$status" >"$dir/$name.status"
        ) &
    done
    wait
    local failed=0 artifact
    for name in "${FUZZERS[@]}"; do
        echo "$name: $(grep -E '^Done [0-9]+ runs' "$dir/$name.log" || echo 'did not finish')"
        if [[ "$(cat "$dir/$name.status")" != 0 ]]; then
            failed=1
            echo "--- fuzzer $name failed:"
            tail -n 40 "$dir/$name.log"
            for artifact in "$dir/$name"-*; do
                [[ -e "$artifact" ]] || continue
                echo "--- input $artifact:"
                od -A d -c "$artifact" | head -n 40
            done
        fi
    done
    echo "=== reliability: fuzzers in $((SECONDS - started)) s"
    return "$failed"
}

# store_kill_run KILLS: the store test that kills a process in the middle of flushes, KILLS times.
store_kill_run() {
    local kills=$1
    local started=$SECONDS
    echo "=== reliability: store under kill -9, $kills kills"
    sanitizer_env QUILLORA_STORE_KILLS="$kills" "$ASAN_BUILD/tests/quillora_engine_tests" \
        --gtest_filter='*KillDuringFlush*' --gtest_brief=1
    echo "=== reliability: store kills in $((SECONDS - started)) s"
}
