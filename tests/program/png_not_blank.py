#!/usr/bin/env python3
"""Exits 0 when every PNG given exists and is a picture, not a blank frame: decodes it (8-bit RGB
or RGBA, any filter) and wants many distinct colours over a grid of samples."""
import struct
import sys
import zlib


def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}.get(colour, 0)
            if depth != 8 or not channels:
                raise ValueError("unexpected pixel format")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main(paths):
    bad = 0
    for path in paths:
        try:
            w, h, ch, rows = pixels(path)
        except (OSError, ValueError, zlib.error) as e:
            print("FAIL: %s: %s" % (path, e))
            bad += 1
            continue
        colours = {bytes(rows[y][x * ch:x * ch + 3]) for y in range(0, h, 24) for x in range(0, w, 24)}
        # A frame of one colour (or one colour and its edge) is blank; the flattest real screen,
        # the host's video placeholder, has a dozen.
        if len(colours) < 6:
            print("FAIL: %s looks blank (%d colours)" % (path, len(colours)))
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
