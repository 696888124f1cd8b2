#!/usr/bin/python3
"""The real program against the computer at its strongest, on a virtual
display. Checks:
- `--cpu 5` opens on the title; a punch (A) starts a match with full bars;
- left alone, White is knocked out within the first round: White's bar falls
  to nothing while Black's still shows, before a round's clock could run out;
- Escape ends the program with exit code 0.
    cpu_play.py <program> <asset folder>"""
import sys
import time

import e2e_support as e2e

# The round call (3 s) and a full round's clock (40 s), with room for a
# loaded machine.
ROUND_SECONDS = 43


def steps(s):
    program, assets = sys.argv[1], sys.argv[2]
    s.start_game([program, "--cpu", "5"], assets)
    s.wait_for("the title words", e2e.title_words_shown, timeout=20)
    s.display.press("a")
    s.wait_for("full health bars after a punch", lambda screen: e2e.bars(screen) == (250, 250),
               timeout=5)
    started = time.monotonic()
    print("match against level 5: full bars")

    screen = s.wait_for("White knocked out, Black still standing",
                        lambda screen: e2e.bars(screen)[0] == 0 and e2e.bars(screen)[1] > 0,
                        timeout=ROUND_SECONDS + 10)
    took = time.monotonic() - started
    s.check(took < ROUND_SECONDS, "the knock-out took %.1f s, longer than a round" % took)
    print("idle White knocked out after %.1f s; Black's bar at %d" % (took, e2e.bars(screen)[1]))

    s.display.press("Escape")
    code = s.wait_exit()
    s.check(code == 0, "Escape: exit code %s" % code)
    print("Escape: exit code 0")


if __name__ == "__main__":
    e2e.run("cpu_play", steps)
