#!/usr/bin/env bash
# Compares what this checkout's hatsol-cli writes with what another revision's writes, byte for byte: the result
# file, the SVG preview, standard error and the exit status, on generated drawings of every kind, the sample plan and
# the CLI fixtures, for a matrix of options (angles, spacings, lines per group, gap, cross hatch, outline, colour
# rules) at several thread counts. An engine change that must keep every byte passes it with no difference.
#
# Usage: tools/same-bytes.sh [--rev REV] [--quick] [--cli PATH] [--keep]
#   --rev REV   the revision to compare against (default: origin/main if it exists, else main)
#   --quick     fewer drawings and thread counts (about a minute instead of several)
#   --cli PATH  the hatsol-cli to test (default: build/release/cli/hatsol-cli, built here first)
#   --keep      keep the work folder (printed at the end) with both sets of outputs
# Extra options for every run can be given in SAME_BYTES_EXTRA (for instance "--join" once both sides know it).
# The other revision is built once per commit into build/same-bytes/<commit>/ and reused.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

rev=""
quick=0
cli=""
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --rev) rev=$2; shift 2 ;;
    --quick) quick=1; shift ;;
    --cli) cli=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--rev REV] [--quick] [--cli PATH] [--keep]" >&2; exit 2 ;;
  esac
done
if [ -z "$rev" ]; then
  if git rev-parse -q --verify origin/main >/dev/null; then rev=origin/main; else rev=main; fi
fi
commit=$(git rev-parse --verify "$rev^{commit}")
jobs=$(nproc 2>/dev/null || echo 2)

# The other revision's program and drawing generator, built from a clean export of that commit.
base=build/same-bytes/$commit
if [ ! -x "$base/build/cli/hatsol-cli" ] || [ ! -x "$base/build/bench/gen_drawing" ]; then
  echo "same-bytes: building $rev ($commit)"
  rm -rf "$base"
  mkdir -p "$base/src"
  git archive "$commit" | tar -x -C "$base/src"
  cmake -S "$base/src" -B "$base/build" -DCMAKE_BUILD_TYPE=Release -DHATSOL_TESTS=OFF >/dev/null
  cmake --build "$base/build" -j "$jobs" --target hatsol-cli gen_drawing >/dev/null
fi
old_cli=$root/$base/build/cli/hatsol-cli
gen=$root/$base/build/bench/gen_drawing

if [ -z "$cli" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target hatsol-cli >/dev/null
  cli=$root/build/release/cli/hatsol-cli
fi
cli=$(realpath "$cli")

work=$(mktemp -d /tmp/same-bytes.XXXXXX)
mkdir -p "$work/drawings"

# The drawings: generated ones of every kind (the other revision's generator, so both sides see the same files),
# the sample plan and every fixture of the CLI tests.
if [ "$quick" = 1 ]; then
  generated=("mixed 300 1" "circular 200 2" "triangles 1500 3")
  threads=(1 3 15)
else
  generated=("mixed 300 1" "mixed 2000 2" "mixed 5000 7" "circular 400 3" "circular 2000 4" "triangles 3000 5"
             "triangles 20000 6")
  threads=(1 2 3 8 15)
fi
for g in "${generated[@]}"; do
  read -r kind solids seed <<<"$g"
  "$gen" --kind "$kind" --solids "$solids" --seed "$seed" -o "$work/drawings/$kind-$solids-$seed.txt" >/dev/null
done
cp examples/sample_plan.txt "$work/drawings/sample_plan.txt"
for f in tests/fixtures/cli/*.txt tests/fixtures/jww_every_kind.txt; do
  cp "$f" "$work/drawings/fixture-$(basename "$f")"
done

# The option sets; every one runs at every thread count.
option_sets=(
  ""
  "--spacing 0.7 --angle 30"
  "--spacing 2 --angle 90"
  "--spacing 1.3 --angle -137.25 --lines 2 --gap 0.3"
  "--spacing 1.5 --angle 45 --lines 3 --gap 0.4 --cross --outline"
  "--spacing 3 --angle 1234567.5 --cross"
  "--spacing 0.9 --angle 12 --outline --recolor-std --recolor-sxf --color 3 --linetype 2 --width 3"
  "--spacing 5 --angle 180 --lines 2 --gap 1 --outline"
)

# One case: drawing, option set number, thread count. Writes the result, the SVG, stderr and the status of both
# programs and prints "DIFF ..." when anything differs.
run_case() {
  local drawing=$1 set=$2 t=$3 side prog dir
  local name
  name=$(basename "$drawing" .txt)-o$set-t$t
  for side in old new; do
    if [ "$side" = old ]; then prog=$old_cli; else prog=$cli; fi
    dir=$work/$side
    mkdir -p "$dir"
    cp "$drawing" "$dir/$name.txt"
    # shellcheck disable=SC2086
    set +e
    "$prog" ${option_sets[$set]} ${SAME_BYTES_EXTRA:-} --threads "$t" --svg "$dir/$name.svg" "$dir/$name.txt" \
      2>"$dir/$name.err" >/dev/null
    echo $? >"$dir/$name.status"
    set -e
    # The program names itself in its messages; the path of the file differs between the two sides.
    sed -i "s|$dir/||g" "$dir/$name.err"
  done
  local what
  for what in txt svg err status; do
    # A file that neither side wrote (a refused run writes no preview) is the same on both.
    [ -e "$work/old/$name.$what" ] || [ -e "$work/new/$name.$what" ] || continue
    if ! cmp -s "$work/old/$name.$what" "$work/new/$name.$what"; then
      echo "DIFF $name.$what"
    fi
  done
}
export -f run_case
export work old_cli cli
export SAME_BYTES_EXTRA="${SAME_BYTES_EXTRA:-}"
option_list=$(printf '%s\n' "${option_sets[@]}")
export option_list

cases=$work/cases
: >"$cases"
for d in "$work"/drawings/*.txt; do
  for s in "${!option_sets[@]}"; do
    for t in "${threads[@]}"; do
      echo "$d $s $t" >>"$cases"
    done
  done
done

# xargs runs each case in a fresh shell, which gets the option sets back from option_list.
diffs=$(xargs -P "$jobs" -L 1 bash -c '
  mapfile -t option_sets <<<"$option_list"
  run_case "$0" "$1" "$2"' <"$cases" | sort)
count=$(wc -l <"$cases")
if [ -n "$diffs" ]; then
  echo "$diffs"
  echo "same-bytes: $(echo "$diffs" | wc -l) differences in $count cases against $rev ($commit); outputs in $work"
  exit 1
fi
echo "same-bytes: $count cases, every result, preview, message and status the same as $rev ($commit)"
if [ "$keep" = 1 ]; then echo "same-bytes: outputs in $work"; else rm -rf "$work"; fi
