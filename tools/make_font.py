#!/usr/bin/python3
"""Draws the game's pixel font and writes assets/font/FAMania/FAMania2.6.TTF.

Every glyph is a bitmap on a 10-pixel em: one font pixel is 100 units of a
1000-unit em, so SDL_ttf at 20 and 40 pixels per em puts each font pixel on an
exact 2x2 or 4x4 block of screen pixels. The face is monospaced with an advance
of one em, because the game centres texts at 20 or 40 pixels per character.

Run alone: /usr/bin/python3 tools/make_font.py
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.O_S_2f_2 import Panose as Panose_

FAMILY = "FAMania"
STYLE = "Regular"
VERSION = "Version 2.600"
UNITS_PER_EM = 1000
PIXEL = 100  # font units per font pixel
ADVANCE = 10  # font pixels per character
CAP_ROWS = 7  # rows 0..6 sit on the baseline; rows 7 and 8 hang below it
ASCENT = 8  # one empty row above the capitals
DESCENT = 2
LEFT = 2  # empty columns before a glyph, so 6-wide glyphs sit in the middle

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "font",
                   "FAMania", "FAMania2.6.TTF")

# Five-column drawings, thickened to six columns with two-pixel vertical
# strokes by Embolden(). Rows from the top of the capitals; a 9-row glyph has
# two rows below the baseline.
# fmt: off
THIN = {
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    "&": [".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"],
    "'": ["..#..", "..#..", ".#...", ".....", ".....", ".....", "....."],
    "(": ["...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."],
    ")": [".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    ",": [".....", ".....", ".....", ".....", ".....", "..#..", "..#..", ".#..."],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", "..#..", "..#.."],
    "/": ["....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."],
    ":": [".....", "..#..", "..#..", ".....", "..#..", "..#..", "....."],
    ";": [".....", "..#..", "..#..", ".....", "..#..", "..#..", ".#..."],
    "<": ["...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."],
    "=": [".....", ".....", "#####", ".....", "#####", ".....", "....."],
    ">": [".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."],
    "?": [".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "..##.", ".#...", "#....", "#####"],
    "3": ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#..#.", "#...#", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "[": [".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."],
    "\\": ["#....", "#....", ".#...", "..#..", "...#.", "....#", "....#"],
    "]": [".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."],
    "_": [".....", ".....", ".....", ".....", ".....", ".....", "#####"],
    "`": [".#...", "..#..", ".....", ".....", ".....", ".....", "....."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "b": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."],
    "c": [".....", ".....", ".####", "#....", "#....", "#....", ".####"],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "f": ["..##.", ".#...", ".#...", "####.", ".#...", ".#...", ".#..."],
    "g": [".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."],
    "h": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "j": ["...#.", ".....", "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "k": ["#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "p": [".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."],
    "q": [".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####"],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    "y": [".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."],
    "z": [".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"],
    "{": ["...##", "..#..", "..#..", ".#...", "..#..", "..#..", "...##"],
    "|": ["..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "}": ["##...", "..#..", "..#..", "...#.", "..#..", "..#..", "##..."],
    "~": [".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."],
}

# Glyphs whose thin strokes would run together when thickened: drawn as they
# are shown, already bold.
BOLD = {
    # A slash through the zero, so it never reads as a capital O.
    "0": [".####.", "##..##", "##..##", "##.###", "###.##", "##..##", ".####."],
    '"': ["##.##.", "##.##.", ".#..#.", "......", "......", "......", "......"],
    "#": [".##.##.", "#######", ".##.##.", ".##.##.", "#######", ".##.##.", "......."],
    "$": ["..##..", ".#####", "##....", ".####.", "....##", "#####.", "..##.."],
    "%": ["##...##", "##..##.", "...##..", "..##...", ".##..##", "##...##", "......."],
    "*": ["......", "##..##", ".####.", "######", ".####.", "##..##", "......"],
    "@": [".####.", "##..##", "##.###", "##.###", "##.###", "##....", ".####."],
    "^": ["..##..", ".####.", "##..##", "......", "......", "......", "......"],
    "K": ["##..##", "##.##.", "####..", "###...", "####..", "##.##.", "##..##"],
    "M": ["##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##"],
    "N": ["##...##", "###..##", "####.##", "##.####", "##..###", "##...##", "##...##"],
    "Q": [".####.", "##..##", "##..##", "##..##", "##.###", "##..##", ".###.#"],
    "V": ["##..##", "##..##", "##..##", "##..##", "##..##", ".####.", "..##.."],
    "W": ["##...##", "##...##", "##...##", "##.#.##", "#######", "###.###", "##...##"],
    "X": ["##..##", "##..##", ".####.", "..##..", ".####.", "##..##", "##..##"],
    "m": [".......", ".......", "######.", "##.#.##", "##.#.##", "##.#.##", "##.#.##"],
    "w": [".......", ".......", "##...##", "##...##", "##.#.##", "##.#.##", ".##.##."],
}
# fmt: on


def Embolden(rows):
    """Doubles every lit pixel to the right: the heavy arcade look."""
    out = []
    for row in rows:
        cells = [c == "#" for c in row] + [False]
        out.append("".join("#" if cells[i] or (i > 0 and cells[i - 1]) else "."
                           for i in range(len(cells))))
    return out


def Bitmap(char):
    if char in BOLD:
        return BOLD[char]
    return Embolden(THIN[char])


def CheckTables():
    printable = [chr(c) for c in range(0x20, 0x7F)]
    missing = [c for c in printable if c not in THIN and c not in BOLD]
    both = sorted(set(THIN) & set(BOLD))
    if missing or both:
        sys.exit("font tables: missing %r, drawn twice %r" % (missing, both))
    for char in printable:
        rows = Bitmap(char)
        if len(rows) not in (CAP_ROWS, CAP_ROWS + 1, CAP_ROWS + DESCENT):
            sys.exit("glyph %r has %d rows" % (char, len(rows)))
        if any(len(r) != len(rows[0]) for r in rows) or LEFT + len(rows[0]) > ADVANCE:
            sys.exit("glyph %r has a ragged or too wide bitmap" % char)


def DrawPixels(pen, pixels):
    """One clockwise square per lit pixel; neighbours touch but never overlap."""
    for x, y in pixels:
        x0, y0 = x * PIXEL, y * PIXEL
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y0 + PIXEL))
        pen.lineTo((x0 + PIXEL, y0 + PIXEL))
        pen.lineTo((x0 + PIXEL, y0))
        pen.closePath()


def GlyphFromBitmap(rows):
    pixels = []
    for r, row in enumerate(rows):
        # Row r's bottom edge in font pixels above the baseline.
        y = CAP_ROWS - 1 - r
        for c, cell in enumerate(row):
            if cell == "#":
                pixels.append((LEFT + c, y))
    pen = TTGlyphPen(None)
    DrawPixels(pen, pixels)
    return pen.glyph()


def NotdefGlyph():
    # An empty box, so a missing character shows as something.
    pixels = [(x, y) for x in range(2, 8) for y in range(0, 7)
              if x in (2, 7) or y in (0, 6)]
    pen = TTGlyphPen(None)
    DrawPixels(pen, pixels)
    return pen.glyph()


def Panose():
    # Family "text", proportion "monospaced"; the rest "any".
    panose = Panose_()
    for field in ("bSerifStyle", "bWeight", "bContrast", "bStrokeVariation", "bArmStyle",
                  "bLetterForm", "bMidline", "bXHeight"):
        setattr(panose, field, 0)
    panose.bFamilyType = 2
    panose.bProportion = 9
    return panose


def GlyphName(char):
    return "uni%04X" % ord(char)


def Build():
    CheckTables()
    chars = [chr(c) for c in range(0x20, 0x7F)]
    order = [".notdef"] + [GlyphName(c) for c in chars]
    glyphs = {".notdef": NotdefGlyph()}
    for char in chars:
        glyphs[GlyphName(char)] = GlyphFromBitmap(Bitmap(char))

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(c): GlyphName(c) for c in chars})
    fb.setupGlyf(glyphs)
    glyf = fb.font["glyf"]
    metrics = {}
    for name in order:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        metrics[name] = (ADVANCE * PIXEL, getattr(glyph, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT * PIXEL, descent=-DESCENT * PIXEL, lineGap=0)
    fb.setupNameTable({
        "familyName": FAMILY,
        "styleName": STYLE,
        "uniqueFontIdentifier": "%s-%s;2.6" % (FAMILY, STYLE),
        "fullName": "%s %s" % (FAMILY, STYLE),
        "psName": "%s-%s" % (FAMILY, STYLE),
        "version": VERSION,
    })
    fb.setupOS2(
        sTypoAscender=ASCENT * PIXEL, sTypoDescender=-DESCENT * PIXEL, sTypoLineGap=0,
        usWinAscent=ASCENT * PIXEL, usWinDescent=DESCENT * PIXEL,
        xAvgCharWidth=ADVANCE * PIXEL, sxHeight=5 * PIXEL, sCapHeight=CAP_ROWS * PIXEL,
        usWeightClass=700, fsSelection=0x20,
        panose=Panose())
    fb.setupPost(isFixedPitch=1)
    fb.font["head"].fontRevision = 2.6
    # A fixed date keeps the file byte-for-byte the same on every run.
    fb.font["head"].created = fb.font["head"].modified = 3600 * 24 * 365 * 90
    fb.font["head"].macStyle = 0x01

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    fb.font.recalcTimestamp = False
    fb.save(OUT)
    print("wrote", os.path.normpath(OUT))


def ExpectedCell(char, scale):
    """The glyph as the screen should show it: each font pixel a scale x scale block."""
    cell = [[0] * (ADVANCE * scale) for _ in range((ASCENT + DESCENT) * scale)]
    for r, row in enumerate(Bitmap(char)):
        for c, lit in enumerate(row):
            if lit != "#":
                continue
            for dy in range(scale):
                for dx in range(scale):
                    cell[(ASCENT - CAP_ROWS + r) * scale + dy][(LEFT + c) * scale + dx] = 1
    return cell


def Check(chart_path):
    """Renders the built font with FreeType (through PIL) and compares every
    printable character, and a few game texts, with the bitmaps pixel by pixel."""
    from PIL import Image, ImageDraw, ImageFont

    failures = []
    texts = ["VORNAK", "FIGHT!", "K.O.", "Version1.00", "%", "0123456789"]
    for scale in (2, 4):
        size = ADVANCE * scale
        font = ImageFont.truetype(OUT, size)
        ascent, descent = font.getmetrics()
        if (ascent, descent) != (ASCENT * scale, DESCENT * scale):
            failures.append("size %d: ascent/descent %d/%d" % (size, ascent, descent))
        for text in [chr(c) for c in range(0x20, 0x7F)] + texts:
            if font.getlength(text) != size * len(text):
                failures.append("size %d: %r advances %s" % (size, text, font.getlength(text)))
            image = Image.new("1", (size * len(text), size), 0)
            draw = ImageDraw.Draw(image)
            draw.fontmode = "1"
            draw.text((0, 0), text, font=font, fill=1)
            got = image.load()
            for i, char in enumerate(text):
                want = ExpectedCell(char, scale)
                bad = sum(1 for y in range(size) for x in range(size)
                          if bool(got[i * size + x, y]) != bool(want[y][x]))
                if bad:
                    failures.append("size %d: %r in %r differs in %d pixels" % (size, char, text, bad))
    if chart_path:
        WriteChart(chart_path)
    for failure in failures:
        print(failure)
    print("check:", "FAILED" if failures else "every glyph pixel-exact at 20 and 40")
    return not failures


def WriteChart(path):
    from PIL import Image, ImageDraw, ImageFont

    font = ImageFont.truetype(OUT, 20)
    lines = ["".join(chr(c) for c in range(start, min(start + 16, 0x7F)))
             for start in range(0x20, 0x7F, 16)] + ["", "VORNAK FIGHT! K.O.", "Version1.00 99%"]
    image = Image.new("RGB", (20 * 21, 20 * (len(lines) + 1)), (40, 40, 40))
    draw = ImageDraw.Draw(image)
    draw.fontmode = "1"
    for i, line in enumerate(lines):
        draw.text((20, 10 + 20 * i), line, font=font, fill=(255, 255, 0))
    big = ImageFont.truetype(OUT, 40)
    wide = Image.new("RGB", (image.width, image.height + 60), (40, 40, 40))
    wide.paste(image, (0, 0))
    draw = ImageDraw.Draw(wide)
    draw.fontmode = "1"
    draw.text((20, image.height + 5), "FIGHT!", font=big, fill=(255, 128, 128))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    wide.save(path)
    print("wrote", path)


if __name__ == "__main__":
    Build()
    # --check [chart.png]: render the result and compare it with the bitmaps.
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        sys.exit(0 if Check(sys.argv[2] if len(sys.argv) > 2 else None) else 1)
