"""Minimal PNG reader/writer (8-bit RGB/RGBA, no interlace) on zlib alone.

Enough for what rsvg-convert writes and for the sheets we assemble; written
output carries no time or text chunks, so it is byte-stable.
"""
import struct
import zlib


class Image:
    def __init__(self, w, h, data=None):
        self.w, self.h = w, h
        self.data = bytearray(data) if data is not None else bytearray(w * h * 4)

    def row(self, y):
        return self.data[y * self.w * 4:(y + 1) * self.w * 4]

    def alpha_bbox(self):
        """Smallest box holding every pixel with alpha > 0, or None if empty."""
        w, h, d = self.w, self.h, self.data
        x0, y0, x1, y1 = w, h, -1, -1
        for y in range(h):
            alphas = d[y * w * 4 + 3:(y + 1) * w * 4:4]
            if not any(alphas):
                continue
            first = next(i for i, a in enumerate(alphas) if a)
            last = w - 1 - next(i for i, a in enumerate(reversed(alphas)) if a)
            x0, x1 = min(x0, first), max(x1, last)
            y0 = min(y0, y)
            y1 = y
        if x1 < 0:
            return None
        return x0, y0, x1 - x0 + 1, y1 - y0 + 1

    def crop(self, x, y, w, h):
        out = Image(w, h)
        for r in range(h):
            s = ((y + r) * self.w + x) * 4
            out.data[r * w * 4:(r + 1) * w * 4] = self.data[s:s + w * 4]
        return out

    def blit(self, src, x, y):
        for r in range(src.h):
            d = ((y + r) * self.w + x) * 4
            self.data[d:d + src.w * 4] = src.data[r * src.w * 4:(r + 1) * src.w * 4]


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    with open(path, "rb") as fh:
        raw = fh.read()
    if raw[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, w = 8, [], 0
    while pos < len(raw):
        ln, kind = struct.unpack(">I4s", raw[pos:pos + 8])
        body = raw[pos + 8:pos + 8 + ln]
        pos += 12 + ln
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, lace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or lace:
                raise ValueError("%s: only 8-bit RGB/RGBA without interlace" % path)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    bpp = 4 if ctype == 6 else 3
    stride = w * bpp
    src = zlib.decompress(b"".join(idat))
    out = bytearray(stride * h)
    prev = bytearray(stride)
    for y in range(h):
        ft = src[y * (stride + 1)]
        line = bytearray(src[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if ft == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif ft == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ft == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ft == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                ul = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], ul)) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    if bpp == 4:
        return Image(w, h, out)
    img = Image(w, h)
    img.data[0::4], img.data[1::4], img.data[2::4] = out[0::3], out[1::3], out[2::3]
    img.data[3::4] = b"\xff" * (w * h)
    return img


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write(path, img):
    stride = img.w * 4
    rows = bytearray()
    prev = bytes(stride)
    for y in range(img.h):
        line = bytes(img.data[y * stride:(y + 1) * stride])
        # Filter "up" compresses flat vector art well and is cheap to compute.
        up = bytes((line[i] - prev[i]) & 255 for i in range(stride))
        rows += b"\x02" + up
        prev = line
    ihdr = struct.pack(">IIBBBBB", img.w, img.h, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as fh:
        fh.write(data)


def write_ppm(path, img, background=(255, 255, 255)):
    """Flatten onto a background colour and write binary PPM (for cjpeg)."""
    d = img.data
    out = bytearray(img.w * img.h * 3)
    if min(d[3::4]) == 255:
        out[0::3], out[1::3], out[2::3] = d[0::4], d[1::4], d[2::4]
        with open(path, "wb") as fh:
            fh.write(b"P6\n%d %d\n255\n" % (img.w, img.h) + bytes(out))
        return
    for i in range(img.w * img.h):
        a = d[i * 4 + 3]
        for c in range(3):
            out[i * 3 + c] = (d[i * 4 + c] * a + background[c] * (255 - a) + 127) // 255
    with open(path, "wb") as fh:
        fh.write(b"P6\n%d %d\n255\n" % (img.w, img.h) + bytes(out))
