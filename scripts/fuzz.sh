#!/usr/bin/env bash
# Runs every fuzz target of BUILD for SECONDS each, as many at once as there are
# cores (JOBS), starting from its seeds in fuzz/corpus/<target>/ (copied, so the
# seeds stay as checked in), and prints the executions each reached. A finding
# fails the run and leaves its input in BUILD/findings/.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-30}
jobs=${JOBS:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0

run() {
    local bin=$1 name=${1##*/fuzz_}
    local work="$build/corpus/$name"
    mkdir -p "$work"
    [[ -d $root/fuzz/corpus/$name ]] && cp -n "$root/fuzz/corpus/$name"/* "$work"/ 2>/dev/null || true
    if "$bin" "$work" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
        -max_len=65536 -rss_limit_mb=2048 >"$build/$name.log" 2>&1; then
        echo ok >"$build/$name.status"
    else
        echo failed >"$build/$name.status"
    fi
}

targets=()
for bin in "$build"/fuzz_*; do
    [[ -x $bin && ! -d $bin ]] && targets+=("$bin")
done
for bin in "${targets[@]}"; do
    while (( $(jobs -rp | wc -l) >= jobs )); do wait -n || true; done
    run "$bin" &
done
wait

status=0
printf '%-16s %12s %10s\n' target executions coverage
for bin in "${targets[@]}"; do
    name=${bin##*/fuzz_}
    log="$build/$name.log"
    if [[ $(cat "$build/$name.status" 2>/dev/null) != ok ]]; then
        tail -40 "$log"
        echo "fuzz target $name found a fault: input in $build/findings/" >&2
        status=1
        continue
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    printf '%-16s %12s %10s\n' "$name" "${execs:-?}" "${cov:-?}"
done
exit $status
