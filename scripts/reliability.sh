# shellcheck shell=bash
# The reliability runs, shared by the test command (short, in CI) and the soak (long): the
# monkey over many seeds on the sanitizer build, each fuzzer over its seed corpus, and the store
# under kill -9. Sourced, not run; needs common.sh. Every run keeps its logs, the monkeys'
# replay scripts and the fuzzers' findings under build/reliability/.

# The folders of the asan and fuzz presets' builds, and where the runs keep what they leave.
# MONKEY_BUILD is the build whose player the monkeys run: the sanitizer one unless a caller
# says otherwise.
ASAN_BUILD=build/asan
MONKEY_BUILD=${MONKEY_BUILD:-$ASAN_BUILD}
FUZZ_BUILD=build/fuzz
RELIABILITY_DIR=build/reliability
FUZZERS=(store catalogue art_template particles replay_script sound_recipe)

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

# One monkey of PLAY (random, deep: the DEEP_MONKEY shares, or child: the child's profile);
# every other seed plays with a simulated banner, so both touch paths get played. Writes
# DIR/SEED.out (the summary), DIR/SEED.err, DIR/SEED.replay and DIR/SEED.status.
one_monkey() {
    local seed=$1 events=$2 dir=$3 play=${4:-random}
    local extra=()
    if ((seed % 2 == 0)); then
        extra=(--banner-scale 0.85)
    fi
    case "$play" in
    deep) extra+=("${DEEP_MONKEY[@]}") ;;
    child) extra+=(--profile child) ;;
    esac
    local status=0
    sanitizer_env "$MONKEY_BUILD/desktop/quillora" monkey --seed "$seed" --events "$events" "${extra[@]}" \
        --script-out "$dir/$seed.replay" >"$dir/$seed.out" 2>"$dir/$seed.err" || status=$?
    echo "$status" >"$dir/$seed.status"
}

# monkey_batch FIRST COUNT EVENTS PARALLEL DEEP_EVERY PROFILE DIR: COUNT monkeys into DIR,
# PARALLEL at a time; with PROFILE random every DEEP_EVERY-th seed is a deep one (0: none).
monkey_batch() {
    local first=$1 count=$2 events=$3 parallel=$4 deep_every=$5 profile=$6 dir=$7
    local running=0 seed play
    for ((seed = first; seed < first + count; seed++)); do
        if ((running >= parallel)); then
            wait -n
            running=$((running - 1))
        fi
        play=$profile
        if [[ "$profile" == random ]] && ((deep_every > 0 && seed % deep_every == 0)); then
            play=deep
        fi
        one_monkey "$seed" "$events" "$dir" "$play" &
        running=$((running + 1))
    done
    wait
}

