#!/usr/bin/env bash
# Runs a command on a 640x480 virtual X display of its own. Xvfb picks a free
# display number itself and writes it once it accepts connections, so runs in
# parallel never race for a number. -noreset: by default the server resets when
# its last client leaves, and a program connecting during the reset is refused;
# tests that open and close the display again and again hit that on a busy
# machine.
set -euo pipefail
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$numberFile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numberFile"' EXIT
for _ in $(seq 200); do
  [ -s "$numberFile" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$numberFile" ] || { echo "Xvfb gave no display within 10 s" >&2; exit 1; }
DISPLAY=":$(head -n1 "$numberFile")" "$@"
