"""Supersampled drawing shared by the picture generators.

Shapes are drawn at SCALE times the final size and box-filtered down with
premultiplied alpha, which gives smooth edges without dark fringes.
"""
import math

import numpy as np
from PIL import Image, ImageDraw

SCALE = 4

# The game treats pure black as transparent, so drawn "black" is this near-black.
INK = (24, 20, 28)


class Canvas:
    """An RGBA picture drawn at SCALE times its final size."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.image = Image.new("RGBA", (width * SCALE, height * SCALE), background)
        self.draw = ImageDraw.Draw(self.image)

    def circle(self, centre, radius, colour):
        x, y = centre
        r = radius * SCALE
        cx, cy = x * SCALE, y * SCALE
        self.draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour)

    def ellipse(self, box, colour):
        self.draw.ellipse(tuple(v * SCALE for v in box), fill=colour)

    def polygon(self, points, colour):
        self.draw.polygon([(x * SCALE, y * SCALE) for x, y in points], fill=colour)

    def line(self, points, colour, width):
        pts = [(x * SCALE, y * SCALE) for x, y in points]
        self.draw.line(pts, fill=colour, width=max(1, round(width * SCALE)), joint="curve")
        r = width * SCALE / 2
        for x, y in (pts[0], pts[-1]):
            self.draw.ellipse((x - r, y - r, x + r, y + r), fill=colour)

    def rect(self, box, colour):
        x0, y0, x1, y1 = box
        self.draw.rectangle((x0 * SCALE, y0 * SCALE, x1 * SCALE - 1, y1 * SCALE - 1), fill=colour)

    def capsule(self, p0, p1, r0, r1, colour):
        """A tapered capsule: two discs joined by their outer tangents."""
        self.circle(p0, r0, colour)
        self.circle(p1, r1, colour)
        self.polygon(capsule_outline(p0, p1, r0, r1), colour)

    def result(self):
        return downsample(self.image, SCALE)


def capsule_outline(p0, p1, r0, r1):
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    d = math.hypot(dx, dy)
    if d < 1e-6:
        return [p0, p0, p0]
    ux, uy = dx / d, dy / d
    vx, vy = -uy, ux
    s = max(-1.0, min(1.0, (r0 - r1) / d))
    c = math.sqrt(1.0 - s * s)
    n1 = (ux * s + vx * c, uy * s + vy * c)
    n2 = (ux * s - vx * c, uy * s - vy * c)
    return [
        (p0[0] + r0 * n1[0], p0[1] + r0 * n1[1]),
        (p1[0] + r1 * n1[0], p1[1] + r1 * n1[1]),
        (p1[0] + r1 * n2[0], p1[1] + r1 * n2[1]),
        (p0[0] + r0 * n2[0], p0[1] + r0 * n2[1]),
    ]


def downsample(image, factor):
    """Box-filters an RGBA image by an integer factor with premultiplied alpha."""
    a = np.asarray(image, dtype=np.float64)
    h, w = a.shape[0] // factor, a.shape[1] // factor
    alpha = a[..., 3:4] / 255.0
    pre = np.concatenate([a[..., :3] * alpha, alpha], axis=2)
    pre = pre.reshape(h, factor, w, factor, 4).mean(axis=(1, 3))
    out_a = pre[..., 3:4]
    rgb = np.where(out_a > 1e-6, pre[..., :3] / np.maximum(out_a, 1e-6), 0.0)
    out = np.concatenate([rgb, out_a * 255.0], axis=2)
    return Image.fromarray(np.clip(np.rint(out), 0, 255).astype(np.uint8), "RGBA")


def clear_colour_key(image):
    """Fully transparent pixels become (0,0,0,0); visible pure black is nudged off the key."""
    a = np.array(image)
    transparent = a[..., 3] == 0
    a[transparent] = 0
    keyed = (~transparent) & (a[..., 0] == 0) & (a[..., 1] == 0) & (a[..., 2] == 0)
    a[keyed, 0:3] = INK
    return Image.fromarray(a, "RGBA")


def shade(colour, factor):
    return tuple(max(1, min(255, round(c * factor))) for c in colour[:3])
