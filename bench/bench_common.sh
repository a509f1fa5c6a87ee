# The set-up the whole-process benchmarks share; sourced from the
# repository's root by run_benchmarks.sh and clview_bench.sh.

# Builds TARGET... in the Release tree build-bench/, then makes the data
# directory and changes into it: a fresh directory NAME.XXXXXX in RAM-backed
# /dev/shm (removed at exit) when it is there, so that the figures measure
# the programs rather than the disk's writeback; NC2CL_BENCH_DIR=DIR puts the
# data in DIR instead, build-bench/data when neither is there.
bench_setup() {
    local name=$1
    shift
    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build build-bench -j --target "$@" >/dev/null
    work=${NC2CL_BENCH_DIR:-}
    if [ -z "$work" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
        work=$(mktemp -d "/dev/shm/$name.XXXXXX")
        trap 'rm -rf "$work"' EXIT
    fi
    work=${work:-$PWD/build-bench/data}
    mkdir -p "$work"
    cd "$work"
    echo "data in $work"
}

# Median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Wall seconds of one run of the command in "$@".
wall() {
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.6f\n", ns / 1e9 }'
}
