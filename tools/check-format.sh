#!/bin/sh
# Fails when a C++ file that git tracks is not laid out as .clang-format says, and names each such file; the fix is
# `clang-format -i FILE`. Usage: tools/check-format.sh [repository root]
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"
format=${CLANG_FORMAT:-clang-format}
bad=""
for f in $(git ls-files '*.cpp' '*.h'); do
    if ! "$format" --dry-run --Werror "$f" >/dev/null 2>&1; then
        bad="$bad $f"
    fi
done
if [ -n "$bad" ]; then
    echo "not laid out as .clang-format says (clang-format -i each):" >&2
    for f in $bad; do echo "  $f" >&2; done
    exit 1
fi
