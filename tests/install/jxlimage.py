# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The size of a JPEG XL image, from its header, with the standard library only: a bare
codestream, or one in the ISO base media container (ISO/IEC 18181-1 and -2)."""

import struct

CODESTREAM = b"\xff\x0a"
CONTAINER = b"\x00\x00\x00\x0cJXL \x0d\x0a\x87\x0a"
# The width over the height that a header names instead of a width, by its number.
RATIOS = {1: (1, 1), 2: (12, 10), 3: (4, 3), 4: (3, 2), 5: (16, 9), 6: (5, 4), 7: (2, 1)}


class _Bits:
    """Bits read least significant first, as the codestream packs them."""

    def __init__(self, data):
        self.data = data
        self.at = 0

    def read(self, count):
        value = 0
        for i in range(count):
            byte = self.data[(self.at + i) // 8]
            value |= ((byte >> ((self.at + i) % 8)) & 1) << i
        self.at += count
        return value

    def u32(self):
        # A selector of two bits, then that many bits of the number.
        return self.read((9, 13, 18, 30)[self.read(2)])


def _codestream(data):
    if data.startswith(CODESTREAM):
        return data
    if not data.startswith(CONTAINER):
        raise ValueError("not a JPEG XL image")
    # Boxes: a 32-bit size (1: a 64-bit one follows), a type, the contents; the codestream is
    # in one jxlc box, or split over jxlp boxes, each with a 32-bit index first.
    at, stream = len(CONTAINER), b""
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        head = 8
        if size == 1:
            size, head = struct.unpack(">Q", data[at + 8:at + 16])[0], 16
        elif size == 0:
            size = len(data) - at
        contents = data[at + head:at + size]
        if kind == b"jxlc":
            return contents
        if kind == b"jxlp":
            stream += contents[4:]
        at += size
    return stream


def size(path):
    """The width and height of a JPEG XL file."""
    with open(path, "rb") as f:
        stream = _codestream(f.read(1 << 16))
    if not stream.startswith(CODESTREAM):
        raise ValueError(f"{path}: no JPEG XL codestream")
    bits = _Bits(stream[2:])
    small = bits.read(1)
    height = (bits.read(5) + 1) * 8 if small else bits.u32() + 1
    ratio = bits.read(3)
    if ratio:
        across, down = RATIOS[ratio]
        return height * across // down, height
    width = (bits.read(5) + 1) * 8 if small else bits.u32() + 1
    return width, height
