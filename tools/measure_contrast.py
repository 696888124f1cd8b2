#!/usr/bin/python3
"""How well the two fighters stand out on each stage. Frames are composed as
the game draws them (the stage's layers at several scrolls, White at 192/255,
Black mirrored at 128/255, in a few poses); for every fighter pixel the colour
difference (CIE76 delta E, in L*a*b*) to the stage pixel behind it is taken.
A stage's figure is the worst, over fighters, poses and scrolls, of the median
difference over the fighter's pixels: half the figure differs at least that much
from what is behind it.

    tools/measure_contrast.py [--check]   (--check: exit 1 if a stage is below
                                           the target, 77 without numpy or Pillow)
"""
import os
import sys

try:
    import numpy as np
    from PIL import Image
except ImportError:
    print("numpy or Pillow is not installed: skipped")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_contact_sheets import BLACK, PLAYER, WHITE, as_drawn, load, stage_background  # noqa: E402
from make_stages import STAGES  # noqa: E402

POSES = ("Tachi1", "Blow2", "Assult3", "Shagami1", "Sweep4")
# The common scroll; layers slide at 1, 3 and 10 times it (match/stage.cpp).
SCROLLS = (0, 24, 48, -30)
# A delta E of 25 is an obvious difference at a glance; the grey mountains at
# 11 and the night roof at 23 were where a fighter melted into the scenery.
TARGET = 25.0


def Lab(rgb):
    c = rgb / 255.0
    c = np.where(c > 0.04045, ((c + 0.055) / 1.055) ** 2.4, c / 12.92)
    xyz = c @ np.array([[0.4124, 0.2126, 0.0193], [0.3576, 0.7152, 0.1192],
                        [0.1805, 0.0722, 0.9505]])
    xyz /= np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 0.008856, np.cbrt(xyz), 7.787 * xyz + 16 / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]),
                     200 * (f[..., 1] - f[..., 2])], axis=-1)


def Background(stem, scroll):
    return np.array(stage_background(stem, scroll).convert("RGB")).astype(float)


def FighterContrast(background, sprite, place):
    (x, y), brightness, mirrored = place
    drawn = np.array(as_drawn(sprite, brightness, mirrored)).astype(float)
    alpha = drawn[..., 3] / 255.0
    behind = background[y:y + drawn.shape[0], x:x + drawn.shape[1]]
    shown = drawn[..., :3] * alpha[..., None] + behind * (1 - alpha[..., None])
    solid = alpha > 0.5
    delta = np.linalg.norm(Lab(shown[solid]) - Lab(behind[solid]), axis=1)
    return float(np.median(delta))


def Main():
    check = "--check" in sys.argv
    sprites = {name: load(os.path.join(PLAYER, name + ".png")) for name in POSES}
    weakest = []
    for stem, _ in STAGES:
        worst = {"White": 1e9, "Black": 1e9}
        for scroll in SCROLLS:
            background = Background(stem, scroll)
            for sprite in sprites.values():
                for who, place in (("White", WHITE), ("Black", BLACK)):
                    worst[who] = min(worst[who], FighterContrast(background, sprite, place))
        figure = min(worst.values())
        weakest.append((figure, stem))
        print("%-10s contrast %5.1f  (White %5.1f, Black %5.1f)%s"
              % (stem, figure, worst["White"], worst["Black"],
                 "" if figure >= TARGET else "  below %.0f" % TARGET))
    low = [stem for figure, stem in weakest if figure < TARGET]
    print("weakest: %s %.1f; %s" % (min(weakest)[1], min(weakest)[0],
                                    "every stage readable" if not low else "below target: " + ", ".join(low)))
    return 1 if check and low else 0


if __name__ == "__main__":
    sys.exit(Main())
