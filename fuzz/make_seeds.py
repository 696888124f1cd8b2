#!/usr/bin/env python3
"""Writes the starting inputs of the fuzz targets: folders of music names for
the scan, and our own assets, test sounds and tiny pictures of every pixel
layout for the media loader, each behind the bytes that choose what is done,
and the stored replays for the replay reader.
    make_seeds.py <source dir> <output dir>"""
import io
import math
import os
import struct
import sys
import wave

from PIL import Image

src, out = sys.argv[1], sys.argv[2]
FILE, BROKEN, FOLDER, LINK_FILE, LINK_FOLDER, DANGLING = range(6)
MP3, OGG, MP3_UPPER, OGG_UPPER = 0, 1, 2, 3
NEAR_MISS = 7  # ".mp"


def entry(kind, suffix, stem, copies=1, length=0):
    stem = stem.encode() if isinstance(stem, str) else stem
    return bytes([kind, suffix, copies - 1, 0 if length == 0 else length - 229, len(stem)]) + stem


def save(target, name, data):
    os.makedirs(os.path.join(out, target), exist_ok=True)
    with open(os.path.join(out, target, name), "wb") as f:
        f.write(data)


# Music folders.
save("bgm_scan", "mixed", bytes([5]) + entry(FILE, MP3, "track", 3) + entry(FILE, OGG, "loop", 2))
save("bgm_scan", "full", bytes([50]) + entry(FILE, MP3, "m", 60) + entry(FILE, OGG, "o", 4))
save("bgm_scan", "edge_length", bytes([0]) + entry(FILE, MP3, "a", 1, 249) + entry(FILE, OGG, "b", 1, 250))
save("bgm_scan", "kinds", bytes([2]) + b"".join(
    entry(kind, MP3_UPPER, "k%d" % kind) for kind in range(6)) + entry(FILE, NEAR_MISS, "near"))
save("bgm_scan", "bytes", bytes([1]) + entry(BROKEN, OGG_UPPER, b"caf\xc3\xa9 \xff\x01 x") +
     entry(LINK_FILE, MP3, " spaced name "))


def media(kind, params, payload, text=b""):
    head = bytes([kind]) + bytes(params[:4]) + bytes([len(text)])
    return head + text + payload


def read(path):
    with open(os.path.join(src, path), "rb") as f:
        return f.read()


# Pictures.
save("media", "img_layer", media(0, [0, 0, 191, 191], read("assets/image/stage/black_layer3.png")))
save("media", "img_sprite", media(0, [20, 20, 160, 160], read("assets/image/player/KO5.png")))
base = Image.new("RGBA", (5, 3), (0, 0, 0, 0))
base.putpixel((1, 1), (255, 0, 0, 255))
base.putpixel((3, 2), (10, 200, 30, 128))
layouts = [("rgba", "RGBA", "PNG"), ("rgb", "RGB", "PNG"), ("pal", "P", "PNG"), ("grey", "L", "PNG"),
           ("greya", "LA", "PNG"), ("mono", "1", "PNG"), ("bmp", "RGB", "BMP"), ("gif", "P", "GIF")]
for name, mode, fmt in layouts:
    buf = io.BytesIO()
    base.convert(mode).save(buf, fmt)
    save("media", "img_" + name, media(0, [250, 3, 127, 255], buf.getvalue()))


# Sounds.
def wav(rate, channels, width, frames):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        peak = 100 if width == 1 else 8000
        samples = []
        for i in range(frames):
            v = int(peak * math.sin(i / 5.0))
            for _ in range(channels):
                samples.append(struct.pack("<B", v + 128) if width == 1 else struct.pack("<h", v))
        w.writeframes(b"".join(samples))
    return buf.getvalue()


save("media", "snd_guard", media(1, [0, 64, 3, 0], read("assets/sound/se/guard.wav")))
save("media", "snd_mp3", media(1, [3, 12, 1, 0], read("tests/fixtures/audio/tone.mp3")))
save("media", "snd_ogg", media(1, [1, 200, 2, 0], read("tests/fixtures/audio/tone.ogg")))
save("media", "snd_ogg_memory", media(1, [0, 90, 4, 0], read("tests/fixtures/audio/tone.ogg")))
save("media", "snd_u8", media(1, [0, 255, 0, 0], wav(11025, 1, 1, 300)))
save("media", "snd_s16", media(1, [2, 0, 3, 0], wav(22050, 2, 2, 200)))

# Fonts.
font = read("assets/font/FAMania/FAMania2.6.TTF")
save("media", "font_medium", media(2, [19, 1, 1, 0], font, b"ROUND 1"))
save("media", "font_large", media(2, [39, 1, 2, 0], font, b"PERFECT 99"))
save("media", "font_long", media(2, [9, 3, 4, 1], font, b"x" * 200))

# Network datagrams: one well-formed packet of each kind.
def packet(kind, body):
    return b"VQ" + bytes([kind]) + body

save("packet", "hello", packet(1, struct.pack("<HQIBB", 1, 0x1234, 5, 1, 2)))
save("packet", "commands", packet(2, struct.pack("<IIIIIIB", 0, 0, 3, 11, 0, 0, 5) + bytes([0, 2, 3, 1, 8])))
save("packet", "commands_late", packet(2, struct.pack("<IIIIIIB", 7, 2, 9, 101, 41, 4, 3) + bytes([16, 1, 4])))
save("packet", "hash", packet(3, struct.pack("<IQ", 59, 0xDEADBEEF12345678)))
save("packet", "goodbye", packet(4, bytes([1])))

# Replays: the stored ones as they are (even first byte) and with their
# checksum made right again after any change (odd).
for name in sorted(os.listdir(os.path.join(src, "tests/replays"))):
    data = read(os.path.join("tests/replays", name))
    stem = name.split(".")[0]
    save("replay_decode", stem, bytes([0]) + data)
    save("replay_decode", stem + "_fixed", bytes([1]) + data)
