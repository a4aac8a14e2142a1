#!/usr/bin/env bash
# Builds and runs every test: the native suite in a release build and under
# AddressSanitizer/UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer, a short run of every fuzz harness, then the Windows build under Wine.
# Installs what the tests need first when any of it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --if-missing test
jobs=$(nproc 2>/dev/null || echo 2)

echo "== the core takes sin, cos, atan2 and acos only from its own correctly rounded module"
tools/check-no-libm-trig.sh

echo "== every C++ file is laid out as .clang-format says"
tools/check-format.sh

for preset in release sanitize; do
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

echo "== tsan: the tests of the sweep on worker threads under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

echo "== fuzz: every harness for a short while"
scripts/fuzz.sh 15

if [ -x tests/wine/run.sh ]; then
  echo "== win64: build"
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 -j "$jobs"
  echo "== win64: tests under Wine"
  tests/wine/run.sh build/win64
fi
