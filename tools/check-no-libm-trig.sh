#!/bin/sh
# Fails when code in util/, jww/, hatch/ or app/ calls the C library's sin, cos,
# sincos, atan2 or acos (plain, std:: or ::-qualified, and the f/l variants). Those
# must go through hatsol::crmath, whose results are the same on every platform.
# Calls written crmath::sin(...) are fine; util/crmath.* itself is exempt, and
# line comments are ignored.
# Usage: tools/check-no-libm-trig.sh [repository root]
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"

dirs=""
for d in util jww hatch app; do
    [ -d "$d" ] && dirs="$dirs $d"
done
[ -n "$dirs" ] || exit 0

# file:line:text of every source line, minus line comments and crmath calls,
# then any remaining call of the five names (not a member call like a.sin()).
bad=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.inc' \
        '(sin|cos|sincos|atan2|acos)[fl]?[[:space:]]*\(' $dirs |
    grep -vE '^util/crmath[._]' |
    sed -E 's#//.*$##; s#crmath::(sin|cos|sincos|atan2|acos)[[:space:]]*\(##g' |
    grep -E '(^|[^A-Za-z0-9_.>])(sin|cos|sincos|atan2|acos)[fl]?[[:space:]]*\(' || true)
if [ -n "$bad" ]; then
    echo "C library trigonometry used; call hatsol::crmath::sin/cos/sincos/atan2/acos instead:" >&2
    printf '%s\n' "$bad" >&2
    exit 1
fi
echo "no C library sin, cos, sincos, atan2 or acos in:$dirs"
