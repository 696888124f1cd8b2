"""Writes RGBA PNGs that decode quickly.

The game decodes some eighty pictures at start-up. The Paeth row filter that
general encoders favour costs several times more to undo than None, Sub or Up,
so each row here takes the cheapest of those three to compress (the smallest
sum of absolute signed bytes). The files come out about as small.
"""
import struct
import zlib

import numpy as np


def _chunk(kind: bytes, body: bytes) -> bytes:
    crc = zlib.crc32(kind + body) & 0xFFFFFFFF
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)


def _cost(row: np.ndarray) -> int:
    return int(np.abs(row.view(np.int8).astype(np.int16)).sum())


def save_png(image, path: str) -> None:
    pixels = np.asarray(image.convert("RGBA"), dtype=np.uint8)
    height, width, _ = pixels.shape
    previous = np.zeros(width * 4, dtype=np.uint8)
    rows = []
    for y in range(height):
        row = pixels[y].reshape(-1)
        sub = row.copy()
        sub[4:] = row[4:] - row[:-4]  # wraps modulo 256, as the format wants
        up = row - previous
        kind, data = min(((0, row), (1, sub), (2, up)), key=lambda c: _cost(c[1]))
        rows.append(bytes([kind]) + data.tobytes())
        previous = row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", header))
        f.write(_chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
        f.write(_chunk(b"IEND", b""))
