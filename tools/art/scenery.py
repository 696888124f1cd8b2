"""Building blocks for the stage layers: float RGBA pictures, periodic ridges
and objects drawn with wrap-around so that every scrolled layer tiles at its
own width without a seam."""
import math

import numpy as np
from PIL import Image

from art.raster import Canvas, clear_colour_key

W, H = 640, 480
XS = np.arange(W, dtype=np.float64)
YS = np.arange(H, dtype=np.float64)


def blank():
    return np.zeros((H, W, 4), dtype=np.float64)


def gradient(stops):
    """An opaque picture whose colour runs through (y, colour) stops from top to bottom."""
    ys = [y for y, _ in stops]
    img = blank()
    for ch in range(3):
        img[..., ch] = np.interp(YS, ys, [c[ch] for _, c in stops])[:, None]
    img[..., 3] = 255.0
    return img


def over(img, colour, mask):
    """Paints colour (a tuple or an H×W×3 array) where mask (0..1) covers, over img."""
    m = np.clip(mask, 0.0, 1.0)[..., None]
    col = np.asarray(colour, dtype=np.float64)
    if col.ndim == 1:
        col = np.broadcast_to(col[:3], (H, W, 3))
    src_a = m
    dst_a = img[..., 3:4] / 255.0
    out_a = src_a + dst_a * (1.0 - src_a)
    rgb = (col * src_a + img[..., :3] * dst_a * (1.0 - src_a)) / np.maximum(out_a, 1e-9)
    img[..., :3] = np.where(out_a > 0, rgb, 0.0)
    img[..., 3:4] = out_a * 255.0
    return img


def profile(rng, base, terms):
    """Heights over x made of sines whose periods divide the width, so they repeat at 640."""
    h = np.full(W, float(base))
    for k, amp in terms:
        h += amp * np.sin(2 * math.pi * k * XS / W + rng.uniform(0, 2 * math.pi))
    return h


def below(heights):
    """Coverage of everything below a ridge line, anti-aliased along the edge."""
    return np.clip(YS[:, None] + 1.0 - heights[None, :], 0.0, 1.0)


def band(top, bottom):
    return below(np.full(W, float(top))) * (1.0 - below(np.full(W, float(bottom))))


def vertical(stops):
    """An H×W×3 colour field running through (y, colour) stops."""
    ys = [y for y, _ in stops]
    out = np.empty((H, W, 3))
    for ch in range(3):
        out[..., ch] = np.interp(YS, ys, [c[ch] for _, c in stops])[:, None]
    return out


def grain(rng, amount):
    """Per-pixel colour noise, the same in all three channels."""
    return rng.normal(0.0, amount, (H, W, 1))


def tinted(img, noise):
    img[..., :3] = np.clip(img[..., :3] + noise, 0, 255)
    return img


class Sprites:
    """Shapes drawn three times, 640 pixels apart, so they wrap at the edges."""

    def __init__(self):
        self.canvas = Canvas(W, H)

    def _each(self, fn, points):
        for dx in (-W, 0, W):
            fn([(x + dx, y) for x, y in points])

    def polygon(self, points, colour):
        self._each(lambda p: self.canvas.polygon(p, colour), points)

    def line(self, points, colour, width):
        self._each(lambda p: self.canvas.line(p, colour, width), points)

    def circle(self, centre, radius, colour):
        self._each(lambda p: self.canvas.circle(p[0], radius, colour), [centre])

    def ellipse(self, box, colour):
        x0, y0, x1, y1 = box
        self._each(lambda p: self.canvas.ellipse((p[0][0], p[0][1], p[1][0], p[1][1]), colour),
                   [(x0, y0), (x1, y1)])

    def rect(self, box, colour):
        x0, y0, x1, y1 = box
        self._each(lambda p: self.canvas.rect((p[0][0], p[0][1], p[1][0], p[1][1]), colour),
                   [(x0, y0), (x1, y1)])

    def capsule(self, p0, p1, r0, r1, colour):
        self._each(lambda p: self.canvas.capsule(p[0], p[1], r0, r1, colour), [p0, p1])

    def onto(self, img):
        """Composites the drawn shapes over a float picture."""
        top = np.asarray(self.canvas.result(), dtype=np.float64)
        a = top[..., 3] / 255.0
        return over(img, top[..., :3], a)


def to_image(img):
    out = np.clip(np.rint(img), 0, 255).astype(np.uint8)
    return clear_colour_key(Image.fromarray(out, "RGBA"))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))
