# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""PNG files as rows of pixels, with the standard library only. Reads 8 bits a channel, grey,
grey with alpha, RGB, RGBA or a palette, not interlaced, into (red, green, blue, alpha)
tuples; writes rows of RGB or RGBA tuples."""

import os
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def size(path):
    """The width and height of a PNG file, from its header."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != SIGNATURE:
        raise ValueError(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    """The pixels of a PNG file: a list of rows, each a list of (r, g, b, a) tuples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != SIGNATURE:
        raise ValueError(f"{path}: not a PNG file")
    pos, compressed, palette, alphas = 8, b"", None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if depth != 8 or interlace != 0 or colour not in CHANNELS:
        raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}: "
                         "not read here")
    channels = CHANNELS[colour]
    stride = width * channels
    raw = zlib.decompress(compressed)
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            if kind == 1:
                line[x] = (line[x] + left) & 0xff
            elif kind == 2:
                line[x] = (line[x] + up) & 0xff
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xff
            elif kind == 4:
                corner = previous[x - channels] if x >= channels else 0
                line[x] = (line[x] + _paeth(left, up, corner)) & 0xff
        previous = line
        row = []
        for x in range(width):
            v = line[x * channels:(x + 1) * channels]
            if colour == 6:
                row.append(tuple(v))
            elif colour == 2:
                row.append((v[0], v[1], v[2], 255))
            elif colour == 3:
                i = v[0]
                alpha = alphas[i] if i < len(alphas) else 255
                row.append(tuple(palette[3 * i:3 * i + 3]) + (alpha,))
            elif colour == 0:
                row.append((v[0], v[0], v[0], 255))
            else:
                row.append((v[0], v[0], v[0], v[1]))
        rows.append(row)
    return rows


def write(path, rows):
    """Rows of (r, g, b) or (r, g, b, a) tuples as a PNG of 8 bits a channel: the same bytes
    for the same pixels. The file appears whole, or not at all."""
    height, width = len(rows), len(rows[0])
    colour = {3: 2, 4: 6}[len(rows[0][0])]
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body)))

    data = (SIGNATURE
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def write_rgb(path, data, width):
    """RGB bytes, row by row, `width` pixels a row, as a PNG (see write)."""
    write(path, [[tuple(data[i:i + 3]) for i in range(y * width * 3, (y + 1) * width * 3, 3)]
                 for y in range(len(data) // (3 * width))])