# monkey_report DIR: every summary in DIR, what each failed run left, and the totals. Fails when
# any run found something.
monkey_report() {
    local dir=$1 failed=0 out seed
    for out in "$dir"/*.out; do
        seed=$(basename "$out" .out)
        cat "$out"
        if [[ "$(cat "$dir/$seed.status")" != 0 ]]; then
            failed=1
            echo "--- monkey seed $seed failed (status $(cat "$dir/$seed.status")):"
            tail -n 60 "$dir/$seed.err"
            echo "--- its events are in $dir/$seed.replay; the command is in its first line"
        fi
    done
    monkey_totals "$dir"
    return "$failed"
}

# monkey_runs FIRST COUNT EVENTS [PARALLEL [DEEP_EVERY [PROFILE]]]: COUNT monkeys of EVENTS
# events, PARALLEL at a time (default: one per core), of PROFILE (random, the default, or child),
# every DEEP_EVERY-th random seed a deep one (default: none). Fails when any of them finds
# something. Leaves them in build/reliability/monkey-PROFILE.
monkey_runs() {
    local first=$1 count=$2 events=$3 parallel=${4:-$(job_count)} deep_every=${5:-0}
    local profile=${6:-random}
    local dir=$RELIABILITY_DIR/monkey-$profile
    local started=$SECONDS
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "=== reliability: $profile monkey, $count seeds from $first, $events events each, $parallel at a time$(
        ((deep_every > 0)) && [[ "$profile" == random ]] && echo ", every ${deep_every}th deep")"
    monkey_batch "$first" "$count" "$events" "$parallel" "$deep_every" "$profile" "$dir"
    local status=0
    monkey_report "$dir" || status=$?
    echo "=== reliability: $profile monkey, $((count * events)) events in $((SECONDS - started)) s"
    return "$status"
}

# monkey_for SECONDS EVENTS PARALLEL DEEP_EVERY PROFILE: batches of PARALLEL monkeys of EVENTS
# events, seeds 1, 2, ... on, until SECONDS have passed; fails when any finds something.
monkey_for() {
    local seconds=$1 events=$2 parallel=$3 deep_every=$4 profile=$5
    local dir=$RELIABILITY_DIR/monkey-$profile
    local started=$SECONDS first=1
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "=== reliability: $profile monkey for $seconds s, $events events a seed, $parallel at a time"
    while ((SECONDS - started < seconds)); do
        monkey_batch "$first" "$parallel" "$events" "$parallel" "$deep_every" "$profile" "$dir"
        first=$((first + parallel))
        if grep -qv '^0$' "$dir"/*.status; then
            break
        fi
    done
    local status=0
    monkey_report "$dir" || status=$?
    echo "=== reliability: $profile monkey, $(((first - 1) * events)) events over $((first - 1)) seeds in $((SECONDS - started)) s"
    return "$status"
}

# The figures of the summaries in DIR together, as awk reads them (see print_summary): runs,
# long frames, each screen's peak nodes and memory, the spa's furthest step and how many runs
# finished it, how often each step was completed, the items chosen and the distinct ones of all
# the runs together. Sets the variables a caller's END block may test.
# shellcheck disable=SC2016  # awk's own $fields, not the shell's
MONKEY_TOTALS_AWK='
    /^quillora monkey: seed/ { runs++; events += $5 }
    /frames over .* ms of CPU$/ { long += $1; over = $4 }
    /^  worst frame / { if ($3 + 0 > worst) worst = $3 + 0 }
    /^  screen / {
        name = $2; sub(/:$/, "", name)
        if ($4 > nodes[name]) nodes[name] = $4
        if ($6 + 0 > memory[name]) memory[name] = $6 + 0
    }
    /^  activities: / {
        if ($3 == "all") { spa = 18; finished++ } else if ($5 > spa) spa = $5
        for (i = 1; i <= NF; i++) {
            if ($i == "makeup") makeup += $(i + 1)
            if ($i == "dress-up") dressup += $(i + 1)
        }
    }
    /^  spa steps completed:/ {
        for (i = 4; i <= NF; i++) { split($i, pair, "x"); completed[pair[1]] += pair[2] }
    }
    /^  (makeup|dress-up) distinct items: / {
        activity = $1; of[activity] = $6 + 0
        list = $0; sub(/^[^:]*: [0-9]+ of [0-9]+:/, "", list); sub(/^ /, "", list)
        n = split(list, names, "|")
        for (i = 1; i <= n; i++) if (!((activity, names[i]) in seen)) { seen[activity, names[i]] = 1; distinct[activity]++ }
    }
    function totals() {
        printf "=== monkey totals over %d runs, %d events: %d frames over %s ms of CPU, worst frame %.2f ms\n", runs, events, long, over, worst
        for (name in nodes) printf "    %-26s peak %4d nodes, %6.1f MiB in use\n", name, nodes[name], memory[name] | "sort"
        close("sort")
        progress = spa > 17 ? "all 17 steps done in " finished + 0 " runs" : "furthest step " spa " of 17"
        printf "    spa: %s; makeup: %d items chosen, %d of %d distinct; dress-up: %d items chosen, %d of %d distinct\n", progress, makeup, distinct["makeup"], of["makeup"], dressup, distinct["dress-up"], of["dress-up"]
        printf "    spa steps completed:"
        for (step = 1; step <= 17; step++) printf " %dx%d", step, completed[step]
        printf "\n"
    }'

# monkey_totals DIR: the figures of all the summaries in DIR together and the runs that found
# something.
monkey_totals() {
    cat "$1"/*.out | awk "$MONKEY_TOTALS_AWK"' END { totals() }'
    local found
    # grep finds nothing in a clean run; that is not a failure of the stage.
    found=$(grep -l "FOUND" "$1"/*.err 2>/dev/null | wc -l || true)
    echo "    runs with a finding: $found"
}

# child_goals DIR: the child's runs in DIR together reach the end of every activity: the spa
# finished in one run at least, each of its steps completed in some run, and every makeup and
# dress-up item chosen. Says what is missing and fails when anything is.
child_goals() {
    cat "$1"/*.out | awk "$MONKEY_TOTALS_AWK"'
        END {
            missing = ""
            if (spa < 18) missing = missing "; no run finished the spa (furthest step " spa ")"
            for (step = 1; step <= 17; step++) if (!completed[step]) missing = missing "; spa step " step " never completed"
            for (activity in of) if (distinct[activity] < of[activity]) missing = missing "; " activity " " distinct[activity] " of " of[activity] " items chosen"
            if (missing != "") { print "=== the child did not reach the end of every activity" missing; exit 1 }
            print "=== the child reached the end of every activity: the spa finished in " finished " runs, every makeup and dress-up item chosen"
        }'
}

# window_monkey SEED EVENTS PROFILE: one monkey of the default build with every frame drawn in a
# 768 × 1024 window on a virtual X display (Xvfb), as the player draws it. Leaves its summary,
# errors and replay script in build/reliability/window/. Fails on a finding.
window_monkey() {
    local seed=$1 events=$2 profile=$3
    local dir=$RELIABILITY_DIR/window started=$SECONDS status=0
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "=== reliability: $profile monkey in a window under Xvfb, seed $seed, $events events"
    env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1024x1280x24 -nolisten tcp" \
        build/default/desktop/quillora monkey --seed "$seed" --events "$events" \
        --profile "$profile" --window 768x1024 --script-out "$dir/$seed.replay" \
        >"$dir/$seed.out" 2>"$dir/$seed.err" || status=$?
    echo "$status" >"$dir/$seed.status"
    monkey_report "$dir" || status=1
    echo "=== reliability: window monkey in $((SECONDS - started)) s"
    return "$status"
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
