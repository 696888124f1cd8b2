#!/usr/bin/python3
"""Contact sheets for reviewing the pictures: docs/fighter_sheet.png shows all
52 fighter pictures with their names and a few as the two players see them;
docs/stage_sheet.png shows the eight stages composed as the game draws them,
with both fighters standing in them."""
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_fighter import POSES  # noqa: E402
from make_stages import STAGES  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAYER = os.path.join(ROOT, "assets", "image", "player")
STAGE = os.path.join(ROOT, "assets", "image", "stage")
DOCS = os.path.join(ROOT, "docs")
FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# How the game draws the two fighters: position, brightness, mirrored.
WHITE = ((110, 120), 192, False)
BLACK = ((230, 120), 128, True)
SHOWCASE = ("Tachi1", "Blow2", "Assult3", "LowKick2", "Sweep4", "ChuudanKyouYarare1", "KO5")


def font(size):
    try:
        return ImageFont.truetype(FONT_PATH, size)
    except OSError:
        return ImageFont.load_default()


def load(path):
    """A picture as the game loads it: pure black is the colour key."""
    a = np.array(Image.open(path).convert("RGBA"))
    a[(a[..., 0] == 0) & (a[..., 1] == 0) & (a[..., 2] == 0), 3] = 0
    return Image.fromarray(a, "RGBA")


def as_drawn(image, brightness, mirrored):
    a = np.array(image).astype(np.float64)
    a[..., :3] *= brightness / 255.0
    out = Image.fromarray(np.rint(a).astype(np.uint8), "RGBA")
    return out.transpose(Image.Transpose.FLIP_LEFT_RIGHT) if mirrored else out


def fighter_sheet():
    names = list(POSES)
    cols, cell_w, cell_h, label = 8, 150, 180, 18
    rows = (len(names) + cols - 1) // cols
    show_h = 200
    sheet = Image.new("RGBA", (cols * cell_w, rows * (cell_h + label) + 40 + show_h),
                      (128, 128, 128, 255))
    draw = ImageDraw.Draw(sheet)
    small = font(11)
    for i, name in enumerate(names):
        x, y = (i % cols) * cell_w, (i // cols) * (cell_h + label)
        sprite = load(os.path.join(PLAYER, name + ".png")).resize((cell_w, cell_h), Image.LANCZOS)
        draw.rectangle((x, y, x + cell_w - 1, y + cell_h - 1), outline=(112, 112, 112, 255))
        sheet.alpha_composite(sprite, (x, y))
        draw.text((x + 4, y + cell_h + 2), name, fill=(255, 255, 255, 255), font=small)
    top = rows * (cell_h + label) + 8
    draw.text((4, top), "As drawn in the game: White at 192/255, Black mirrored at 128/255",
              fill=(255, 255, 255, 255), font=font(14))
    top += 24
    pair_w = cell_w * 8 // len(SHOWCASE)
    for i, name in enumerate(SHOWCASE):
        sprite = load(os.path.join(PLAYER, name + ".png"))
        size = (pair_w // 2 + 14, (pair_w // 2 + 14) * 360 // 300)
        white = as_drawn(sprite, 192, False).resize(size, Image.LANCZOS)
        black = as_drawn(sprite, 128, True).resize(size, Image.LANCZOS)
        x = i * pair_w
        sheet.alpha_composite(white, (x, top))
        sheet.alpha_composite(black, (x + pair_w - size[0], top))
    os.makedirs(DOCS, exist_ok=True)
    sheet.convert("RGB").save(os.path.join(DOCS, "fighter_sheet.png"))


# How far each layer slides for one step of the background's scroll.
LAYER_SPEEDS = {1: 1, 2: 3, 3: 10}


def stage_background(stem, scroll=0):
    """A stage's layers at a scroll, as the game draws them behind the fighters."""
    screen = Image.new("RGBA", (640, 480), (255, 255, 255, 255))
    path0 = os.path.join(STAGE, f"{stem}_layer0.png")
    if os.path.exists(path0):
        # The backdrop is drawn opaque, its transparency ignored.
        screen.paste(Image.open(path0).convert("RGB"), (0, 0))
    for layer in (1, 2, 3):
        path = os.path.join(STAGE, f"{stem}_layer{layer}.png")
        if not os.path.exists(path):
            continue
        image = load(path)
        # Each layer wraps around: two copies, 640 apart, cover the screen.
        offset = (640 + int(scroll * LAYER_SPEEDS[layer])) % 640
        for x in (offset - 640, offset):
            screen.alpha_composite(image, (x, 0))
    return screen


def compose_stage(stem):
    """One match frame's background and fighters at scroll 0, as the game draws them."""
    screen = stage_background(stem)
    sprite = load(os.path.join(PLAYER, "Tachi1.png"))
    for (pos, brightness, mirrored) in (WHITE, BLACK):
        drawn = as_drawn(sprite, brightness, mirrored)
        layer = Image.new("RGBA", screen.size, (0, 0, 0, 0))
        layer.paste(drawn, pos)
        screen.alpha_composite(layer)
    return screen


def stage_sheet():
    cols, w, h, label = 2, 640, 480, 24
    rows = (len(STAGES) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * w, rows * (h + label)), (64, 64, 64))
    draw = ImageDraw.Draw(sheet)
    for i, (stem, _) in enumerate(STAGES):
        x, y = (i % cols) * w, (i // cols) * (h + label)
        sheet.paste(compose_stage(stem).convert("RGB"), (x, y + label))
        draw.text((x + 6, y + 3), f"{i} {stem}", fill=(255, 255, 255), font=font(16))
    os.makedirs(DOCS, exist_ok=True)
    sheet.save(os.path.join(DOCS, "stage_sheet.png"))


def main():
    fighter_sheet()
    stage_sheet()
    print(f"wrote {DOCS}/fighter_sheet.png and {DOCS}/stage_sheet.png")


if __name__ == "__main__":
    main()
