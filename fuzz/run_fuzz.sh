#!/usr/bin/env bash
# Runs each fuzz target for a given time, one after the other, and prints how
# many inputs each one tried. Inputs that crash go to <build>/artifacts/.
#   run_fuzz.sh <fuzz build folder> <seconds per target>
set -euo pipefail
build=$(readlink -f "$1")
seconds=$2
src=$(readlink -f "$(dirname "$0")/..")

/usr/bin/python3 "$src/fuzz/make_seeds.py" "$src" "$build/seeds"
mkdir -p "$build/artifacts" "$build/tmp"
# The targets make their scratch folders under TMPDIR; keep them out of /tmp.
export TMPDIR="$build/tmp"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$src/tests/sanitizers/lsan.supp:print_suppressions=0"

status=0
for target in bgm_scan media controls packet replay_decode; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # The corpus folder grows across runs; the seeds and kept crashes are read only.
  kept="$src/tests/regress/$target"
  dirs=("$corpus" "$build/seeds/$target")
  [ -d "$kept" ] && dirs+=("$kept")
  log="$build/fuzz_$target.log"
  echo "fuzzing $target for $seconds s (log: $log)"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=32768 -timeout=20 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
      "${dirs[@]}" >"$log" 2>&1; then
    result=clean
  else
    result="FOUND A CRASH, see $log"
    status=1
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "$target: $execs executions (time limit $seconds s), $result"
  rm -rf "${TMPDIR:?}"/vqd_fuzz_*
done
exit $status
