#!/usr/bin/python3
"""Draws the eight stages into assets/image/stage/.

Layer 0 is a fixed opaque backdrop; layers 1-3 scroll at 1x, 3x and 10x and
so are drawn periodic in x (ridges from sines whose periods divide 640,
objects drawn with wrap-around). Nearer layers sit lower and carry bigger,
more detailed shapes. The fighters' soles are at screen y 472, on the near
layer's ground. Stages without a backdrop cover the sky with layer 1.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art.png_out import save_png  # noqa: E402
from art.scenery import (W, XS, YS, Sprites, band, below, blank, gradient, grain,  # noqa: E402
                         over, profile, tinted, to_image, vertical)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "image", "stage")

FEET = 472  # screen y of the fighters' soles
GROUND_TOP = 438  # where the near layer's ground surface begins


def rng_for(name, layer):
    """A fixed random source per stage and layer, so every run draws the same pictures."""
    return np.random.default_rng(sum(ord(c) * (i + 1) for i, c in enumerate(name)) * 10 + layer)


def ground(img, rng, top, colours, ridge_terms=((3, 2.0), (7, 1.2))):
    """A ground band from a gently uneven top edge to the bottom of the screen."""
    h = profile(rng, top, ridge_terms)
    field = vertical([(top - 6, colours[0]), (top + 20, colours[1]), (480, colours[2])])
    over(img, field, below(h))
    return h


def sun(img, centre, radius, colour, glow):
    d = np.hypot(XS[None, :] - centre[0], YS[:, None] - centre[1])
    over(img, glow, np.clip(1.0 - (d - radius) / (radius * 3.0), 0, 1) ** 2 * 0.55)
    over(img, colour, np.clip(radius + 0.5 - d, 0, 1))


def stars(img, rng, count, top, bottom, bright=1.0):
    s = Sprites()
    for _ in range(count):
        x, y = rng.uniform(0, W), rng.uniform(top, bottom)
        r = rng.choice([0.5, 0.7, 0.9, 1.3], p=[0.45, 0.3, 0.17, 0.08])
        v = int(170 + 85 * rng.uniform() * bright)
        s.circle((x, y), r, (v, v, min(255, v + 20), 255))
    return s.onto(img)


def pebbles(s, rng, count, top, bottom, colours, size):
    for _ in range(count):
        x, y = rng.uniform(0, W), rng.uniform(top, bottom)
        r = size * rng.uniform(0.5, 1.2) * (0.6 + 0.4 * (y - top) / max(1, bottom - top))
        c = colours[rng.integers(len(colours))]
        s.ellipse((x - r * 1.6, y - r, x + r * 1.6, y + r * 0.6), c)


def tree(s, x, base, height, trunk, leaves, dark):
    s.capsule((x, base), (x, base - height * 0.55), height * 0.05, height * 0.035, trunk)
    for dx, dy, r, c in ((0, 0.62, 0.26, dark), (-0.14, 0.5, 0.2, dark), (0.15, 0.52, 0.2, dark),
                         (0.02, 0.66, 0.2, leaves), (-0.1, 0.56, 0.15, leaves),
                         (0.12, 0.58, 0.14, leaves)):
        s.circle((x + dx * height, base - dy * height), r * height, c)


# --- sabaku: desert --------------------------------------------------------
def sabaku():
    rng = rng_for("sabaku", 0)
    l0 = gradient([(0, (88, 150, 214)), (220, (160, 198, 226)), (330, (246, 214, 170)),
                   (480, (250, 224, 180))])
    sun(l0, (470, 120), 30, (255, 246, 214), (255, 236, 180))
    l1 = blank()
    r1 = rng_for("sabaku", 1)
    mesa = profile(r1, 318, ((2, 8), (5, 6), (11, 3)))
    # Flat-topped mesas: the ridge is clipped to plateaus.
    mesa = np.where(mesa < 310, 270 + (mesa - 270) * 0.15, mesa)
    over(l1, vertical([(260, (196, 150, 150)), (360, (214, 170, 150))]), below(mesa))
    over(l1, (222, 186, 158), below(profile(r1, 352, ((3, 5), (8, 3)))))
    l2 = blank()
    r2 = rng_for("sabaku", 2)
    dune = profile(r2, 392, ((2, 10), (4, 7), (9, 2)))
    over(l2, vertical([(370, (236, 184, 118)), (440, (214, 156, 96))]), below(dune))
    shadow = profile(r2, 412, ((3, 9), (5, 5)))
    over(l2, (196, 138, 86), below(shadow) * 0.5)
    s = Sprites()
    for _ in range(7):
        x, y = r2.uniform(0, W), r2.uniform(410, 440)
        s.capsule((x, y), (x, y - 26), 5, 4, (86, 128, 70, 255))
        s.capsule((x - 9, y - 12), (x - 9, y - 22), 3, 3, (86, 128, 70, 255))
        s.capsule((x - 9, y - 12), (x, y - 12), 3, 3, (86, 128, 70, 255))
    s.onto(l2)
    l3 = blank()
    r3 = rng_for("sabaku", 3)
    ground(l3, r3, GROUND_TOP, [(244, 206, 146), (232, 188, 128), (210, 164, 108)])
    for k in (6, 9, 13):
        wave = profile(r3, 0, ((k, 1.0),))
        for y0 in range(448, 480, 9):
            over(l3, (206, 160, 104), np.clip(1.2 - np.abs(YS[:, None] - (y0 + 2.5 * wave[None, :])),
                                              0, 1) * 0.35)
    s = Sprites()
    pebbles(s, r3, 26, 442, 478, [(166, 122, 86, 255), (190, 148, 104, 255)], 4.0)
    for _ in range(4):
        x = r3.uniform(0, W)
        s.polygon([(x - 34, 447), (x - 20, 424), (x + 6, 418), (x + 30, 430), (x + 38, 447)],
                  (150, 104, 78, 255))
        s.polygon([(x - 20, 424), (x + 6, 418), (x + 12, 430), (x - 12, 434)], (184, 136, 98, 255))
    s.onto(l3)
    return {0: l0, 1: l1, 2: l2, 3: tinted(l3, grain(r3, 3) * (l3[..., 3:4] > 0))}


# --- sougen: grassland -----------------------------------------------------
def clouds(img, rng, count, top, bottom, colour, shade_colour, scale):
    s = Sprites()
    for _ in range(count):
        x, y = rng.uniform(0, W), rng.uniform(top, bottom)
        for i in range(6):
            dx = (i - 2.5) * 16 * scale
            r = scale * (12 + 12 * np.sin(np.pi * (i + 0.5) / 6))
            s.circle((x + dx, y + 4 * scale), r, shade_colour)
        for i in range(5):
            dx = (i - 2) * 15 * scale
            r = scale * (11 + 12 * np.sin(np.pi * (i + 0.5) / 5))
            s.circle((x + dx, y - 2 * scale), r, colour)
    return s.onto(img)


def sougen():
    l0 = gradient([(0, (70, 140, 230)), (300, (160, 208, 246)), (480, (200, 230, 250))])
    r0 = rng_for("sougen", 0)
    clouds(l0, r0, 3, 70, 170, (255, 255, 255, 255), (214, 226, 240, 255), 1.2)
    l1 = blank()
    r1 = rng_for("sougen", 1)
    clouds(l1, r1, 4, 60, 200, (250, 252, 255, 235), (218, 230, 244, 235), 0.9)
    far = profile(r1, 330, ((2, 14), (3, 8), (7, 3)))
    over(l1, vertical([(300, (128, 168, 176)), (380, (140, 184, 160))]), below(far))
    l2 = blank()
    r2 = rng_for("sougen", 2)
    hill = profile(r2, 380, ((2, 16), (5, 6), (9, 2)))
    over(l2, vertical([(350, (110, 172, 84)), (450, (82, 146, 66))]), below(hill))
    s = Sprites()
    for i in range(6):
        x = (i + r2.uniform(0.1, 0.9)) * W / 6
        base = hill[int(x) % W] + 10
        tree(s, x, base, r2.uniform(60, 90), (104, 76, 52, 255), (92, 160, 70, 255), (60, 120, 56, 255))
    s.onto(l2)
    l3 = blank()
    r3 = rng_for("sougen", 3)
    ground(l3, r3, GROUND_TOP, [(124, 192, 82), (96, 168, 64), (72, 140, 52)])
    s = Sprites()
    for _ in range(90):
        x, y = r3.uniform(0, W), r3.uniform(436, 480)
        h = 8 + (y - 430) * 0.35
        c = (64 + int(r3.integers(40)), 140 + int(r3.integers(50)), 50, 255)
        for lean in (-0.5, 0.0, 0.6):
            s.line([(x, y), (x + lean * h, y - h)], c, 2.0)
    for _ in range(20):
        x, y = r3.uniform(0, W), r3.uniform(440, 478)
        c = [(250, 240, 120, 255), (250, 250, 250, 255), (240, 140, 170, 255)][int(r3.integers(3))]
        s.circle((x, y), 2.6, c)
    s.onto(l3)
    return {0: l0, 1: l1, 2: l2, 3: tinted(l3, grain(r3, 3) * (l3[..., 3:4] > 0))}


# --- umi: sea --------------------------------------------------------------
def umi():
    l0 = gradient([(0, (40, 110, 200)), (250, (140, 196, 236)), (320, (226, 236, 240)),
                   (480, (226, 236, 240))])
    sun(l0, (180, 110), 26, (255, 252, 230), (255, 244, 200))
    l1 = blank()
    r1 = rng_for("umi", 1)
    isle = profile(r1, 306, ((2, 9), (5, 5), (9, 2)))
    over(l1, (110, 150, 160), below(isle) * (YS[:, None] < 318))
    sea = vertical([(316, (46, 120, 176)), (400, (34, 96, 156))])
    over(l1, sea, band(316, 400))
    for y0 in range(322, 400, 7):
        wave = profile(r1, y0, ((9, 1.0), (23, 0.6)))
        over(l1, (160, 210, 234), np.clip(1.0 - np.abs(YS[:, None] - wave[None, :]) * 1.4, 0, 1)
             * (0.35 + 0.45 * (np.sin(XS * 2 * np.pi * 13 / W + y0) > 0.55))[None, :])
    l2 = blank()
    r2 = rng_for("umi", 2)
    near = profile(r2, 396, ((4, 3), (10, 2)))
    over(l2, vertical([(390, (34, 104, 160)), (446, (30, 128, 168))]), below(near))
    s = Sprites()
    for _ in range(22):
        x, y = r2.uniform(0, W), r2.uniform(404, 440)
        w = 10 + (y - 400) * 0.6
        s.capsule((x - w, y), (x + w, y), 1.6, 1.6, (220, 240, 248, 230))
    for _ in range(2):
        x = r2.uniform(0, W)
        s.polygon([(x - 30, 402), (x + 28, 402), (x + 20, 412), (x - 22, 412)], (120, 72, 52, 255))
        s.polygon([(x - 2, 400), (x - 2, 344), (x + 26, 396)], (246, 244, 236, 255))
        s.line([(x - 3, 402), (x - 3, 340)], (90, 60, 44, 255), 2.0)
    s.onto(l2)
    l3 = blank()
    r3 = rng_for("umi", 3)
    h = ground(l3, r3, GROUND_TOP, [(246, 230, 190), (236, 214, 170), (220, 196, 150)])
    foam = profile(r3, GROUND_TOP + 2, ((3, 2.0), (7, 1.2)))
    over(l3, (250, 252, 250), np.clip(1.5 - np.abs(YS[:, None] - foam[None, :] - 2), 0, 1) * 0.9)
    over(l3, (92, 170, 196), below(h - 14) * (1 - below(h)) * 0.85)
    s = Sprites()
    pebbles(s, r3, 20, 446, 478, [(250, 236, 220, 255), (210, 170, 150, 255), (236, 200, 196, 255)], 3.2)
    for _ in range(3):
        x, y = r3.uniform(0, W), r3.uniform(452, 474)
        for i in range(5):
            a = -np.pi / 2 + i * 2 * np.pi / 5
            s.capsule((x, y), (x + 9 * np.cos(a), y + 9 * np.sin(a)), 3.2, 1.6, (230, 110, 80, 255))
    s.onto(l3)
    return {0: l0, 1: l1, 2: l2, 3: tinted(l3, grain(r3, 3) * (l3[..., 3:4] > 0))}


# --- yakei: city at night --------------------------------------------------
def skyline(img, rng, base, hmin, hmax, wmin, wmax, body, lit, window):
    s = Sprites()
    # Start part-way in so that the seam falls inside a building, not on an edge.
    start = rng.uniform(wmin * 0.3, wmin * 0.7)
    x = start
    while x < W + start - wmin:
        w = rng.uniform(wmin, wmax)
        w = min(w, W + start - x)
        h = rng.uniform(hmin, hmax)
        s.rect((x, base - h, x + w - 1, 480), body)
        if rng.uniform() < 0.3:
            s.rect((x + w * 0.4, base - h - 18, x + w * 0.46, base - h), body)
        for wy in np.arange(base - h + 8, 476, window[1]):
            for wx in np.arange(x + 5, x + w - 6, window[0]):
                if rng.uniform() < 0.35:
                    s.rect((wx, wy, wx + window[0] * 0.5, wy + window[1] * 0.45), lit)
        x += w + rng.uniform(0, 6)
    return s.onto(img)


def yakei():
    r0 = rng_for("yakei", 0)
    l0 = gradient([(0, (12, 14, 44)), (260, (40, 34, 88)), (380, (112, 60, 110)), (480, (140, 80, 110))])
    stars(l0, r0, 90, 0, 260, 0.6)
    sun(l0, (520, 80), 22, (246, 242, 214), (160, 150, 200))
    l1 = blank()
    r1 = rng_for("yakei", 1)
    skyline(l1, r1, 360, 40, 150, 26, 60, (40, 36, 78, 255), (150, 140, 110, 255), (8, 10))
    l2 = blank()
    r2 = rng_for("yakei", 2)
    skyline(l2, r2, 410, 60, 190, 50, 100, (26, 24, 50, 255), (238, 204, 120, 255), (14, 16))
    l3 = blank()
    r3 = rng_for("yakei", 3)
    # The roof and its railing are kept dark and blue, so the grey gi of both
    # fighters stays clear against them.
    over(l3, vertical([(430, (44, 40, 70)), (480, (28, 26, 46))]), band(430, 480))
    over(l3, (96, 90, 130), band(430, 434))
    s = Sprites()
    for i in range(16):
        x = i * 40.0 + 20
        s.rect((x, 430, x + 38, 480), (70, 68, 84, 90))
    for x in (80.0, 400.0):
        s.rect((x - 4, 300, x + 4, 434), (70, 70, 84, 255))
        s.rect((x - 2, 300, x + 2, 434), (110, 110, 126, 255))
        s.capsule((x, 300), (x + 26, 296), 4, 3, (70, 70, 84, 255))
        s.ellipse((x + 18, 294, x + 40, 306), (255, 236, 170, 255))
    for i in range(32):
        x = i * 20.0 + 10
        s.rect((x, 404, x + 4, 430), (66, 62, 100, 255))
    s.rect((0, 400, W, 406), (88, 82, 124, 255))
    s.onto(l3)
    glow = np.zeros_like(YS)[:, None] + 0 * XS[None, :]
    for x in (80.0, 400.0):
        for dx in (-W, 0, W):
            d = np.hypot((XS[None, :] - x - 29 - dx) / 1.6, YS[:, None] - 440)
            glow = np.maximum(glow, np.clip(1 - d / 60, 0, 1) ** 2 * 0.45 * (YS[:, None] >= 430))
    over(l3, (250, 220, 150), glow)
    return {0: l0, 1: l1, 2: l2, 3: tinted(l3, grain(r3, 2) * (l3[..., 3:4] > 0))}


# --- mori: forest (no backdrop) --------------------------------------------
def mori():
    r1 = rng_for("mori", 1)
    l1 = gradient([(0, (176, 206, 170)), (200, (138, 180, 130)), (480, (92, 136, 92))])
    s = Sprites()
    for _ in range(34):
        x = r1.uniform(0, W)
        w = r1.uniform(6, 14)
        s.rect((x - w, 0, x + w, 480), (112, 146, 110, 255))
    for _ in range(20):
        x, y = r1.uniform(0, W), r1.uniform(-20, 60)
        s.circle((x, y), r1.uniform(40, 70), (104, 150, 100, 255))
    s.onto(l1)
    far = profile(r1, 380, ((3, 6), (8, 4), (17, 2)))
    over(l1, (92, 134, 90), below(far))
    l2 = blank()
    r2 = rng_for("mori", 2)
    s = Sprites()
    for i in range(9):
        x = (i + r2.uniform(0.2, 0.8)) * W / 9
        w = r2.uniform(12, 20)
        s.polygon([(x - w, 480), (x - w * 0.7, 0), (x + w * 0.7, 0), (x + w, 480)], (70, 58, 46, 255))
        s.polygon([(x + w * 0.1, 480), (x + w * 0.2, 0), (x + w * 0.7, 0), (x + w, 480)], (88, 74, 58, 255))
    for _ in range(26):
        x, y = r2.uniform(0, W), r2.uniform(-30, 90)
        s.circle((x, y), r2.uniform(36, 62), (50, 96, 56, 255))
        s.circle((x + 10, y - 8), r2.uniform(20, 36), (70, 120, 66, 255))
    s.onto(l2)
    bushes = profile(r2, 410, ((5, 8), (11, 5), (23, 3)))
    over(l2, vertical([(390, (60, 110, 62)), (440, (46, 88, 52))]), below(bushes))
    l3 = blank()
    r3 = rng_for("mori", 3)
    ground(l3, r3, GROUND_TOP, [(104, 84, 58), (88, 70, 48), (70, 56, 40)])
    s = Sprites()
    for _ in range(14):
        x, y = r3.uniform(0, W), r3.uniform(440, 476)
        for a in np.linspace(-2.6, -0.5, 6):
            s.capsule((x, y), (x + 26 * np.cos(a), y + 20 * np.sin(a)), 2.6, 1.0, (60, 128, 60, 255))
    for _ in range(8):
        x, y = r3.uniform(0, W), r3.uniform(446, 470)
        s.ellipse((x - 7, y - 10, x + 7, y - 2), (200, 60, 50, 255))
        s.rect((x - 2, y - 4, x + 2, y + 4), (236, 224, 200, 255))
    pebbles(s, r3, 14, 446, 478, [(120, 114, 100, 255), (96, 92, 84, 255)], 3.0)
    s.onto(l3)
    return {1: l1, 2: l2, 3: tinted(l3, grain(r3, 3) * (l3[..., 3:4] > 0))}


# --- black: a dark void (no backdrop) --------------------------------------
def black():
    r1 = rng_for("black", 1)
    l1 = gradient([(0, (10, 6, 20)), (300, (26, 14, 44)), (480, (16, 10, 30))])
    for k in range(3):
        wave = profile(r1, 120 + k * 90, ((1, 30), (2, 20), (5, 8)))
        over(l1, (80, 40, 120), np.clip(1 - np.abs(YS[:, None] - wave[None, :]) / 40, 0, 1) ** 3 * 0.35)
    stars(l1, r1, 60, 0, 420, 0.3)
    l2 = blank()
    r2 = rng_for("black", 2)
    s = Sprites()
    for _ in range(9):
        x, y = r2.uniform(0, W), r2.uniform(150, 380)
        r = r2.uniform(10, 26)
        pts = [(x + r * np.cos(a) * (1.0 + 0.3 * np.sin(3 * a + x)), y + r * 0.7 * np.sin(a))
               for a in np.linspace(0, 2 * np.pi, 9)[:-1]]
        s.polygon([(px, py + 3) for px, py in pts], (150, 90, 230, 140))
        s.polygon(pts, (40, 30, 58, 255))
        s.polygon(pts[4:8], (62, 48, 86, 255))
    for _ in range(40):
        x, y = r2.uniform(0, W), r2.uniform(40, 420)
        s.circle((x, y), r2.uniform(1.0, 2.4), (170, 120, 255, 200))
    s.onto(l2)
    l3 = blank()
    r3 = rng_for("black", 3)
    over(l3, vertical([(436, (34, 24, 52)), (480, (18, 12, 30))]), band(436, 480))
    over(l3, (150, 100, 240), band(436, 438))
    for y0, a in ((446, 0.5), (458, 0.4), (472, 0.3)):
        over(l3, (110, 70, 200), band(y0, y0 + 1) * a)
    s = Sprites()
    for i in range(10):
        x = i * 64.0
        s.line([(x, 438), (x - 30, 480)], (110, 70, 200, 120), 1.4)
    s.onto(l3)
    return {1: l1, 2: l2, 3: l3}


# --- iwayama: rocky mountains (no backdrop, no middle layer) ----------------
# Red sandstone under a deep blue sky: grey rock took the grey out of both
# fighters' gi (tools/measure_contrast.py).
def iwayama():
    r1 = rng_for("iwayama", 1)
    l1 = gradient([(0, (58, 104, 178)), (240, (132, 176, 218)), (480, (170, 150, 130))])
    clouds(l1, r1, 3, 60, 130, (244, 246, 250, 255), (214, 220, 230, 255), 1.0)
    peaks = np.full(W, 480.0)
    for _ in range(7):
        cx, hgt, wid = r1.uniform(0, W), r1.uniform(160, 260), r1.uniform(90, 170)
        for dx in (-W, 0, W):
            peaks = np.minimum(peaks, 420 - hgt + np.abs(XS - cx - dx) * hgt / wid)
    peaks += profile(r1, 0, ((17, 3), (31, 2), (53, 1.5)))
    over(l1, vertical([(160, (168, 92, 66)), (420, (120, 60, 46))]), below(peaks))
    snow = below(peaks) * (YS[:, None] < peaks[None, :] + 26) * (YS[:, None] < 250)
    over(l1, (236, 240, 246), snow)
    ridge2 = np.full(W, 480.0)
    for _ in range(9):
        cx, hgt, wid = r1.uniform(0, W), r1.uniform(60, 120), r1.uniform(60, 110)
        for dx in (-W, 0, W):
            ridge2 = np.minimum(ridge2, 440 - hgt + np.abs(XS - cx - dx) * hgt / wid)
    ridge2 += profile(r1, 0, ((23, 2.5), (41, 1.5)))
    over(l1, vertical([(320, (96, 52, 40)), (440, (70, 38, 32))]), below(ridge2))
    l3 = blank()
    r3 = rng_for("iwayama", 3)
    ground(l3, r3, GROUND_TOP, [(176, 120, 80), (150, 98, 66), (118, 76, 54)], ((5, 3.0), (13, 1.5)))
    s = Sprites()
    for _ in range(6):
        x, w, h = r3.uniform(0, W), r3.uniform(30, 60), r3.uniform(24, 46)
        base = 446
        s.polygon([(x - w, base), (x - w * 0.7, base - h * 0.7), (x - w * 0.1, base - h),
                   (x + w * 0.6, base - h * 0.8), (x + w, base)], (110, 58, 42, 255))
        s.polygon([(x - w * 0.7, base - h * 0.7), (x - w * 0.1, base - h), (x + w * 0.1, base - h * 0.5),
                   (x - w * 0.5, base - h * 0.4)], (160, 90, 62, 255))
    pebbles(s, r3, 30, 446, 478, [(104, 62, 46, 255), (190, 140, 100, 255)], 3.5)
    s.onto(l3)
    return {1: l1, 3: tinted(l3, grain(r3, 4) * (l3[..., 3:4] > 0))}


# --- hoshizora: starry sky --------------------------------------------------
def hoshizora():
    r0 = rng_for("hoshizora", 0)
    l0 = gradient([(0, (6, 8, 30)), (260, (22, 30, 74)), (420, (50, 60, 110)), (480, (60, 70, 120))])
    milky = np.clip(1 - np.abs(YS[:, None] - (40 + XS[None, :] * 0.4)) / 70, 0, 1) ** 2
    over(l0, (120, 110, 170), milky * 0.35)
    stars(l0, r0, 420, 0, 380)
    s = Sprites()
    for _ in range(10):
        x, y = r0.uniform(0, W), r0.uniform(20, 300)
        s.line([(x - 5, y), (x + 5, y)], (255, 255, 240, 255), 1.0)
        s.line([(x, y - 5), (x, y + 5)], (255, 255, 240, 255), 1.0)
        s.circle((x, y), 1.8, (255, 255, 250, 255))
    s.onto(l0)
    l1 = blank()
    r1 = rng_for("hoshizora", 1)
    far = profile(r1, 350, ((2, 16), (3, 10), (7, 4), (15, 1.5)))
    over(l1, vertical([(300, (36, 44, 84)), (420, (28, 34, 66))]), below(far))
    l2 = blank()
    r2 = rng_for("hoshizora", 2)
    hill = profile(r2, 404, ((2, 10), (5, 5), (11, 2)))
    over(l2, (20, 26, 48), below(hill))
    s = Sprites()
    for i in range(5):
        x = (i + r2.uniform(0.1, 0.9)) * W / 5
        base = hill[int(x) % W] + 6
        h = r2.uniform(60, 100)
        for k in range(4):
            y = base - h * (0.3 + k * 0.2)
            w = h * (0.3 - k * 0.06)
            s.polygon([(x - w, y + h * 0.18), (x, y - h * 0.2), (x + w, y + h * 0.18)], (16, 20, 40, 255))
        s.rect((x - 3, base - h * 0.3, x + 3, base), (16, 20, 40, 255))
    s.onto(l2)
    l3 = blank()
    r3 = rng_for("hoshizora", 3)
    ground(l3, r3, GROUND_TOP, [(44, 70, 70), (32, 54, 58), (22, 36, 44)])
    s = Sprites()
    for _ in range(70):
        x, y = r3.uniform(0, W), r3.uniform(436, 480)
        h = 6 + (y - 430) * 0.3
        for lean in (-0.5, 0.1, 0.6):
            s.line([(x, y), (x + lean * h, y - h)], (40, 76, 70, 255), 1.8)
    for _ in range(14):
        x, y = r3.uniform(0, W), r3.uniform(380, 470)
        s.circle((x, y), 5, (220, 250, 140, 60))
        s.circle((x, y), 1.8, (240, 255, 170, 255))
    s.onto(l3)
    return {0: l0, 1: l1, 2: l2, 3: tinted(l3, grain(r3, 2) * (l3[..., 3:4] > 0))}


STAGES = (("sabaku", sabaku), ("sougen", sougen), ("umi", umi), ("yakei", yakei),
          ("mori", mori), ("black", black), ("iwayama", iwayama), ("hoshizora", hoshizora))


def main():
    os.makedirs(OUT, exist_ok=True)
    count = 0
    for stem, build in STAGES:
        layers = build()
        for layer in range(4):
            path = os.path.join(OUT, f"{stem}_layer{layer}.png")
            if layer in layers:
                save_png(to_image(layers[layer]), path)
                count += 1
            elif os.path.exists(path):
                os.remove(path)
    print(f"wrote {count} layers to {OUT}")


if __name__ == "__main__":
    main()
