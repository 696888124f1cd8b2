#!/usr/bin/python3
"""Draws the desktop icon from the game's own fighter picture: White and Black
face each other in their stance on a dark rounded square, as in a match.
    tools/make_icon.py  ->  packaging/vornak-quelmir-dumro.png (128x128)"""
import os

from PIL import Image, ImageDraw, ImageEnhance, ImageOps

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "image", "player", "Tachi1.png")
TARGET = os.path.join(ROOT, "packaging", "vornak-quelmir-dumro.png")
SIZE = 128
# Supersampled, then reduced, so the rounded edge and the figures are smooth.
SCALE = 4


def background(size):
    tile = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(tile)
    # Night-blue at the top to a dark floor, like the stages behind a match.
    for y in range(size):
        t = y / (size - 1)
        colour = (int(40 - 25 * t), int(48 - 30 * t), int(96 - 60 * t), 255)
        draw.line([(0, y), (size, y)], fill=colour)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=size // 6, fill=255)
    tile.putalpha(mask)
    return tile


def shaded(figure, factor):
    rgb = ImageEnhance.Brightness(figure.convert("RGB")).enhance(factor)
    rgb.putalpha(figure.getchannel("A"))
    return rgb


def main():
    big = SIZE * SCALE
    tile = background(big)
    figure = Image.open(SOURCE).convert("RGBA")
    figure = figure.crop(figure.getbbox())
    height = int(big * 0.8)
    width = figure.width * height // figure.height
    figure = figure.resize((width, height), Image.LANCZOS)
    white = shaded(figure, 0.9)
    black = shaded(ImageOps.mirror(figure), 0.55)
    top = big - height - big // 20
    # Their fists meet in the middle: the figures overlap by a sixth of a width.
    gap = (big + width // 6 - 2 * width) // 2
    tile.alpha_composite(white, (gap, top))
    tile.alpha_composite(black, (big - gap - width, top))
    # Keep the figures inside the rounded square.
    mask = background(big).getchannel("A")
    tile.putalpha(Image.composite(tile.getchannel("A"), mask, mask))
    tile.resize((SIZE, SIZE), Image.LANCZOS).save(TARGET, optimize=True)
    print("wrote", os.path.relpath(TARGET, ROOT))


if __name__ == "__main__":
    main()
