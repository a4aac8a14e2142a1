#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset fuzz: clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each
# for SECONDS seconds (default 60), one after the other. Exits non-zero on the first harness with a finding; the
# reproducer stays in build/fuzz/findings/<harness>/. The corpora grow in build/fuzz/corpus/<harness>/ from run
# to run, starting from the test fixtures and the sample drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
harnesses=(reader run settings options target pattern)
# The run harness reads the dialog's values from the first line: spacing|angle|width|colour|line type|rules, and
# optionally |lines per group|gap|cross|outline.
dialog_lines=("1|0|-1|0|0|0" "0.5|45|0|3|2|1" "2|-30|5|200|40|3" "0.01|90|30000|-1|-1|2" "1|30|-1|0|0|0|2|0.3|1|0"
  "0.5|0|0|0|0|0|3|0.1|0|1")

echo "== fuzz: build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" --target "${harnesses[@]/#/fuzz_}" >/dev/null

work=build/fuzz
drawings=(examples/sample_plan.txt tests/fixtures/*.txt tests/fixtures/cli/*.txt tests/wine/fixtures/*.txt
  tests/fuzz/seeds/reader/*)
for h in "${harnesses[@]}"; do
  mkdir -p "$work/corpus/$h" "$work/findings/$h"
done
for f in "${drawings[@]}"; do
  cp "$f" "$work/corpus/reader/"
  for i in "${!dialog_lines[@]}"; do
    { printf '%s\n' "${dialog_lines[$i]}"; cat "$f"; } >"$work/corpus/run/$i-$(basename "$f")"
  done
done
cp tests/wine/fixtures/*.dat "$work/corpus/settings/"
cp tests/fixtures/cli/*.args "$work/corpus/options/"
# The target harness reads the kind of target and its chain of links from the first line.
cp tests/fuzz/seeds/target/* "$work/corpus/target/"
cp tests/fuzz/seeds/pattern/* packaging/hatsol.pat "$work/corpus/pattern/"
for h in "${harnesses[@]}"; do
  if [ -d "tests/fuzz/regressions/$h" ]; then
    cp tests/fuzz/regressions/"$h"/* "$work/corpus/$h/" 2>/dev/null || true
  fi
done

# The reader, the run and the targets create small files per input; a memory-backed folder keeps that cheap.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
status=0
for h in "${harnesses[@]}"; do
  echo "== fuzz: $h for ${seconds}s"
  # A harness with a dictionary of its own uses it; the others share the exchange file's records.
  dict=tests/fuzz/$h.dict
  [ -f "$dict" ] || dict=tests/fuzz/records.dict
  if ! "$work/tests/fuzz/fuzz_$h" "$work/corpus/$h" -dict="$dict" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -artifact_prefix="$work/findings/$h/" -print_final_stats=1 >"$work/$h.log" 2>&1; then
    echo "fuzz: $h found a fault; reproducer in $work/findings/$h/:" >&2
    ls "$work/findings/$h" >&2
    grep -E 'finding:|ERROR:|SUMMARY:' "$work/$h.log" | head -5 >&2 || true
    status=1
    break
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$work/$h.log" | tail -2
done
exit $status
