#!/usr/bin/env python3
"""Draws the program's icons and writes them to resources/icons/ and packaging/icons/.

- vellumark-128.png: the program icon, 128 x 128 pixels, 32 bits per pixel.
- vellumark-tray.ico: the tray icon, 20 uncompressed images: 48, 32 and 16 pixels at 1 bit per
  pixel; 48, 32, 24 and 16 at 4 bits; 48, 32, 24 and 16 at 8 bits; 128, 96, 80, 72, 64, 48, 32,
  24 and 16 at 32 bits (202,206 bytes).
- vellumark.svg: the same picture as a scalable image.

Into packaging/icons/, for the hicolor icon theme of an installed program:

- vellumark-<size>.png for the sizes 16, 22, 24, 32, 48, 64, 128 and 256, 32 bits per pixel.

The picture is a white "V" with an amber tag bracket on a rounded teal square. Run it from the
project's root: python3 tools/make_icons.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "resources", "icons")
THEME_OUT = os.path.join(ROOT, "packaging", "icons")
THEME_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]

TOP = (0x1E, 0x7A, 0x99)
BOTTOM = (0x12, 0x4A, 0x61)
WHITE = (0xFF, 0xFF, 0xFF)
AMBER = (0xF5, 0xA6, 0x23)
STROKES = [((0.27, 0.25), (0.50, 0.72), WHITE), ((0.73, 0.25), (0.50, 0.72), WHITE),
           ((0.30, 0.84), (0.70, 0.84), AMBER)]
STROKE_WIDTH = 0.11


def segment_distance(p, a, b):
    ax, ay = a
    bx, by = b
    px, py = p
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def inside_rounded_square(x, y, lo=0.04, hi=0.96, r=0.2):
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return math.hypot(x - cx, y - cy) <= r


def colour_at(x, y):
    """Colour and coverage (0 or 1) of one point of the unit square."""
    if not inside_rounded_square(x, y):
        return (0, 0, 0), 0
    for a, b, colour in STROKES:
        if segment_distance((x, y), a, b) <= STROKE_WIDTH / 2:
            return colour, 1
    return tuple(round(t + (b - t) * y) for t, b in zip(TOP, BOTTOM)), 1


def render(size, samples=4):
    """Rows of (r, g, b, a) pixels, top row first, antialiased by supersampling."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = cover = 0
            for sy in range(samples):
                for sx in range(samples):
                    colour, c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    r += colour[0] * c
                    g += colour[1] * c
                    b += colour[2] * c
                    cover += c
            n = samples * samples
            if cover:
                row.append((round(r / cover), round(g / cover), round(b / cover), round(255 * cover / n)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]
CUBE = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
GREYS = [(v, v, v) for v in range(8, 256, 6)][:40]
PALETTES = {1: [(0, 0, 0), (255, 255, 255)], 4: VGA16, 8: CUBE + GREYS}


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((p - c) ** 2 for p, c in zip(palette[i], colour)))


def row_bytes(bits_per_row):
    return (bits_per_row + 31) // 32 * 4


def pack_indices(indices, bits):
    out = bytearray()
    per_byte = 8 // bits
    for i in range(0, len(indices), per_byte):
        value = 0
        for j, index in enumerate(indices[i:i + per_byte]):
            value |= index << (8 - bits * (j + 1))
        out.append(value)
    return bytes(out)


def dib(size, bits):
    """An uncompressed icon image: header, palette, colour bits and the AND mask, bottom row first."""
    rows = render(size)
    palette = PALETTES.get(bits, [])
    stride = row_bytes(size * bits)
    mask_stride = row_bytes(size)
    colour_data = bytearray()
    mask_data = bytearray()
    for row in reversed(rows):
        if bits == 32:
            line = b"".join(bytes((b, g, r, a)) for r, g, b, a in row)
        else:
            line = pack_indices([nearest(palette, p[:3]) if p[3] >= 128 else 0 for p in row], bits)
        colour_data += line.ljust(stride, b"\0")
        mask_data += pack_indices([0 if p[3] >= 128 else 1 for p in row], 1).ljust(mask_stride, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(colour_data) + len(mask_data),
                         0, 0, len(palette), 0)
    return header + b"".join(bytes((b, g, r, 0)) for r, g, b in palette) + colour_data + mask_data


IMAGES = [(48, 1), (32, 1), (16, 1), (48, 4), (32, 4), (24, 4), (16, 4), (48, 8), (32, 8), (24, 8), (16, 8),
          (128, 32), (96, 32), (80, 32), (72, 32), (64, 32), (48, 32), (32, 32), (24, 32), (16, 32)]


def ico():
    images = [dib(size, bits) for size, bits in IMAGES]
    offset = 6 + 16 * len(images)
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    for (size, bits), image in zip(IMAGES, images):
        colours = 1 << bits if bits < 8 else 0
        out += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bits, len(image), offset)
        offset += len(image)
    return bytes(out + b"".join(images))


def svg():
    lines = "".join(
        f'  <line x1="{a[0] * 128:g}" y1="{a[1] * 128:g}" x2="{b[0] * 128:g}" y2="{b[1] * 128:g}" '
        f'stroke="#{c[0]:02x}{c[1]:02x}{c[2]:02x}" stroke-width="{STROKE_WIDTH * 128:g}" stroke-linecap="round"/>\n'
        for a, b, c in STROKES)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n'
            '  <defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#{TOP[0]:02x}{TOP[1]:02x}{TOP[2]:02x}"/>'
            f'<stop offset="1" stop-color="#{BOTTOM[0]:02x}{BOTTOM[1]:02x}{BOTTOM[2]:02x}"/></linearGradient></defs>\n'
            '  <rect x="5.12" y="5.12" width="117.76" height="117.76" rx="25.6" fill="url(#bg)"/>\n'
            + lines + '</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "vellumark-128.png"), "wb") as f:
        f.write(png(render(128)))
    with open(os.path.join(OUT, "vellumark-tray.ico"), "wb") as f:
        f.write(ico())
    with open(os.path.join(OUT, "vellumark.svg"), "w") as f:
        f.write(svg())
    os.makedirs(THEME_OUT, exist_ok=True)
    for size in THEME_SIZES:
        with open(os.path.join(THEME_OUT, f"vellumark-{size}.png"), "wb") as f:
            f.write(png(render(size)))


if __name__ == "__main__":
    main()
