#!/usr/bin/env bash
# No function of src/ takes more than six parameters: a longer list is a
# struct waiting to be named. clang-tidy counts them (readability-function-size,
# its parameter count alone) over every source of src/ and the headers they
# include: first as the Linux build compiles them (its compile database), then,
# where the MinGW-w64 cross compiler is installed, as the Windows build does
# (*_windows.cpp in place of *_posix.cpp, _WIN32 defined). clang-tidy 14
# leaves out lambdas and functions whose body holds no statement (a
# constructor that only initialises its members): keep those short by eye.
#
# parameter_counts.sh SOURCE_DIR BUILD_DIR [CLANG_TIDY]
# Exits 0 when every function keeps to six, 1 naming those that do not (or a
# source clang-tidy could not read), 77 (skipped) without clang-tidy.
set -euo pipefail

if [ "${1:-}" = --one ]; then
    # One source, with the arguments of its pass (a file, one a line): its
    # findings, clang-tidy's messages and status in files of their own, so
    # that parallel runs never mix their lines.
    pass_args=$2 out=$3 source=$4
    mapfile -t extra <"$pass_args"
    status=0
    "$PARAMETER_COUNTS_TIDY" -p "$PARAMETER_COUNTS_BUILD" --quiet --checks='-*,readability-function-size' \
        --config='{CheckOptions: [{key: readability-function-size.ParameterThreshold, value: 6}]}' \
        --header-filter="^$PARAMETER_COUNTS_SOURCE_PATTERN/src/" --extra-arg=-Wno-error \
        --extra-arg=-Wno-unknown-warning-option "${extra[@]}" "$source" >"$out.txt" 2>"$out.err" || status=$?
    echo "$source" >"$out.source"
    echo "$status" >"$out.status"
    exit 0
fi

source_dir=$(cd "$1" && pwd -P)
build_dir=$(cd "$2" && pwd -P)
tidy=${3:-}
case "$tidy" in *NOTFOUND | "") tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true) ;; esac
if [ -z "$tidy" ] || [ ! -x "$tidy" ]; then
    echo "skipped: clang-tidy is not installed, and it counts the parameters"
    exit 77
fi
database="$build_dir/compile_commands.json"
if [ ! -f "$database" ]; then
    echo "skipped: no compile database in $build_dir (CMAKE_EXPORT_COMPILE_COMMANDS works with the Makefile and Ninja generators)"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/parameter-counts.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The source directory as a pattern of clang-tidy's, every character as itself.
source_pattern=$(printf '%s' "$source_dir" | sed 's/[][\\.*^$+?(){}|]/\\&/g')
export PARAMETER_COUNTS_TIDY="$tidy" PARAMETER_COUNTS_BUILD="$build_dir" PARAMETER_COUNTS_SOURCE_PATTERN="$source_pattern"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4

# Runs clang-tidy over the sources listed in file $2, one output per
# source below $work/$1; the rest are clang-tidy's own arguments.
count_parameters() {
    local pass=$1 list=$2
    shift 2
    mkdir -p "$work/$pass"
    : >"$work/$pass.args"
    [ $# -eq 0 ] || printf '%s\n' "$@" >"$work/$pass.args"
    local n=0
    while IFS= read -r source; do
        n=$((n + 1))
        printf '%s\0%s\0%s\0' "$work/$pass.args" "$work/$pass/$n" "$source"
    done <"$list" | xargs -0 -n 3 -P "$jobs" bash "$0" --one
    n=$(wc -l <"$list")
    # Every source has its status, or the count is not whole.
    local statuses
    statuses=$(find "$work/$pass" -name '*.status' | wc -l)
    if [ "$statuses" -ne "$n" ]; then
        echo "FAILED: clang-tidy gave $statuses results for the $n sources of $list"
        exit 1
    fi
}

# As the Linux build compiles them: the sources of src/ in the compile database.
sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" | awk -v src="$source_dir/src/" 'index($0, src) == 1' |
    LC_ALL=C sort -u >"$work/linux-sources"
if [ ! -s "$work/linux-sources" ]; then
    echo "FAILED: $database lists no source of $source_dir/src"
    exit 1
fi
count_parameters linux "$work/linux-sources"
passes="$(wc -l <"$work/linux-sources") sources as the Linux build compiles them"

# As the Windows build compiles them: the same flags for the cross target,
# with the cross compiler's own C++ library (clang finds its C headers).
cross=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)
if [ -n "$cross" ]; then
    find "$source_dir/src" -name '*.cpp' ! -name '*_posix.cpp' | LC_ALL=C sort >"$work/windows-sources"
    windows_args=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++)
    while IFS= read -r dir; do
        windows_args+=("--extra-arg=-isystem$dir")
    done < <("$cross" -std=c++20 -xc++ -E -v - </dev/null 2>&1 |
        sed -n '/^#include <\.\.\.> search starts here:$/,/^End of search list\.$/s/^ \(.*\/include\/c++.*\)$/\1/p')
    if [ ${#windows_args[@]} -eq 2 ]; then
        echo "FAILED: $cross names no C++ library headers"
        exit 1
    fi
    count_parameters windows "$work/windows-sources" "${windows_args[@]}"
    passes+=", $(wc -l <"$work/windows-sources") as the Windows build compiles them"
else
    passes+=" (no MinGW-w64 cross compiler: the Windows sources were not read)"
fi

# A source clang-tidy could not read is a failure of its own: its
# functions were not counted.
unread=0
for status in "$work"/*/*.status; do
    [ "$(cat "$status")" = 0 ] && continue
    output=${status%.status}
    pass=$(basename "$(dirname "$status")")
    echo "FAILED: clang-tidy could not read $(cat "$output.source") as the $pass build compiles it (status $(cat "$status")):"
    grep -h -E 'error:|Error while processing' "$output.txt" "$output.err" | head -n 20 || true
    unread=1
done
[ "$unread" = 0 ] || exit 1

# Every warning is followed by its note of the count, at the same place;
# a header's function is found from every source that includes it, once.
cat "$work"/*/*.txt | awk -v root="$source_dir/" '
    / warning: function .* exceeds recommended size\/complexity thresholds \[readability-function-size\]$/ {
        place = substr($0, 1, index($0, " warning: ") - 1)
        name = $0
        sub(/^[^\047]*\047/, "", name)
        sub(/\047 exceeds .*$/, "", name)
    }
    / note: [0-9]+ parameters \(threshold 6\)$/ && index($0, place " note: ") == 1 {
        count = $0
        sub(/^.* note: /, "", count)
        sub(/ .*$/, "", count)
        where = place
        sub(/:[0-9]+:$/, "", where)
        if (index(where, root) == 1) where = substr(where, length(root) + 1)
        print where ": " name " takes " count " parameters"
    }' | LC_ALL=C sort -t: -k1,1 -k2,2n -u >"$work/violations"

if [ -s "$work/violations" ]; then
    echo "FAILED: $(wc -l <"$work/violations") functions of src/ take more than six parameters ($passes):"
    cat "$work/violations"
    exit 1
fi
echo "every function of src/ takes six parameters or fewer ($passes)"
