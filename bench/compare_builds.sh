#!/usr/bin/env bash
# Paired whole-process comparison of the converter with the build of an
# earlier commit: the same large part programs as run_benchmarks.sh, each
# converted by both builds in turn (the order changing from pair to pair, so
# that a drift of the machine's speed falls on both alike), the files of the
# two compared byte for byte, and per program the median wall time of each
# build with the median, lowest and highest of the pairs' speed-ups.
# Where valgrind is installed, the instructions each build executes on a
# program of a tenth of the size follow: a count that the machine's load
# does not change.
#
#   bench/compare_builds.sh [COMMIT] [BLOCKS] [PAIRS]   (dd388ef, 1000000, 11)
#
# The earlier build is made once from `git archive COMMIT` under
# build-bench-ref/COMMIT/; the data go where run_benchmarks.sh puts them.
set -euo pipefail
cd "$(dirname "$0")/.."
ref=${1:-dd388ef}
blocks=${2:-1000000}
pairs=${3:-11}

root=$PWD
ref_dir=$root/build-bench-ref/$ref
if [ ! -x "$ref_dir/build/nc2cl" ]; then
    rm -rf "$ref_dir"
    mkdir -p "$ref_dir/src"
    git archive "$ref" | tar -x -C "$ref_dir/src"
    cmake -S "$ref_dir/src" -B "$ref_dir/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$ref_dir/build" -j2 --target nc2cl >/dev/null
fi

source bench/bench_common.sh
bench_setup nc2cl-compare nc2cl generate_part_program
new=$root/build-bench/nc2cl
old=$ref_dir/build/nc2cl
generator=$root/build-bench/bench/generate_part_program

# Converts $2 with the converter $1. Only the conversion is timed: the file
# is kept as $3 by keep_as afterwards, since moving it over the last run's
# file frees that one's pages, work of the kernel for `mv`, not the converter.
convert_with() { printf '%s 1 T1 0 0 0\n' "$2" | "$1" >/dev/null; }
keep_as() { mv "${1%%.*}_t.dat" "$2"; }

echo "this tree against $ref: $pairs pairs of runs of each program, whole process, wall seconds"
printf '%-6s %9s %10s %10s %10s %16s %11s\n' program blocks "$ref s" "now s" speed-up "pairs min-max" "same bytes"
for kind in lines arcs mix; do
    name=$(echo "$kind" | tr a-z A-Z).TXT
    "$generator" "$kind" "$blocks" 866 "$name" >/dev/null
    : >old.times
    : >new.times
    : >ratios
    for pair in $(seq "$pairs"); do
        if [ $((pair % 2)) -eq 1 ]; then
            a=$(wall convert_with "$old" "$name")
            keep_as "$name" old.dat
            b=$(wall convert_with "$new" "$name")
            keep_as "$name" new.dat
        else
            b=$(wall convert_with "$new" "$name")
            keep_as "$name" new.dat
            a=$(wall convert_with "$old" "$name")
            keep_as "$name" old.dat
        fi
        echo "$a" >>old.times
        echo "$b" >>new.times
        awk -v a="$a" -v b="$b" 'BEGIN { printf "%.6f\n", a / b }' >>ratios
    done
    same=no
    cmp -s old.dat new.dat && same=yes
    rm -f old.dat new.dat
    awk -v k="$kind" -v n="$blocks" -v o="$(median <old.times)" -v w="$(median <new.times)" \
        -v r="$(median <ratios)" -v lo="$(sort -g ratios | head -1)" -v hi="$(sort -g ratios | tail -1)" \
        -v s="$same" 'BEGIN { printf "%-6s %9d %10.3f %10.3f %10.2f %7.2f - %-6.2f %11s\n", k, n, o, w, r, lo, hi, s }'
    rm -f "$name"
done

if command -v valgrind >/dev/null; then
    small=$((blocks / 10))
    echo "instructions executed on programs of $small blocks (callgrind)"
    printf '%-6s %16s %16s %10s\n' program "$ref" now ratio
    for kind in lines arcs mix; do
        name=$(echo "$kind" | tr a-z A-Z).TXT
        "$generator" "$kind" "$small" 866 "$name" >/dev/null
        count() {
            printf '%s 1 T1 0 0 0\n' "$name" |
                valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
                awk '/refs:/ { gsub(",", "", $NF); print $NF }'
        }
        o=$(count "$old")
        w=$(count "$new")
        awk -v k="$kind" -v o="$o" -v w="$w" 'BEGIN { printf "%-6s %16d %16d %10.2f\n", k, o, w, o / w }'
        rm -f "$name" "${name%%.*}_t.dat"
    done
fi
