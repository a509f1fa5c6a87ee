#!/usr/bin/env bash
# Whole-process benchmark of clview against the conversion it checks:
# generates the seeded mix part program of the converter's benchmark and
# converts it, then runs in pairs, the order changing from pair to pair so
# that a drift of the machine's speed falls on both, the conversion and
# `clview --program` over its file, and prints the median of each with the
# median, lowest and highest of the pairs' ratios; then the medians of the
# summary alone and of `--program --svg`, the peak resident memory and the
# size of the picture.
#
#   bench/clview_bench.sh [BLOCKS] [PAIRS]      (default 1000000, 7)
#
# Data go to a fresh directory in /dev/shm, as in run_benchmarks.sh;
# NC2CL_BENCH_DIR=DIR puts them in DIR instead.
set -euo pipefail
cd "$(dirname "$0")/.."
blocks=${1:-1000000}
pairs=${2:-7}
runs=3

source bench/bench_common.sh
converter=$PWD/build-bench/nc2cl
viewer=$PWD/build-bench/clview
generator=$PWD/build-bench/bench/generate_part_program
bench_setup clview-bench nc2cl clview generate_part_program

"$generator" mix "$blocks" 866 MIX.TXT >/dev/null
printf 'MIX.TXT 1 T1 0 0 0\n' | "$converter" >/dev/null
statements=$(wc -l <MIX_t.dat)
mkdir -p conversion
cp MIX.TXT conversion/

# A finding (an arc that leaves its quadrant, say) is status 3, as nc2cl's.
convert() { (cd conversion && printf 'MIX.TXT 1 T1 0 0 0\n' | "$converter" >/dev/null); }
check() { "$viewer" --program MIX.TXT MIX_t.dat >/dev/null || [ $? -eq 3 ]; }
summary() { "$viewer" MIX_t.dat >/dev/null; }
picture() { "$viewer" --program MIX.TXT --svg MIX.svg MIX_t.dat >/dev/null || [ $? -eq 3 ]; }

: >conversion.times
: >check.times
: >ratios
for pair in $(seq "$pairs"); do
    if [ $((pair % 2)) -eq 1 ]; then
        a=$(wall convert)
        b=$(wall check)
    else
        b=$(wall check)
        a=$(wall convert)
    fi
    echo "$a" >>conversion.times
    echo "$b" >>check.times
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.6f\n", b / a }' >>ratios
done
summary_s=$(for _ in $(seq $runs); do wall summary; done | median)
picture_s=$(for _ in $(seq $runs); do wall picture; done | median)
peak=$(/usr/bin/time -f %M sh -c "$viewer --program MIX.TXT --svg MIX.svg MIX_t.dat >/dev/null; exit 0" 2>&1 >/dev/null | tail -1)
svg_bytes=$(stat -c %s MIX.svg)

echo "mix program of $blocks blocks, $statements statements: $pairs pairs, whole process, wall seconds"
printf '%12s %12s %14s %16s %10s %12s %9s %10s\n' conversion "--program" "ratio median" "pairs min-max" summary "--svg" "peak KiB" "svg bytes"
awk -v c="$(median <conversion.times)" -v p="$(median <check.times)" -v r="$(median <ratios)" \
    -v lo="$(sort -g ratios | head -1)" -v hi="$(sort -g ratios | tail -1)" -v s="$summary_s" -v g="$picture_s" \
    -v m="$peak" -v b="$svg_bytes" \
    'BEGIN { printf "%12.3f %12.3f %14.2f %9.2f - %-6.2f %10.3f %12.3f %9d %10d\n", c, p, r, lo, hi, s, g, m, b }'
