#!/usr/bin/python3
"""`varnel seal IN.png -o OUT.png --blur R` against the box blur rule written
out here on its own: each of the four bytes of a pixel is blurred alike, the
row pass sums byte x weight tap by tap (clamped to the edge) into doubles,
the column pass sums those doubles x weight the same way, then limits the sum
to 255 and truncates it. Python floats are IEEE doubles and numpy's
elementwise multiply and add round once each, as the rule does.

Usage: blur_cli_check.py VARNEL [--quick]
Random pictures of odd sizes (opaque, partly transparent, uniform, tall,
in blocks), every radius 1..64 and a few larger; exit 1 on the first picture and
radius whose bytes differ, naming them.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy as np


def write_png(path, rgba):
    height, width, _ = rgba.shape
    raw = b"".join(b"\x00" + rgba[y].tobytes() for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
                + chunk(b"IEND", b""))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """8-bit RGB or RGBA (colour types 2 and 6), non-interlaced, as RGBA."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and ctype in (2, 6) and interlace == 0, (depth, ctype, interlace)
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    out = bytearray(height * stride)
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + paeth(a, b, c)) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    pixels = np.frombuffer(bytes(out), dtype=np.uint8).reshape(height, width, bpp)
    if bpp == 3:
        pixels = np.concatenate([pixels, np.full((height, width, 1), 255, np.uint8)], axis=2)
    return pixels


def box_blur(pixels, radius):
    height, width, _ = pixels.shape
    n = 2 * radius + 1
    weight = 1.0 / n
    source = pixels.astype(np.float64)
    columns = np.clip(np.arange(width)[:, None] + np.arange(-radius, radius + 1)[None, :], 0, width - 1)
    rows = np.clip(np.arange(height)[:, None] + np.arange(-radius, radius + 1)[None, :], 0, height - 1)
    work = np.zeros_like(source)
    for k in range(n):
        work = work + source[:, columns[:, k], :] * weight
    total = np.zeros_like(source)
    for k in range(n):
        total = total + work[rows[:, k], :, :] * weight
    return np.trunc(np.minimum(total, 255.0)).astype(np.uint8)


def pictures(rng):
    opaque = rng.integers(0, 256, (47, 61, 4), dtype=np.uint8)
    opaque[..., 3] = 255
    alpha = rng.integers(0, 256, (40, 129, 4), dtype=np.uint8)
    alpha[..., 3] = rng.integers(1, 256, (40, 129), dtype=np.uint8)
    uniform = np.full((33, 35, 4), 0, np.uint8)
    uniform[..., :3] = rng.integers(0, 256, 3, dtype=np.uint8)
    uniform[..., 3] = 255
    tall = rng.integers(0, 256, (131, 7, 4), dtype=np.uint8)
    tall[..., 3] = 255
    # Blocks of one value, so that many sums land next to an integer.
    blocks = np.repeat(np.repeat(rng.integers(0, 256, (5, 9, 4), dtype=np.uint8), 9, 0), 7, 1)
    blocks[..., 3] = 255
    return {"61x47 random": opaque, "129x40 with alpha": alpha, "35x33 uniform": uniform,
            "7x131 random": tall, "63x45 blocks": blocks}


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    varnel = sys.argv[1]
    quick = "--quick" in sys.argv[2:]
    rng = np.random.default_rng(20261225)
    radii = list(range(1, 65)) + [65, 100, 127, 200]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, picture in pictures(rng).items():
            source = os.path.join(folder, "in.png")
            write_png(source, picture)
            for radius in radii[::3] if quick else radii:
                target = os.path.join(folder, "out.png")
                run = subprocess.run([varnel, "seal", source, "-o", target, "--blur", str(radius)],
                                     capture_output=True, text=True)
                if run.returncode != 0:
                    print(f"{name}, radius {radius}: exit {run.returncode}: {run.stderr.strip()}")
                    failures += 1
                    continue
                got = read_png(target)
                want = box_blur(picture, radius)
                if got.shape != want.shape:
                    print(f"{name}, radius {radius}: size {got.shape} instead of {want.shape}")
                    failures += 1
                    continue
                differ = np.argwhere(got != want)
                if len(differ):
                    y, x, c = differ[0]
                    print(f"{name}, radius {radius}: {len(differ)} bytes differ; first at "
                          f"x {x}, y {y}, channel {c}: {got[y, x, c]} instead of {want[y, x, c]}")
                    failures += 1
    print("blur: every byte agrees" if failures == 0 else f"blur: {failures} cases differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
