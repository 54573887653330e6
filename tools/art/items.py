"""Registry of every picture the game ships.

A generator module declares each picture with @picture(...): its output path
under res/ (or a sheet frame), its display size, the render scale and what it
is for. The build and docs/art.md are driven from this one list.
"""
from svg import Svg

ITEMS = []


class Item:
    def __init__(self, key, out, w, h, scale, used, group, fmt, sheet, frame, anchor, draw):
        self.key, self.out, self.w, self.h, self.scale = key, out, w, h, scale
        self.used, self.group, self.fmt = used, group, fmt
        self.sheet, self.frame, self.anchor, self.draw = sheet, frame, anchor, draw

    @property
    def px(self):
        return int(round(self.w * self.scale)), int(round(self.h * self.scale))

    def svg(self):
        s = Svg(self.w, self.h, self.scale)
        self.draw(s)
        return s.text()


def picture(out, w, h, used, group, scale=1.0, sheet=None, frame=None, anchor=None, key=None):
    """out: path under res/ ("images/x.png", "images/BG_01.jpg") or None for a sheet-only frame."""
    def deco(fn):
        k = key or (out or frame).replace("images/", "").rsplit(".", 1)[0].replace("/", "_")
        fmt = "jpg" if out and out.endswith(".jpg") else "png"
        ITEMS.append(Item(k, out, w, h, scale, used, group, fmt, sheet, frame, anchor, fn))
        return fn
    return deco


def add(out, w, h, used, group, draw, **kw):
    picture(out, w, h, used, group, **kw)(draw)
