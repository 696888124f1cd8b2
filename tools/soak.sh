#!/usr/bin/env bash
# The long soak: the real game played by random pads for FRAMES frames in all
# (5,100,000 by default: just over 24 hours of play at 17 ms a frame), split
# over SHARDS processes (one per core by default), each a whole run of the game
# from start-up to shutdown with its own moves.
#   soak.sh <build dir>
set -euo pipefail
build=$(readlink -f "${1:-build}")
root=$(cd "$(dirname "$0")/.." && pwd)
frames=${FRAMES:-5100000}
shards=${SHARDS:-$(nproc)}
per_shard=$(( (frames + shards - 1) / shards ))
logs="$build/soak"
mkdir -p "$logs"
echo "soak: $shards processes x $per_shard frames, logs in $logs"
start=$(date +%s)
pids=()
for i in $(seq 0 $((shards - 1))); do
  (cd "$root/assets" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     VQD_SOAK_FRAMES=$per_shard VQD_SOAK_SEED=$((0x5EED0000 + i)) \
     exec "$build/tests/soak_tests") >"$logs/shard$i.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then status=passed; else status=FAILED; failed=1; fi
  echo "shard $i: $status"
  grep '^soak: [0-9]* frames\|^soak: rounds\|^soak: resident' "$logs/shard$i.log" | sed 's/^/  /'
done
echo "soak: $((shards * per_shard)) frames in $(( $(date +%s) - start )) s"
exit $failed
