#!/usr/bin/env bash
# Runs every benchmark program of BUILD and fails when one fails or reports an
# error (Google Benchmark prints "ERROR OCCURRED" and still ends 0): its JSON
# report says so. Every program runs; the erring benchmarks are named at the end.
#   bench.sh BUILD [ARGS...]   (ARGS go to each program)
#   bench.sh --self-test       shows that an erring benchmark fails it
set -uo pipefail

# Names the benchmarks of a JSON report that reported an error.
errors() {
    # One run an object: its name comes before its error_occurred.
    awk '/"name":/ { name = $0; sub(/^[^:]*: *"/, "", name); sub(/",? *$/, "", name) }
         /"error_occurred": *true/ { print name }' "$1"
}

run() {
    local build=$1
    shift
    local failed=() out
    out=$(mktemp "${TMPDIR:-/tmp}/marvolt-bench-XXXXXX.json")
    # Only the programs: CMake keeps its bench_*.dir folders beside them.
    for b in "$build"/bench_*; do
        [[ -f $b && -x $b ]] || continue
        echo "== $b"
        : >"$out"
        "$b" "$@" --benchmark_out="$out" --benchmark_out_format=json
        local rc=$?
        if ((rc != 0)); then
            failed+=("${b##*/} (status $rc)")
            continue
        fi
        while IFS= read -r name; do failed+=("${b##*/}: $name"); done < <(errors "$out")
    done
    rm -f "$out"
    ((${#failed[@]} == 0)) && return 0
    echo "benchmarks that failed:"
    printf '  %s\n' "${failed[@]}"
    return 1
}

# A program that writes a report as Google Benchmark does, one run erring when asked.
selfTest() {
    local work status=0
    work=$(mktemp -d "${TMPDIR:-/tmp}/marvolt-bench-check-XXXXXX")
    cat >"$work/bench_fake" <<'FAKE'
#!/usr/bin/env bash
for a; do case $a in --benchmark_out=*) out=${a#*=} ;; esac; done
err=false; [[ -n ${BENCH_ERR:-} ]] && err=true
cat >"$out" <<JSON
{
  "context": {"date": "now"},
  "benchmarks": [
    {"name": "BM_Good/1", "run_type": "iteration", "iterations": 3, "real_time": 1.0},
    {"name": "BM_Erring/2", "run_type": "iteration", "error_occurred": $err, "error_message": "no"}
  ]
}
JSON
exit "${BENCH_STATUS:-0}"
FAKE
    chmod +x "$work/bench_fake"
    mkdir "$work/bench_fake.dir"
    check() {  # check WANT LABEL [ENV...]
        local want=$1 label=$2 got
        shift 2
        env "$@" bash "$0" "$work" >"$work/log" 2>&1 && got=0 || got=1
        if [[ $got != "$want" ]]; then
            echo "self-test: $label: status $got, wanted $want"
            cat "$work/log"
            status=1
        fi
    }
    check 0 "no error"
    check 1 "an erring benchmark" BENCH_ERR=1
    check 1 "a program that fails" BENCH_STATUS=3
    grep -q "bench_fake (status 3)" "$work/log" || { echo "self-test: the failing program is not named"; status=1; }
    check 1 "an erring benchmark" BENCH_ERR=1
    grep -q "bench_fake: BM_Erring/2" "$work/log" || { echo "self-test: the erring benchmark is not named"; status=1; }
    rm -rf "$work"
    return $status
}

if [[ ${1:-} == --self-test ]]; then
    selfTest
else
    run "${1:?build folder}" "${@:2}"
fi
