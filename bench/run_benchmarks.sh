#!/usr/bin/env bash
# Whole-process benchmark of the converter: generates large part programs,
# converts each through the binary five times with the replies piped and no
# terminal, and prints the median wall time, blocks per second, output
# megabytes per second, arc chain points per second and peak resident memory,
# beside the time `cat` needs for the same input and output files.
#
#   bench/run_benchmarks.sh [BLOCKS]      (default 1000000)
#
# The programs and their outputs (about 1.5 GB) go to a fresh directory in
# RAM-backed /dev/shm when it is there, so that the figures measure the
# converter rather than the disk's writeback, which throttles a writer of a
# gigabyte at its own pace; the cat floor is taken in the same place.
# NC2CL_BENCH_DIR=DIR puts them in DIR instead (build-bench/data, say).
#
# The batch row converts 1,000 part programs of 2,000 mixed blocks in one
# command line, with --jobs 1 and with one job per core, and prints both
# times and the speed-up. NC2CL_BENCH_ROWS="single" or "batch" runs one part.
set -euo pipefail
cd "$(dirname "$0")/.."
blocks=${1:-1000000}
runs=5

source bench/bench_common.sh
converter=$PWD/build-bench/nc2cl
generator=$PWD/build-bench/bench/generate_part_program
bench_setup nc2cl-bench nc2cl generate_part_program

convert() { printf '%s 1 T1 0 0 0\n' "$1" | "$converter" >/dev/null; }

rows=${NC2CL_BENCH_ROWS:-single batch}

if [[ " $rows " == *" single "* ]]; then
printf '%-6s %9s %9s %12s %10s %14s %9s %11s %11s\n' program blocks "median s" "blocks/s" "out MB/s" "points/s" "peak KiB" "cat in s" "cat out s"
for kind in lines arcs mix; do
    name=$(echo "$kind" | tr a-z A-Z).TXT
    read -r straight arcs < <("$generator" "$kind" "$blocks" 866 "$name")
    output=${name%%.*}_t.dat

    times=$(for _ in $(seq $runs); do wall convert "$name"; done | median)
    peak=$(/usr/bin/time -f %M sh -c "printf '%s 1 T1 0 0 0\n' $name | $converter >/dev/null" 2>&1 >/dev/null | tail -1)
    goto_lines=$(grep -c GOTO/ "$output" || true)
    chain_points=$((goto_lines - straight - arcs))
    out_bytes=$(stat -c %s "$output")
    cat_in=$(for _ in $(seq $runs); do wall sh -c "cat $name >/dev/null"; done | median)
    cat_out=$(for _ in $(seq $runs); do wall sh -c "cat $output >copy.dat"; done | median)
    rm -f copy.dat

    awk -v k="$kind" -v b="$blocks" -v t="$times" -v o="$out_bytes" -v p="$chain_points" -v m="$peak" \
        -v ci="$cat_in" -v co="$cat_out" 'BEGIN {
        printf "%-6s %9d %9.3f %12.0f %10.1f %14.0f %9d %11.3f %11.3f\n", k, b, t, b / t, o / t / 1e6, p / t, m, ci, co
    }'
done

# Memory must not grow with the program: a small and a huge straight-move program.
"$generator" lines 1000 1 SMALL.TXT >/dev/null
small=$(/usr/bin/time -f %M sh -c "printf 'SMALL.TXT 1 T1 0 0 0\n' | $converter >/dev/null" 2>&1 >/dev/null | tail -1)
huge_blocks=$((blocks * 10))
"$generator" lines "$huge_blocks" 1 HUGE.TXT >/dev/null
huge=$(/usr/bin/time -f %M sh -c "printf 'HUGE.TXT 1 T1 0 0 0\n' | $converter >/dev/null" 2>&1 >/dev/null | tail -1)
rm -f HUGE.TXT HUGE_t.dat
echo "peak resident memory: 1000 blocks ${small} KiB, ${huge_blocks} blocks ${huge} KiB"
fi

if [[ " $rows " == *" batch "* ]]; then
    mkdir -p batch
    (
        cd batch
        for i in $(seq 1000); do "$generator" mix 2000 "$i" "B$i.TXT" >/dev/null; done
        batch() { "$converter" -c 1 -t T1 -s 0,0,0 "$@" B*.TXT >/dev/null; }
        cores=$(nproc)
        one=$(for _ in 1 2 3; do wall batch --jobs 1; done | median)
        all=$(for _ in 1 2 3; do wall batch; done | median)
        awk -v one="$one" -v all="$all" -v cores="$cores" 'BEGIN {
            printf "batch: 1000 programs of 2000 mixed blocks: --jobs 1 %.3f s, %d jobs %.3f s, speed-up %.2f (%.2f per core)\n",
                one, cores, all, one / all, one / all / cores
        }'
    )
    rm -rf batch
fi
