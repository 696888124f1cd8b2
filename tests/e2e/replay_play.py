#!/usr/bin/python3
"""A match played from the keyboard on a virtual display, then its replay.
Checks:
- playing a match and leaving it with R, then Escape, leaves one replay file
  in $XDG_DATA_HOME/vornak-quelmir-dumro/replays, and --verify-replay passes
  on it;
- --replay shows the same match: the game picture saved at every 20th frame
  of the live match is identical, pixel for pixel, to the one saved at the
  same frame of its replay (VQD_SHOT_DIR / VQD_SHOT_EVERY);
- the replay window shows its overlay line at the bottom, and Escape ends it
  with exit code 0.
    replay_play.py <program> <asset folder>"""
import glob
import os
import struct
import subprocess
import sys
import time

import numpy as np

import e2e_support as e2e

EVERY = 20
# Offsets of the frame counter and the frame count in a replay file.
FRAME_COUNTER_AT = 26
FRAMES_AT = 38 + 624 * 4


def shots(folder):
    return {int(os.path.basename(p)[6:-4]): p for p in glob.glob(os.path.join(folder, "frame_*.rgb"))}


def picture(path):
    pixels = np.fromfile(path, dtype=np.uint32)
    return pixels.reshape(480, 640) if pixels.size == 640 * 480 else None


def same_picture(a, b):
    pa, pb = picture(a), picture(b)
    return pa is not None and pb is not None and np.array_equal(pa, pb)


def play_a_match(s, live_dir):
    """Starts a match, attacks with both players for at least eight saved
    pictures' worth of frames (a loaded machine runs fewer frames a second),
    then leaves it with R."""
    s.display.press("a")
    s.wait_for("full health bars after a punch", lambda screen: e2e.bars(screen) == (250, 250),
               timeout=20)
    target = len(shots(live_dir)) + 8
    deadline = time.monotonic() + 90
    s.display.key_down("Down")
    try:
        while len(shots(live_dir)) < target and time.monotonic() < deadline:
            for key in ("a", "d", "Left", "Right"):
                s.display.press(key)
                time.sleep(0.15)
    finally:
        s.display.key_up("Down")
    s.display.press("r")
    s.wait_for("the title screen after R", e2e.title_screen, timeout=20)


def steps(s):
    program, assets = sys.argv[1], sys.argv[2]
    live_dir = os.path.join(s.work, "live")
    watched_dir = os.path.join(s.work, "watched")
    os.makedirs(live_dir)
    os.makedirs(watched_dir)

    s.start_game([program], assets, {"VQD_SHOT_DIR": live_dir, "VQD_SHOT_EVERY": str(EVERY)})
    s.wait_for("the title words", e2e.title_words_shown, timeout=20)
    # A blink first: by then the window takes the keys.
    s.wait_for("the title words to blink off", e2e.title_words_hidden, timeout=20)
    s.wait_for("the title words to blink on again", e2e.title_words_shown, timeout=20)
    play_a_match(s, live_dir)
    s.display.press("Escape")
    code = s.wait_exit()
    s.check(code == 0, "Escape: exit code %s" % code)

    files = glob.glob(os.path.join(s.display.data_home, "vornak-quelmir-dumro", "replays", "*"))
    s.check(len(files) == 1, "replay files after one match: %s" % files)
    replay = files[0]
    print("one match played: one replay file,", os.path.basename(replay))

    check = subprocess.run([program, "--verify-replay", replay], stdout=subprocess.PIPE, text=True,
                           timeout=60)
    s.check(check.returncode == 0 and "frames, match" in check.stdout,
            "--verify-replay: %s %r" % (check.returncode, check.stdout))
    print("--verify-replay:", check.stdout.strip())

    with open(replay, "rb") as f:
        data = f.read()
    first = struct.unpack_from("<I", data, FRAME_COUNTER_AT)[0] + 1
    frames = struct.unpack_from("<I", data, FRAMES_AT)[0]
    live = {n: p for n, p in shots(live_dir).items() if first <= n < first + frames}
    s.check(len(live) >= 6, "only %d live pictures within the match" % len(live))

    s.start_game([program, "--replay", replay], assets,
                 {"VQD_SHOT_DIR": watched_dir, "VQD_SHOT_EVERY": str(EVERY)})
    deadline = time.monotonic() + 120
    while set(shots(watched_dir)) < set(live) and time.monotonic() < deadline:
        time.sleep(0.2)
    time.sleep(0.5)
    screen = s.grab()
    s.check(e2e.count(screen, e2e.WHITE, ys=(454, 480), xs=(0, 400)) > 100,
            "no overlay line at the bottom of the replay")
    s.display.press("Escape")
    code = s.wait_exit()
    s.check(code == 0, "Escape in the replay: exit code %s" % code)

    watched = shots(watched_dir)
    missing = sorted(set(live) - set(watched))
    s.check(not missing, "frames not shown by the replay: %s" % missing[:10])
    different = [n for n in sorted(live) if not same_picture(live[n], watched[n])]
    s.check(not different, "frames that differ from the live match: %s" % different[:10])
    print("replay: %d pictures identical to the live match's, overlay shown, Escape: exit 0"
          % len(live))


if __name__ == "__main__":
    e2e.run("replay_play", steps)
