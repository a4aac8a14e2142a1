#!/usr/bin/env bash
# Builds the Windows program and packs what a Jw_cad user installs into dist/hatsol-<version>-win64.zip:
# hatsol.exe, hatsol.bat, the pattern library hatsol.pat and はじめにお読みください.txt. The batch file, the
# pattern library and the readme are turned into CP932 with CR LF, the form Jw_cad and Japanese Windows expect; the
# readme's file name is stored in CP932 too, which every unzip tool on a Japanese Windows reads.
#
# Usage: scripts/package.sh [win64 build folder]
# Without an argument the win64 preset is configured and built; with one, that configured folder is built.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(hatsol VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }

jobs=$(nproc 2>/dev/null || echo 2)
if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
    cmake --build "$build" --target hatsol -j "$jobs"
else
    build=$PWD/build/win64
    cmake --preset win64 >/dev/null
    cmake --build --preset win64 --target hatsol -j "$jobs"
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# Text for Japanese Windows: LF to CR LF, UTF-8 to CP932. iconv stops on a character CP932 cannot hold.
to_cp932() {
    sed 's/\r$//; s/$/\r/' "$1" | iconv -f UTF-8 -t CP932
}

readme_name=$(printf '%s' 'はじめにお読みください.txt' | iconv -f UTF-8 -t CP932)
cp "$build/app/win32/hatsol.exe" "$stage/hatsol.exe"
to_cp932 packaging/hatsol.bat >"$stage/hatsol.bat"
to_cp932 packaging/hatsol.pat >"$stage/hatsol.pat"
sed "s/@VERSION@/$version/" packaging/readme-ja.txt >"$stage/readme.utf8"
to_cp932 "$stage/readme.utf8" >"$stage/$readme_name"
rm "$stage/readme.utf8"

mkdir -p dist
zip_path=$PWD/dist/hatsol-$version-win64.zip
rm -f "$zip_path"
# -X: no Unix extra fields; -UN=n: no UTF-8 copy of the names, so the CP932 name is the only one.
(cd "$stage" && LC_ALL=C zip -q -X -9 -UN=n "$zip_path" hatsol.exe hatsol.bat hatsol.pat "$readme_name")
echo "$zip_path"
