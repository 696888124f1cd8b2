#!/usr/bin/python3
"""The real program against the computer at its strongest, on a virtual
display. Checks:
- `--cpu 5` opens on the title; a punch (A) starts a match with full bars;
- left alone, White is knocked out within the first round: White's bar falls
  to nothing while Black's still shows, and never fills up again on the way
  (a new round would show it full);
- Escape ends the program with exit code 0.
    cpu_play.py <program> <asset folder>"""
import sys
import time

import e2e_support as e2e

# A round lasts 43 s at full pace; a loaded machine runs the game slower, and
# the screen, not the wall clock, tells which round it is.
TIMEOUT_SECONDS = 200


def watch_knock_out(s):
    """Polls until White's bar is empty and Black's is not; fails if White's
    bar, once hurt, shows full again first."""
    hurt = False
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        screen = s.grab()
        white, black = e2e.bars(screen)
        if white == 0 and black > 0:
            return black
        if 0 <= white < e2e.BAR_LENGTH:
            hurt = True
        s.check(not (hurt and white == e2e.BAR_LENGTH),
                "White's bar full again: a new round began before the knock-out")
        time.sleep(0.03)
    s.fail("White not knocked out within %d s" % TIMEOUT_SECONDS)


def steps(s):
    program, assets = sys.argv[1], sys.argv[2]
    s.start_game([program, "--cpu", "5"], assets)
    s.wait_for("the title words", e2e.title_words_shown, timeout=20)
    s.display.press("a")
    s.wait_for("full health bars after a punch", lambda screen: e2e.bars(screen) == (250, 250),
               timeout=5)
    started = time.monotonic()
    print("match against level 5: full bars")

    black = watch_knock_out(s)
    print("idle White knocked out in the first round after %.1f s; Black's bar at %d"
          % (time.monotonic() - started, black))

    s.display.press("Escape")
    code = s.wait_exit()
    s.check(code == 0, "Escape: exit code %s" % code)
    print("Escape: exit code 0")


if __name__ == "__main__":
    e2e.run("cpu_play", steps)
