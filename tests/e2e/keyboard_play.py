#!/usr/bin/python3
"""The real program played from the keyboard on a virtual display. Checks:
- the title words (light red) show, hide and show again: they blink;
- a punch (A) starts a match: both health bars full, green over x 10..259 and
  380..629, y 10..44;
- "ROUND 1" (white), then "READY" (white), then "FIGHT!" (yellow) show over
  the fighters, in that order and nothing else, and then the band is clear;
- with Black crouching (Down held), White's punch (A) lands as a normal hit:
  once the red trail is gone Black's green bar is 200 pixels (x 380..579) and
  White's still 250;
- R returns to the title screen; Escape ends the program with exit code 0;
- started again, closing its window ends it with exit code 0, both on the
  title screen and during a match.
    keyboard_play.py <program> <asset folder>"""
import sys
import time

import e2e_support as e2e


def full_bars(screen):
    return e2e.bars(screen) == (250, 250)


def watch_round_opening(s):
    """Polls from the start of a match until the fight begins; returns the
    calls seen, each once, in the order they appeared."""
    seen = []
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        screen = s.grab()
        s.check(full_bars(screen), "health bars not full during the round opening")
        call = e2e.announcement(screen)
        s.check(call != "?", "unexpected text in the announcement band")
        if call is None and seen and seen[-1] == "FIGHT!":
            return seen
        if call is not None and (not seen or seen[-1] != call):
            seen.append(call)
        time.sleep(0.02)
    s.fail("the round did not open within 20 s; calls seen: %s" % seen)


def crouching_black_takes_a_punch(s):
    s.display.key_down("Down")
    try:
        # Long enough for the crouch to settle before the punch lands.
        time.sleep(0.4)
        s.display.press("a")
        s.wait_for("Black's bar at 200 and White's at 250",
                   lambda screen: e2e.bars(screen) == (250, 200), timeout=10)
    finally:
        s.display.key_up("Down")


def steps(s):
    program, assets = sys.argv[1], sys.argv[2]
    s.start_game([program], assets)
    s.wait_for("the title words", e2e.title_words_shown, timeout=20)
    s.wait_for("the title words to blink off", e2e.title_words_hidden, timeout=5)
    s.wait_for("the title words to blink on again", e2e.title_words_shown, timeout=5)
    print("title: words in light red blink")

    s.display.press("a")
    s.wait_for("full health bars after a punch", full_bars, timeout=5)
    calls = watch_round_opening(s)
    s.check(calls == ["ROUND 1", "READY", "FIGHT!"], "round opening calls: %s" % calls)
    print("match: full bars, then", " / ".join(calls))

    crouching_black_takes_a_punch(s)
    print("punch on crouching Black: bars 250 and 200 pixels")

    s.display.press("r")
    s.wait_for("the title screen after R", e2e.title_screen, timeout=5)
    print("R: back to the title")

    s.display.press("Escape")
    code = s.wait_exit()
    s.check(code == 0, "Escape: exit code %s" % code)
    print("Escape: exit code 0")

    # Closing the window ends the program from either screen.
    for where, start_match in (("on the title screen", False), ("during a match", True)):
        s.start_game([program], assets)
        s.wait_for("the title words", e2e.title_words_shown, timeout=20)
        if start_match:
            s.display.press("a")
            s.wait_for("full health bars after a punch", full_bars, timeout=5)
        s.display.close_window(s.display.find_window())
        code = s.wait_exit()
        s.check(code == 0, "closing the window %s: exit code %s" % (where, code))
        print("window closed %s: exit code 0" % where)


if __name__ == "__main__":
    e2e.run("keyboard_play", steps)
