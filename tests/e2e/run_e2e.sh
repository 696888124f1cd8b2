#!/usr/bin/env bash
# The real program in a real window on a virtual X display: it shows the title
# screen, a punch starts a match, Escape ends it with exit code 0.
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

# Takes screenshots until at least $2 pixels have colour $1, for up to 8 s
# (a loaded machine may take a while to load the assets); sets `seen`.
wait_for_colour() {
  seen=0
  for _ in $(seq 40); do
    shot
    seen=$(count_colour "$1")
    [ "$seen" -ge "$2" ] && return 0
    sleep 0.2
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
# The title words blink: hidden for 30 passes, shown for 60.
wait_for_colour FF8080 200 || fail "no title words in light red"
echo "title: light red pixels $seen"
[ "$(pixel 5 5)" = "FFFFFF" ] || fail "title background is not white: $(pixel 5 5)"

press a
wait_for_colour 80FF80 10000 || fail "no full health bars after a punch"
echo "match: light green pixels $seen"

press r
sleep 0.3
shot
[ "$(pixel 5 5)" = "FFFFFF" ] || fail "R did not return to the title"
[ "$(count_colour 80FF80)" -lt 100 ] || fail "health bars still shown after R"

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
