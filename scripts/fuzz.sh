#!/usr/bin/env bash
# Builds the fuzz targets (the "fuzz" preset: clang, libFuzzer, ASan, UBSan) and runs each of
# them for a while, all side by side, starting from the seed corpora in tests/fuzz/corpus.
#
#   scripts/fuzz.sh [--seconds N] [TARGET...]     (default: 30 seconds, every target)
#
# What a run learns is kept in build/fuzz/corpus/TARGET for the next run. A fault stops its
# target and leaves the input in build/fuzz/findings/; copy it into tests/fuzz/corpus/TARGET
# once mended, so that ctest replays it from then on. Exits non-zero if any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=30
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(StoreFuzz InputScriptFuzz ContentFuzz AnimGraphFuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 6 >/dev/null
out=build/fuzz
mkdir -p "$out/findings"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  cp -n tests/fuzz/corpus/"$t"/* "$out/corpus/$t/" 2>/dev/null || true
  "$out/tests/fuzz/$t" "$out/corpus/$t" -dict="tests/fuzz/dict/$t.dict" -max_total_time="$seconds" \
    -timeout=10 -max_len=16384 -print_final_stats=1 -artifact_prefix="$out/findings/$t-" \
    >"$out/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]*' "$out/$t.log" | tail -1 | grep -o '[0-9]*' || echo "?")
    echo "fuzz $t: $runs executions in ${seconds} s, coverage $cov, nothing found"
  else
    failed=1
    echo "fuzz $t: FAILED, see $out/$t.log"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$out/$t.log" | head -8
  fi
done
exit $failed
