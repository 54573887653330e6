"""Contact sheet: every picture of res/images with its name and pixel size,
composed as one SVG (pictures embedded) and rendered with rsvg-convert."""
import base64
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png  # noqa: E402
from svg import ROOT, el, f, text, P  # noqa: E402

CELL = 176
LABEL = 34
COLS = 10
GAP = 12


def _size(path):
    with open(path, "rb") as fh:
        head = fh.read(64 * 1024)
    if head[:8] == b"\x89PNG\r\n\x1a\n":
        return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
    i = 2  # JPEG: walk the markers to the frame header
    while i < len(head):
        marker, ln = head[i + 1], int.from_bytes(head[i + 2:i + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2):
            return int.from_bytes(head[i + 7:i + 9], "big"), int.from_bytes(head[i + 5:i + 7], "big")
        i += 2 + ln
    return 1, 1


def _pictures():
    base = os.path.join(ROOT, "res", "images")
    out = []
    for dirpath, _, files in os.walk(base):
        for fn in files:
            if fn.endswith((".png", ".jpg")):
                p = os.path.join(dirpath, fn)
                out.append((os.path.relpath(p, base), p))
    # Backgrounds first, then by name.
    return sorted(out, key=lambda t: (not t[0].endswith(".jpg"), t[0]))


def _cell(x, y, cw, ch, name, path):
    w, h = _size(path)
    k = min((cw - 8) / w, (ch - 8) / h, 1.0 if not name.endswith(".jpg") else 1e9)
    dw, dh = w * k, h * k
    mime = "image/jpeg" if name.endswith(".jpg") else "image/png"
    with open(path, "rb") as fh:
        data = base64.b64encode(fh.read()).decode()
    parts = [
        el("rect", x=f(x), y=f(y), width=f(cw), height=f(ch + LABEL), rx="14", fill="url(#chk)",
           stroke=P["card_dark"], stroke_width="2"),
        el("image", x=f(x + (cw - dw) / 2), y=f(y + (ch - dh) / 2), width=f(dw), height=f(dh),
           href="data:%s;base64,%s" % (mime, data), preserveAspectRatio="xMidYMid meet"),
        text(x + cw / 2, y + ch + 14, name, 13, fill="ink", weight="normal"),
        text(x + cw / 2, y + ch + 29, "%d×%d" % (w, h), 11, fill="ink_soft", weight="normal"),
    ]
    return "".join(parts)


def draw(out_png):
    pics = _pictures()
    bgs = [p for p in pics if p[0].endswith(".jpg")]
    rest = [p for p in pics if not p[0].endswith(".jpg")]
    width = COLS * (CELL + GAP) + GAP
    bw = (width - GAP) / max(1, len(bgs)) - GAP
    bh = bw * 1704 / 960
    body, y = [], 96
    for i, (name, p) in enumerate(bgs):
        body.append(_cell(GAP + i * (bw + GAP), y, bw, bh, name, p))
    y += bh + LABEL + GAP
    for i, (name, p) in enumerate(rest):
        cx, cy = GAP + (i % COLS) * (CELL + GAP), y + (i // COLS) * (CELL + LABEL + GAP)
        body.append(_cell(cx, cy, CELL, CELL, name, p))
    height = y + ((len(rest) + COLS - 1) // COLS) * (CELL + LABEL + GAP) + GAP
    chk = ('<pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
           '<rect width="16" height="16" fill="#FFFFFF"/><rect width="8" height="8" fill="#F1ECE6"/>'
           '<rect x="8" y="8" width="8" height="8" fill="#F1ECE6"/></pattern>')
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" '
           'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">'
           '<defs>%s</defs><rect width="100%%" height="100%%" fill="%s"/>%s%s</svg>'
           % (width, int(height), chk, P["cream"],
              text(width / 2, 62, "pelto — res/images (%d pictures)" % len(pics), 40, fill="rose", outline="white", ow=8),
              "".join(body)))
    with tempfile.TemporaryDirectory(prefix="pelto-contact-") as tmp:
        src = os.path.join(tmp, "contact.svg")
        with open(src, "w", encoding="utf-8") as fh:
            fh.write(svg)
        subprocess.run(["rsvg-convert", "--format=png", "-o", out_png, src], check=True)


if __name__ == "__main__":
    draw(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs", "contact-sheet.png"))
