#!/usr/bin/python3
"""A key held since before the window appeared counts as pressed on the first
frames: with A (White's punch) held while the program starts, a match begins
before the title's words first show (they stay hidden for the first 30
passes). Checked with the window given focus as a window manager gives it
(XSetInputFocus when it maps), and with no one giving it focus.
    held_key.py <program> <asset folder>"""
import sys
import time

import e2e_support as e2e


def match_from_held_key(s, program, assets, focus):
    s.display.key_down("a")
    try:
        s.start_game([program], assets)
        if focus:
            s.display.xdotool("windowfocus", "--sync", str(s.display.find_window()))
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            screen = s.grab()
            s.check(not e2e.title_words_shown(screen),
                    "the title's words showed: the held A was not seen at start-up")
            if e2e.count(screen, e2e.LIGHT_GREEN) > 1000:
                break
            time.sleep(0.02)
        else:
            s.fail("no match began with A held since start-up")
    finally:
        s.display.key_up("a")
    s.display.press("Escape")
    s.check(s.wait_exit() == 0, "Escape did not end the program with 0")


def steps(s):
    program, assets = sys.argv[1], sys.argv[2]
    match_from_held_key(s, program, assets, focus=True)
    print("held A, focus given as a window manager does: a match at once")
    match_from_held_key(s, program, assets, focus=False)
    print("held A, no focus given: a match at once")


if __name__ == "__main__":
    e2e.run("held_key", steps)
