#!/usr/bin/python3
"""The real program with one joypad (SDL's virtual game controller, attached
by a preloaded test library), so White plays on the pad and Black on the
keyboard. Checks:
- the pad's B button starts a match from the title screen;
- the pad's stick held down crouches White: Black's punch (Left arrow), a mid
  attack a standing fighter would guard, lands, and White's bar drops to 200
  pixels while Black's stays 250;
- White's keyboard punch (A) does nothing in the match: with Black crouching,
  Black's bar stays full;
- the pad's Y button punches: crouching Black's bar drops to 200 pixels.
    joypad_play.py <program> <asset folder> <virtual pad library>"""
import os
import sys
import time

import e2e_support as e2e

BUTTON_B = 1
BUTTON_Y = 3
AXIS_LEFT_Y = 1


class Pad:
    def __init__(self, path):
        self.path = path
        open(path, "w").close()

    def send(self, line):
        with open(self.path, "a") as f:
            f.write(line + "\n")

    def press(self, button):
        self.send("button %d 1" % button)
        time.sleep(0.1)
        self.send("button %d 0" % button)

    def stick_y(self, value):
        self.send("axis %d %d" % (AXIS_LEFT_Y, value))


def fight_begun(s):
    """Waits through the round opening until "FIGHT!" has come and gone."""
    s.wait_for('"FIGHT!"', lambda screen: e2e.announcement(screen) == "FIGHT!", timeout=15)
    s.wait_for("the fight to begin", lambda screen: e2e.announcement(screen) is None, timeout=5)


def steps(s):
    program, assets, library = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    pad = Pad(os.path.join(s.work, "pad_commands"))
    env = {"LD_PRELOAD": library, "VQD_PAD_COMMANDS": pad.path}
    # In the sanitized build the preloaded library comes before the sanitizer's
    # runtime in the load order, which its start-up check would refuse; the
    # library defines no allocation function, so the order does no harm.
    if "ASAN_OPTIONS" in os.environ:
        env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":verify_asan_link_order=0"
    s.start_game([program], assets, env)
    s.wait_for("the title words", e2e.title_words_shown, timeout=20)

    pad.press(BUTTON_B)
    s.wait_for("full health bars after the pad's B", lambda sc: e2e.bars(sc) == (250, 250),
               timeout=5)
    print("pad B: a match starts")
    fight_begun(s)

    pad.stick_y(32767)
    time.sleep(0.4)
    s.display.press("Left")
    s.wait_for("White's bar at 200, Black's at 250",
               lambda sc: e2e.bars(sc) == (200, 250), timeout=10)
    pad.stick_y(0)
    print("pad stick down: White crouches, Black's punch hits: bars 200 and 250")

    s.display.key_down("Down")
    try:
        time.sleep(0.4)
        s.display.press("a")
        # A punch lands ten frames after it starts; give it several times that.
        time.sleep(0.8)
        s.check(e2e.bars(s.grab()) == (200, 250), "White's keyboard A acted with a pad connected")
        print("keyboard A: no punch for White while the pad is connected")
        pad.press(BUTTON_Y)
        s.wait_for("Black's bar at 200", lambda sc: e2e.bars(sc) == (200, 200), timeout=10)
    finally:
        s.display.key_up("Down")
    print("pad Y: White's punch hits crouching Black: bars 200 and 200")

    s.display.press("Escape")
    code = s.wait_exit()
    s.check(code == 0, "Escape: exit code %s" % code)


if __name__ == "__main__":
    e2e.run("joypad_play", steps)
