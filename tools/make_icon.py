#!/usr/bin/python3
"""Draws the desktop icon from the game's own fighter picture: White in his
high kick on a warm red ground, at every usual hicolor size.
    tools/make_icon.py  ->  packaging/icons/hicolor/NxN/apps/vornak-quelmir-dumro.png
                            for N in 16, 32, 48, 64, 128, 256

One figure, not two: two fighters pressed together read as a hug at 128 px
and as a blob at 32. The kick's diagonal and the red ground keep a clear
outline down to 16 px."""
import os

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "image", "player", "Assult3.png")
TARGET = os.path.join(ROOT, "packaging", "icons", "hicolor", "{0}x{0}", "apps",
                      "vornak-quelmir-dumro.png")
SIZES = [16, 32, 48, 64, 128, 256]
# Drawn once large, then reduced to each size, so the edges are smooth.
BIG = 1024


def Ground(size):
    """A rounded square, bright red in the middle to deep red at the rim."""
    tile = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(tile)
    steps = 64
    for i in range(steps):
        t = i / (steps - 1)
        inset = int(t * size * 0.42)
        colour = (int(120 + 110 * t), int(20 + 50 * t), int(24 + 16 * t), 255)
        draw.rounded_rectangle([inset, inset, size - 1 - inset, size - 1 - inset],
                               radius=max(size // 6 - inset // 2, 1), fill=colour)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=size // 6, fill=255)
    tile.putalpha(mask)
    return tile


def Figure(size):
    """The kick, cropped, scaled to fill most of the tile, with a dark rim
    around the silhouette that survives the reduction to 16 px."""
    figure = Image.open(SOURCE).convert("RGBA")
    figure = figure.crop(figure.getbbox())
    scale = size * 0.84 / max(figure.width, figure.height)
    figure = figure.resize((round(figure.width * scale), round(figure.height * scale)),
                           Image.LANCZOS)
    alpha = figure.getchannel("A")
    rim = alpha.filter(ImageFilter.MaxFilter(2 * (size // 96) + 1))
    outlined = Image.new("RGBA", figure.size, (28, 10, 12, 0))
    outlined.putalpha(rim)
    outlined.alpha_composite(figure)
    return outlined


def Main():
    tile = Ground(BIG)
    figure = Figure(BIG)
    # Centred, a little low: the kick's foot reaches into the top right.
    tile.alpha_composite(figure, ((BIG - figure.width) // 2, (BIG - figure.height) * 3 // 5))
    mask = Ground(BIG).getchannel("A")
    tile.putalpha(Image.composite(tile.getchannel("A"), mask, mask))
    for size in SIZES:
        path = TARGET.format(size)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tile.resize((size, size), Image.LANCZOS).save(path, optimize=True)
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    Main()
