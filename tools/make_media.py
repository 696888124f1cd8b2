#!/usr/bin/python3
"""Takes the README's pictures from the real program on a virtual display,
played with real key presses:
  docs/title.png     the title screen with its words showing
  docs/match.png     a match just after a crouching hit, the red trail showing
  docs/exchange.gif  a few seconds of play: a punch guarded standing, a punch
                     back guarded, then a punch on a crouching fighter
    tools/make_media.py <program>      (`make media` builds it and runs this)"""
import os
import sys
import time

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import e2e_support as e2e  # noqa: E402

DOCS = os.path.join(ROOT, "docs")
GIF_SCALE = 0.75
FRAME_SECONDS = 0.05

# (seconds from the start of the recording, xdotool action, key)
EXCHANGE = [
    (0.3, "keydown", "a"), (0.4, "keyup", "a"),            # White punches, Black guards
    (1.3, "keydown", "Left"), (1.4, "keyup", "Left"),      # Black punches, White guards
    (2.2, "keydown", "Down"),                              # Black crouches...
    (2.6, "keydown", "a"), (2.7, "keyup", "a"),            # ...and takes White's punch
    (3.6, "keyup", "Down"),
]
RECORD_SECONDS = 4.6


def record_exchange(s):
    """Plays the exchange while grabbing the screen; returns the frames with
    their times and the first frame that shows Black's red trail."""
    frames, trail_frame = [], None
    pending = list(EXCHANGE)
    start = time.monotonic()
    while True:
        now = time.monotonic() - start
        while pending and pending[0][0] <= now:
            _, action, key = pending.pop(0)
            s.display.xdotool(action, key)
        if now > RECORD_SECONDS:
            return frames, trail_frame
        screen = s.grab()
        frames.append((now, screen))
        if trail_frame is None and e2e.count(screen, e2e.LIGHT_RED, e2e.BAR_Y,
                                             e2e.RIGHT_BAR_X) > 0:
            trail_frame = len(frames) - 1
        time.sleep(max(0.0, FRAME_SECONDS - (time.monotonic() - start - now)))


def save_gif(frames, path):
    size = (int(640 * GIF_SCALE), int(480 * GIF_SCALE))
    pictures, durations = [], []
    for i, (when, screen) in enumerate(frames):
        nxt = frames[i + 1][0] if i + 1 < len(frames) else when + FRAME_SECONDS
        picture = e2e.to_image(screen).resize(size, Image.LANCZOS)
        pictures.append(picture.quantize(colors=128, method=Image.MEDIANCUT,
                                         dither=Image.NONE))
        durations.append(max(20, int(round((nxt - when) * 1000 / 10)) * 10))
    pictures[0].save(path, save_all=True, append_images=pictures[1:], duration=durations,
                     loop=0, optimize=True, disposal=1)


def steps(s):
    program = sys.argv[1]
    s.start_game([program], os.path.join(ROOT, "assets"))
    title = s.wait_for("the title words", e2e.title_words_shown, timeout=20)
    e2e.to_image(title).save(os.path.join(DOCS, "title.png"), optimize=True)

    s.display.press("a")
    s.wait_for('"FIGHT!"', lambda screen: e2e.announcement(screen) == "FIGHT!", timeout=15)
    s.wait_for("the fight to begin", lambda screen: e2e.announcement(screen) is None, timeout=5)
    frames, trail_frame = record_exchange(s)
    s.check(trail_frame is not None, "the crouching hit did not show")
    # A few frames after the hit: the reel and the red trail both show.
    shown = frames[min(trail_frame + 4, len(frames) - 1)][1]
    e2e.to_image(shown).save(os.path.join(DOCS, "match.png"), optimize=True)
    save_gif(frames, os.path.join(DOCS, "exchange.gif"))

    s.display.press("Escape")
    s.wait_exit()
    for name in ("title.png", "match.png", "exchange.gif"):
        path = os.path.join(DOCS, name)
        print("wrote docs/%s (%d kB)" % (name, os.path.getsize(path) // 1024))


if __name__ == "__main__":
    e2e.run("make_media", steps)
