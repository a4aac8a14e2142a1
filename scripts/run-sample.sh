#!/usr/bin/env bash
# Builds hatsol-cli (release) and hatches the bundled sample floor plan: a copy of it becomes
# build/sample/JWC_TEMP.TXT, which is replaced by the result, and build/sample/JWC_TEMP.svg shows the solids with
# their hatch. The sample itself is never changed. Installs what the build needs first when any of it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --if-missing sample
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset release >/dev/null
cmake --build --preset release --target hatsol-cli -j "$jobs"

out=build/sample
mkdir -p "$out"
cp examples/sample_plan.txt "$out/JWC_TEMP.TXT"
build/release/cli/hatsol-cli --spacing 1 --angle 45 --svg "$out/JWC_TEMP.svg" "$out/JWC_TEMP.TXT"

echo "result:  $out/JWC_TEMP.TXT ($(wc -l < "$out/JWC_TEMP.TXT") lines)"
echo "preview: $out/JWC_TEMP.svg (open it in a browser)"
