#!/usr/bin/env bash
# Whole-process benchmark of clview: generates the seeded mix part program of
# the converter's benchmark, converts it once, then times
# `clview --program --svg` over the file and prints the wall seconds (median
# of three runs), the peak resident memory and the size of the picture.
#
#   bench/clview_bench.sh [BLOCKS]      (default 1000000)
#
# Data go to a fresh directory in /dev/shm, as in run_benchmarks.sh;
# NC2CL_BENCH_DIR=DIR puts them in DIR instead.
set -euo pipefail
cd "$(dirname "$0")/.."
blocks=${1:-1000000}
runs=3

source bench/bench_common.sh
converter=$PWD/build-bench/nc2cl
viewer=$PWD/build-bench/clview
generator=$PWD/build-bench/bench/generate_part_program
bench_setup clview-bench nc2cl clview generate_part_program

"$generator" mix "$blocks" 866 MIX.TXT >/dev/null
printf 'MIX.TXT 1 T1 0 0 0\n' | "$converter" >/dev/null
statements=$(wc -l <MIX_t.dat)

# clview reports the arcs that leave their quadrant: status 1 is expected.
view() { "$viewer" --program MIX.TXT --svg MIX.svg MIX_t.dat >/dev/null || [ $? -eq 1 ]; }
times=$(for _ in $(seq $runs); do wall view; done | median)
peak=$(/usr/bin/time -f %M sh -c "$viewer --program MIX.TXT --svg MIX.svg MIX_t.dat >/dev/null; exit 0" 2>&1 >/dev/null | tail -1)
svg_bytes=$(stat -c %s MIX.svg)

printf '%-8s %9s %11s %9s %9s %10s\n' program blocks statements "median s" "peak KiB" "svg bytes"
printf '%-8s %9d %11d %9.3f %9d %10d\n' mix "$blocks" "$statements" "$times" "$peak" "$svg_bytes"
