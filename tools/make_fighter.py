#!/usr/bin/python3
"""Draws the fighter's 52 pictures into assets/image/player/.

Each picture is one pose of a 2-D skeleton (tools/art/rig.py): the table
below places hips, torso lean, hands and ankles; the rig works out elbows and
knees and draws the body. The fighter faces right with the body's centre line
near x 100 and the soles on GROUND, so a full punch or kick reaches x 280.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art.png_out import save_png  # noqa: E402
from art.rig import ANKLE, GROUND, render  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "image", "player")


def pose(base, **changes):
    p = dict(base)
    p.update(changes)
    return p


# Fighting stance: front foot forward, back heel raised a little, fists up.
STANCE = dict(
    hip=(98, 222), lean=8, tilt=-4,
    fh=(154, 126), fe=1, bh=(130, 116), be=1,
    ff=(142, ANKLE), fk=-1, fa=0,
    bf=(50, ANKLE), bk=-1, ba=-8,
)

# Crouched guard: hips low, knees bent forward, fists in front of the chin; the
# back heel is tucked under the hips and the weight on the ball of that foot,
# which holds the back knee well clear of the floor.
CROUCH = dict(
    hip=(94, 268), lean=18, tilt=-14,
    fh=(168, 178), fe=1, bh=(146, 168), be=1,
    ff=(150, ANKLE), fk=-1, fa=0,
    bf=(88, 322), bk=-1, ba=62,
)

# The crouch sunk onto the back shin: the low attacks at full stretch and the
# reels from hits to the legs are drawn from it. Their wind-ups and returns sit
# next to the crouch on screen, so they keep its back knee off the floor.
SUNK = pose(CROUCH, bf=(34, ANKLE - 6), ba=-34)

BREATH = 2.75  # half the rise of chest, shoulders and fists between the two idle pictures
FLOOR = GROUND - 24  # hip height of a body lying on its back


def shifted(base, dx):
    """The same pose moved dx pixels to the right."""
    p = dict(base)
    for key in ("hip", "fh", "bh", "ff", "bf"):
        p[key] = (base[key][0] + dx, base[key][1])
    return p


def breathe(base, dy):
    """The same pose with chest and fists moved down by dy pixels."""
    p = dict(base)
    p["breath"] = -dy
    p["fh"] = (base["fh"][0], base["fh"][1] + dy)
    p["bh"] = (base["bh"][0], base["bh"][1] + dy)
    return p


# The kicking leg is drawn as the near leg and the arms behind it.
KICK_ORDER = ("ba", "bl", "torso", "head", "fa", "fl")
LYING_ORDER = ("ba", "bl", "fl", "torso", "head", "fa")
# In the sweep the near leg sweeps; the arms reach down over it.
SWEEP_ORDER = ("bl", "ba", "torso", "fl", "head", "fa")

POSES = {
    # Standing and crouching.
    "Tachi1": breathe(STANCE, -BREATH),
    "Tachi0": breathe(STANCE, BREATH),
    "Shagami1": breathe(CROUCH, -BREATH),
    "Shagami0": breathe(CROUCH, BREATH),
    "Tochu1": pose(STANCE, hip=(95, 254), lean=14, tilt=-8, fh=(162, 156), bh=(140, 146),
                   ff=(146, ANKLE), bf=(46, ANKLE)),
    # Blow: a lunging straight punch with the near arm.
    "Blow1": pose(STANCE, hip=(92, 226), lean=-2, tilt=0, fh=(112, 176), fe=1,
                  bh=(138, 122), ff=(140, ANKLE), bf=(46, ANKLE)),
    "Blow2": pose(STANCE, hip=(128, 224), lean=24, tilt=-18, fh=(280, 142), bh=(96, 196),
                  ff=(186, ANKLE), bf=(52, ANKLE), ba=-24, face="shout", sway=0.3),
    "Blow3": pose(STANCE, hip=(112, 224), lean=14, tilt=-10, fh=(196, 150), bh=(126, 150),
                  ff=(166, ANKLE), bf=(50, ANKLE)),
    # Assult: a heavy, committed side kick with the near leg.
    "Assult1": pose(STANCE, hip=(88, 234), lean=-4, tilt=2, fh=(144, 138), bh=(118, 150),
                    ff=(134, ANKLE), bf=(50, ANKLE), face="shout"),
    "Assult2": pose(STANCE, hip=(96, 212), lean=-12, tilt=8, fh=(146, 132), bh=(70, 150),
                    ff=(118, 250), fk=-1, fa=30, bf=(88, ANKLE), bk=-1, ba=0,
                    order=KICK_ORDER, face="shout"),
    "Assult3": pose(STANCE, hip=(112, 206), lean=-34, tilt=20, fh=(150, 196), bh=(30, 140),
                    ff=(262, 172), fk=-1, fa=-12, bf=(102, ANKLE), bk=-1, ba=0,
                    order=KICK_ORDER, face="shout", sway=0.4),
    "Assult4": pose(STANCE, hip=(110, 208), lean=-28, tilt=16, fh=(152, 190), bh=(36, 150),
                    ff=(238, 190), fk=-1, fa=-4, bf=(100, ANKLE), bk=-1, ba=0,
                    order=KICK_ORDER, face="shout", sway=0.3),
    "Assult5": pose(STANCE, hip=(104, 212), lean=-10, tilt=6, fh=(150, 140), bh=(70, 156),
                    ff=(140, 268), fk=-1, fa=40, bf=(96, ANKLE), bk=-1, ba=0,
                    order=KICK_ORDER),
    "Assult6": pose(STANCE, hip=(102, 224), lean=4, fh=(156, 132), bh=(126, 126),
                    ff=(148, ANKLE), bf=(56, ANKLE)),
    # LowKick: from the crouch, the near foot snaps out along the floor. While the
    # near foot is off the floor the ball of the back foot carries the body, so
    # that foot sinks the last few pixels onto the ground line.
    "LowKick1": pose(CROUCH, hip=(86, 282), lean=12, fh=(156, 186), bh=(134, 176),
                     ff=(126, ANKLE - 10), fa=10, bf=(88, 326)),
    "LowKick2": pose(SUNK, hip=(110, 286), lean=-4, tilt=-4, fh=(160, 200), bh=(128, 182),
                     ff=(256, 332), fk=-1, fa=-6, bf=(62, ANKLE - 2), ba=-24,
                     order=KICK_ORDER, face="shout", sway=0.2),
    "LowKick3": pose(CROUCH, hip=(98, 284), lean=8, fh=(162, 192), bh=(138, 178),
                     ff=(192, 334), fa=0, bf=(88, 326), order=KICK_ORDER),
    # Sweep: hands to the floor, the far leg turns round and sweeps along it.
    "Sweep1": pose(CROUCH, hip=(92, 296), lean=34, tilt=-20, fh=(170, 246), bh=(146, 210),
                   ff=(146, ANKLE)),
    "Sweep2": pose(SUNK, hip=(100, 300), lean=44, tilt=-30, fh=(174, 338), fopen=True,
                   bh=(152, 336), bopen=True, bf=(124, ANKLE), bk=-1, ba=0, ff=(44, 330), fk=1,
                   fa=180, order=SWEEP_ORDER, face="shout"),
    "Sweep3": pose(SUNK, hip=(104, 306), lean=26, tilt=-24, fh=(168, 338), fopen=True,
                   bh=(142, 336), bopen=True, bf=(86, ANKLE), bk=1, ba=0, ff=(176, 296), fk=-1,
                   fa=-40, order=SWEEP_ORDER, face="shout", sway=0.4),
    "Sweep4": pose(SUNK, hip=(110, 314), lean=-16, tilt=-6, fh=(150, 236), bh=(34, 338),
                   bopen=True, bf=(74, ANKLE), bk=1, ba=-20, ff=(258, 338), fk=-1, fa=-6,
                   order=SWEEP_ORDER, face="shout", sway=0.6),
    "Sweep5": pose(SUNK, hip=(106, 312), lean=-22, tilt=-4, fh=(146, 230), bh=(34, 338),
                   bopen=True, bf=(78, ANKLE), bk=1, ba=-20, ff=(238, 296), fk=-1, fa=-30,
                   order=SWEEP_ORDER, sway=0.4),
    "Sweep6": pose(CROUCH, hip=(96, 288), lean=22, fh=(162, 200), bh=(140, 186),
                   ff=(146, ANKLE)),
    # Guards.
    "ChuudanJakuGuard1": pose(STANCE, hip=(94, 224), lean=-2, tilt=-12, fh=(150, 96), fe=1,
                              bh=(146, 150), be=1, face="shout"),
    "ChuudanJakuGuard2": pose(STANCE, hip=(96, 224), lean=4, tilt=-8, fh=(152, 110), bh=(138, 134)),
    "ChuudanKyouGuard1": pose(STANCE, hip=(92, 226), lean=-6, tilt=-14, fh=(148, 100), fe=1,
                              bh=(150, 150), be=1, face="shout"),
    "ChuudanKyouGuard2": pose(STANCE, hip=(94, 228), lean=-16, tilt=-10, fh=(150, 104), fe=1,
                              bh=(154, 150), ff=(138, ANKLE), bf=(44, ANKLE), face="hurt",
                              sway=-0.4),
    "ChuudanKyouGuard3": pose(STANCE, hip=(80, 238), lean=6, tilt=-18, fh=(138, 112),
                              bh=(140, 156), ff=(128, ANKLE), bf=(30, ANKLE), face="shout"),
    "ChuudanKyouGuard4": pose(STANCE, hip=(92, 226), lean=6, tilt=-6, fh=(150, 124), bh=(128, 122),
                              ff=(138, ANKLE), bf=(44, ANKLE)),
    "GedanGuard1": pose(CROUCH, hip=(90, 286), lean=14, tilt=-16, fh=(186, 286), fe=1,
                        bh=(146, 178), face="shout"),
    "GedanGuard2": pose(CROUCH, hip=(92, 286), lean=18, fh=(176, 236), bh=(146, 178)),
    # Reels from hits to the body.
    "ChuudanJakuYarare1": pose(STANCE, hip=(98, 222), lean=-18, tilt=-22, fh=(152, 170),
                               bh=(104, 160), face="hurt", sway=-0.3),
    "ChuudanJakuYarare2": pose(STANCE, hip=(92, 224), lean=-4, tilt=-6, fh=(148, 140),
                               bh=(124, 136)),
    "ChuudanChuuYarare1": pose(STANCE, hip=(84, 236), lean=40, tilt=24, fh=(128, 226),
                               bh=(118, 236), ff=(132, ANKLE), bf=(40, ANKLE), face="hurt"),
    "ChuudanChuuYarare2": pose(STANCE, hip=(88, 230), lean=20, tilt=4, fh=(142, 184),
                               bh=(126, 196), face="hurt"),
    "ChuudanKyouYarare1": shifted(pose(STANCE, hip=(98, 220), lean=-32, tilt=-24, fh=(190, 104),
                               bh=(44, 124), ff=(168, 322), fa=-20, bf=(56, ANKLE),
                               face="hurt", sway=-0.6), 14),
    "ChuudanKyouYarare2": pose(STANCE, hip=(76, 232), lean=-14, tilt=10, fh=(116, 226),
                               bh=(70, 216), ff=(128, ANKLE), bf=(30, ANKLE), face="hurt"),
    "ChuudanKyouYarare3": pose(STANCE, hip=(88, 228), lean=8, tilt=0, fh=(146, 158),
                               bh=(124, 160), ff=(136, ANKLE), bf=(42, ANKLE)),
    # Reels from hits to the legs.
    "GedanJakuYarare1": pose(SUNK, hip=(88, 300), lean=30, tilt=10, fh=(150, 250),
                             bh=(124, 240), ff=(134, ANKLE), bf=(40, ANKLE - 4), face="hurt"),
    "GedanJakuYarare2": pose(SUNK, hip=(90, 288), lean=22, fh=(160, 204), bh=(138, 190)),
    "GedanChuuYarare1": pose(SUNK, hip=(96, 280), lean=-20, tilt=-20, fh=(180, 176),
                             bh=(40, 216), ff=(164, 312), fa=-24, bf=(60, ANKLE - 4),
                             face="hurt", sway=-0.5),
    "GedanChuuYarare2": pose(SUNK, hip=(96, 294), lean=34, tilt=14, fh=(176, 236),
                             bh=(150, 250), ff=(160, ANKLE), bf=(46, ANKLE - 6), face="hurt"),
    "GedanChuuYarare3": pose(SUNK, hip=(92, 286), lean=20, fh=(162, 196), bh=(140, 184)),
    "GedanKyouYarare1": shifted(pose(STANCE, hip=(110, 236), lean=-50, tilt=-20, fh=(176, 130),
                             bh=(70, 104), ff=(210, 236), fk=-1, fa=-40, bf=(196, 272), bk=-1,
                             ba=-30, face="hurt", sway=-0.6), 16),
    "GedanKyouYarare2": pose(STANCE, hip=(150, 236), lean=-80, tilt=-14, fh=(96, 170),
                             bh=(60, 280), ff=(256, 190), fk=-1, fa=-60, bf=(248, 228), bk=-1,
                             ba=-50, order=LYING_ORDER, face="hurt", sway=-0.8),
    "GedanKyouYarare3": pose(STANCE, hip=(160, FLOOR), lean=-90, tilt=-6, fh=(104, 300),
                             bh=(84, 340), ff=(244, ANKLE), fk=-1, fa=0, bf=(226, ANKLE), bk=-1,
                             ba=0, order=LYING_ORDER, face="hurt"),
    "GedanKyouYarare4": pose(SUNK, hip=(94, 292), lean=34, tilt=-8, fh=(160, 338), fopen=True,
                             bh=(140, 336), bopen=True, ff=(148, ANKLE), bf=(46, ANKLE - 4)),
    # Knock-out: hit, falling backward, lying on the floor.
    "KO1": shifted(pose(STANCE, hip=(102, 218), lean=-30, tilt=-30, fh=(196, 100), bh=(48, 120),
                ff=(170, 318), fa=-24, bf=(62, ANKLE), face="hurt", sway=-0.7), 14),
    "KO2": shifted(pose(STANCE, hip=(120, 252), lean=-50, tilt=-24, fh=(200, 130), bh=(44, 196),
                ff=(204, 300), fa=-30, bf=(140, ANKLE), bk=-1, face="out", sway=-0.8), 16),
    "KO3": pose(STANCE, hip=(146, 280), lean=-72, tilt=-14, fh=(180, 170), bh=(56, 250),
                ff=(266, 236), fa=-40, bf=(258, 270), face="out", order=LYING_ORDER, sway=-0.8),
    "KO4": pose(STANCE, hip=(160, FLOOR - 4), lean=-86, tilt=-20, fh=(112, 252),
                bh=(60, 304), ff=(262, 286), fk=-1, fa=-30, bf=(254, 312), bk=-1,
                face="out", order=LYING_ORDER, sway=-0.5),
    "KO5": pose(STANCE, hip=(164, FLOOR), lean=-90, tilt=4, fh=(130, 338), fopen=True,
                bh=(108, 342), bopen=True, ff=(266, ANKLE - 2), fk=-1, fa=-80, bf=(252, ANKLE),
                bk=-1, ba=-76, face="out", order=LYING_ORDER, sway=0.6),
}

assert len(POSES) == 52


def main():
    os.makedirs(OUT, exist_ok=True)
    cut = []
    for name, p in POSES.items():
        image = render(p)
        # A body cut by the picture's edge would show a hard seam on screen.
        alpha = image.getchannel("A")
        w, h = image.size
        for box in ((0, 0, 1, h), (w - 1, 0, w, h), (0, 0, w, 1)):
            if alpha.crop(box).getextrema()[1] != 0:
                cut.append(name)
        save_png(image, os.path.join(OUT, name + ".png"))
    if cut:
        sys.exit("cut by the picture's edge: " + " ".join(sorted(set(cut))))
    print(f"wrote {len(POSES)} pictures to {OUT}")


if __name__ == "__main__":
    main()
