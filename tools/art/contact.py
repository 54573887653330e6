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


def _pic(name, x, y, div=1.0, rot=0):
    """A res/images picture with its top-left at (x, y), shown at 1/div of its pixels."""
    path = os.path.join(ROOT, "res", "images", name)
    w, h = _size(path)
    with open(path, "rb") as fh:
        data = base64.b64encode(fh.read()).decode()
    mime = "image/jpeg" if name.endswith(".jpg") else "image/png"
    tr = "rotate(%s %s %s)" % (f(rot), f(x + w / div / 2), f(y + h / div / 2)) if rot else None
    return el("image", x=f(x), y=f(y), width=f(w / div), height=f(h / div), href="data:%s;base64,%s" % (mime, data), transform=tr)


def _chara(cid, x, y):
    """A player character put together from its parts; (x, y) = feet."""
    p = "chara_%s_" % cid
    return "".join([_pic(p + "wing.png", x - 44, y - 112, 4), _pic(p + "quiver.png", x - 34, y - 96, 4),
                    _pic(p + "body.png", x - 31, y - 76, 4), _pic("chara_string.png", x + 8, y - 110, 4),
                    _pic(p + "bow.png", x + 10, y - 112, 4), _pic("arrow.png", x - 6, y - 72, 4),
                    _pic("chara_hand.png", x - 2, y - 72, 4), _pic(p + "head.png", x - 42, y - 140, 4)])


def _girl(n, x, y, hit=False, div=4):
    k = 4.0 / div
    return "".join([_pic("girl_%02d_body.png" % n, x - 32 * k, y - 78 * k, div), _pic("girl_%02d_head.png" % n, x - 44 * k, y - 140 * k, div),
                    _pic("girl_face_%s.png" % ("hit" if hit else "wait"), x - 44 * k, y - 140 * k, div)])


def _kareshi(x, y):
    return "".join([_pic("kareshi_body.png", x - 31, y - 78), _pic("kareshi_head.png", x - 42, y - 140), _pic("kareshi_face_1.png", x - 42, y - 140)])


def _mock():
    """A stage as the player sees it (design units), to judge readability at phone size."""
    wall = P["ink"]
    walls = [((0, 330), (960, 330), (960, 380), (0, 380)), ((560, 760), (900, 760), (900, 800), (560, 800)),
             ((60, 1000), (420, 1000), (420, 1040), (60, 1040)), ((0, 1480), (960, 1480), (960, 1704), (0, 1704))]
    out = [_pic("BG_01.jpg", 0, 0)]
    out += [el("polygon", points=" ".join("%d,%d" % pt for pt in w), fill="rgb(160,104,64)", opacity="0.9") for w in walls]
    out += [_pic("ui_header.png", 0, 0), _pic("ui_stage_plate.png", 24, 24), _pic("ui_counter_arrow.png", 340, 24),
            _pic("btn_round_normal.png", 820, 10), _pic("icon_menu.png", 844, 36)]
    for i in range(12):
        out.append(_pic("orbit_01.png", 220 + i * 38, 1300 - i * 44 + i * i * 1.6))
    out += [_chara("01_01", 150, 1480), _girl(1, 720, 760), _girl(2, 300, 1000, hit=True), _kareshi(180, 1000),
            _pic("gimmick_03_box.png", 620, 1400), _pic("gimmick_03_lid.png", 618, 1388),
            _pic("gimmick_swich1.png", 430, 1436), _pic("gimmick_swich_mov1.png", 460, 1370),
            _pic("gimmick_01_1.png", 620, 520), _pic("item_star_glow.png", 380, 560), _pic("item_star.png", 408, 588),
            _pic("gimmick_bom.png", 120, 560), _pic("gimmick_fire_1.png", 800, 1376), _pic("item_hugu_1.png", 760, 1060, 2),
            _pic("obs_gossip01.png", 500, 1300, 2), _pic("serif_a_01.png", 540, 1230, 2), _pic("com_3.png", 150, 1250, 4)]
    return "".join(out)


def _figures(x0, y0):
    out = []
    for i, cid in enumerate(("01_01", "01_02", "02_01", "02_02")):
        out.append(_chara(cid, x0 + 90 + i * 190, y0 + 330))
    for i in range(4):
        out.append(_girl(i + 1, x0 + 90 + i * 190, y0 + 580, hit=(i % 2 == 1), div=2.6))
        out.append(_pic("obs_gossip%02d.png" % (i + 1), x0 + 40 + i * 190, y0 + 620, 2.6))
        out.append(_pic("serif_%s_%02d.png" % ("abcd"[i], i + 1), x0 + 20 + i * 190, y0 + 760, 2.6))
    return "".join(out)


def draw(out_png):
    pics = _pictures()
    bgs = [p for p in pics if p[0].endswith(".jpg")]
    rest = [p for p in pics if not p[0].endswith(".jpg")]
    width = COLS * (CELL + GAP) + GAP
    bw = (width - GAP) / max(1, len(bgs)) - GAP
    bh = bw * 1704 / 960
    # Top: a mock stage at game scale and every figure assembled from its parts.
    k = 0.62
    body = [el("g", _mock(), transform="translate(%d,96) scale(%s)" % (GAP, f(k))),
            el("g", _figures(0, 0), transform="translate(%d,96) scale(1.25)" % (GAP * 2 + 960 * k))]
    y = 96 + 1704 * k + GAP * 2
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
