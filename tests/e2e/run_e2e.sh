#!/usr/bin/env bash
# The real program in a real window on a virtual X display: it shows the title
# screen, a punch starts a match, R returns to the title, Escape ends it with
# exit code 0; started again, closing its window ends it with exit code 0.
#   run_e2e.sh <path to vqd> <source dir>
set -euo pipefail
bin=$(readlink -f "$1")
src=$(readlink -f "$2")
work=$(mktemp -d)
game_pid=""
xvfb_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool xdpyinfo import convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (make test installs it)"; exit 1; }
done

# A free display number.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display

pixel() { convert "$work/shot.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
shot() { import -window root "$work/shot.png"; }
count_colour() { convert "$work/shot.png" -fill black +opaque "#$1" -fill white -opaque "#$1" -format '%[fx:int(mean*w*h+0.5)]' info:; }
fail() { echo "FAIL: $*"; cp "$work/shot.png" "${E2E_KEEP:-/tmp}/e2e_fail.png" 2>/dev/null || true; exit 1; }

start_game() {
  (cd "$src/assets" && SDL_AUDIODRIVER=dummy exec "$bin") &
  game_pid=$!
  xdotool search --sync --onlyvisible --name VornakQuelmirDumro >/dev/null
}

press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }

# Takes screenshots until the named check passes, for up to about 10 s: start-up
# time varies with the machine's load, and the title words blink.
title_shown() { [ "$(pixel 5 5)" = "FFFFFF" ] && [ "$(count_colour FF8080)" -gt 200 ]; }
match_shown() { [ "$(count_colour 80FF80)" -gt 10000 ]; }
title_back() { [ "$(pixel 5 5)" = "FFFFFF" ] && [ "$(count_colour 80FF80)" -lt 100 ]; }
wait_until() {
  for _ in $(seq 60); do
    shot
    "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Sets rc to the game's exit code, or "timeout". Not run in a subshell:
# only this shell can wait for its own child.
wait_exit() {
  rc=timeout
  for _ in $(seq 50); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      rc=0
      wait "$game_pid" || rc=$?
      game_pid=""
      return
    fi
    sleep 0.1
  done
}

start_game
wait_until title_shown || fail "no title words in light red on white: $(pixel 5 5)"
echo "title: light red pixels $(count_colour FF8080)"

press a
wait_until match_shown || fail "no full health bars after a punch"
echo "match: light green pixels $(count_colour 80FF80)"

press r
wait_until title_back || fail "R did not return to the title"

press Escape
wait_exit
[ "$rc" = "0" ] || fail "Escape: exit code $rc"
echo "escape: exit code 0"

start_game
sleep 0.3
window=$(xdotool search --onlyvisible --name VornakQuelmirDumro | head -n 1)
/usr/bin/python3 "$src/tests/e2e/close_window.py" "$window"
wait_exit
[ "$rc" = "0" ] || fail "closing the window: exit code $rc"
echo "window closed: exit code 0"
echo "e2e passed"
