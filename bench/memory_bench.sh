#!/usr/bin/env bash
# Peak memory of hatsol-cli against the size of the exchange file it reads, on three drawings of about SIZE MiB:
#  - mixed:         gen_drawing's mixed solids with lines and texts, full-precision coordinates as Jw_cad writes
#                   them, hatched at spacing 5;
#  - precise-lines: one triangle and line records of full-precision coordinates, written back unchanged;
#  - short-lines:   one triangle and line records "0 0 1 1", which would take about eight times the file's size in
#                   memory: refused (exit 1) once the drawing passes twice the file's size.
# Each run is one process; its peak resident memory comes from GNU time. The drawings are written to a scratch
# folder (about 3 x SIZE MiB of disk) and removed at the end. Not part of the tests.
#
# Usage: bench/memory_bench.sh [SIZE_MIB]   (default 1024; the release build is built when missing)
set -euo pipefail

size_mib=${1:-1024}
repo=$(cd "$(dirname "$0")/.." && pwd)
cli=$repo/build/release/cli/hatsol-cli
gen=$repo/build/release/bench/gen_drawing
if [ ! -x /usr/bin/time ]; then
    echo "memory_bench: needs GNU time (apt-get install time)" >&2
    exit 2
fi
if [ ! -x "$cli" ] || [ ! -x "$gen" ]; then
    (cd "$repo" && cmake --preset release >/dev/null && cmake --build --preset release -j2 --target hatsol-cli gen_drawing)
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/hatsol-memory.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
bytes=$((size_mib * 1048576))

# A mixed drawing of gen_drawing takes about 131 bytes a solid; the sheet grows with the count so that the
# density of solids stays that of the default drawing.
solids=$((bytes / 131))
side=$(awk -v n="$solids" 'BEGIN { printf "%.0f", sqrt(n / 2000) }')
"$gen" --kind mixed --solids "$solids" --width $((400 * side)) --height $((300 * side)) -o "$scratch/mixed.txt" >/dev/null
# One triangle, then line records repeated up to the size ("yes" ends by SIGPIPE when "head" has enough).
lines_drawing() {
    printf 'hq\r\nsl 0 0 10 0 0 10\r\n'
    yes "$1" | head -c "$bytes" || true
}
lines_drawing $'200.593236332026 7.10028166183104 205.343166088814 9.7386081640596\r' >"$scratch/precise-lines.txt"
lines_drawing $'0 0 1 1\r' >"$scratch/short-lines.txt"

printf '%-14s %10s %6s %14s %12s %9s\n' case "file MiB" exit "peak RSS MiB" "RSS / file" seconds
for name in mixed precise-lines short-lines; do
    file=$scratch/$name.txt
    status=0
    /usr/bin/time -f '%M %e' -o "$scratch/time.txt" "$cli" -q --spacing 5 -o "$scratch/result.txt" "$file" \
        2>"$scratch/stderr.txt" || status=$?
    # GNU time puts "Command exited with non-zero status N" before its figures when the command fails.
    read -r rss_kib seconds < <(tail -n 1 "$scratch/time.txt")
    file_bytes=$(stat -c %s "$file")
    awk -v n="$name" -v f="$file_bytes" -v s="$status" -v r="$rss_kib" -v t="$seconds" 'BEGIN {
        printf "%-14s %10.0f %6d %14.0f %12.2f %9.1f\n", n, f / 1048576, s, r / 1024, r * 1024 / f, t }'
    rm -f "$scratch/result.txt"
done
