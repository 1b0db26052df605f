#!/usr/bin/env bash
# Runs every fuzz target of BUILD for SECONDS each, starting from its seeds in
# fuzz/corpus/<target>/ (copied, so the seeds stay as checked in), and prints
# the executions each reached. A finding stops the run and leaves its input in
# BUILD/findings/.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
printf '%-16s %12s %10s\n' target executions coverage
for bin in "$build"/fuzz_*; do
    [[ -x $bin && ! -d $bin ]] || continue
    name=${bin##*/fuzz_}
    work="$build/corpus/$name"
    mkdir -p "$work"
    [[ -d $root/fuzz/corpus/$name ]] && cp -n "$root/fuzz/corpus/$name"/* "$work"/ 2>/dev/null || true
    log="$build/$name.log"
    if ! "$bin" "$work" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
        -max_len=65536 -rss_limit_mb=2048 >"$log" 2>&1; then
        tail -40 "$log"
        echo "fuzz target $name found a fault: input in $build/findings/" >&2
        exit 1
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    printf '%-16s %12s %10s\n' "$name" "${execs:-?}" "${cov:-?}"
done
