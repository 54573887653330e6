"""Tiny SVG writer: deterministic text, shared outline style, gradients.

Everything is drawn in display units (design-canvas pixels); a picture that a
layout shows at scale 0.25 is simply rendered with scale 4.
"""
import colorsys
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

with open(os.path.join(ROOT, "assets", "art", "palette.json"), encoding="utf-8") as fh:
    P = {k: v for k, v in json.load(fh).items() if not k.startswith("_")}

# One line weight for the whole game, in display units.
LW = 4.0
LW_DETAIL = 2.5
INK = P["ink"]
FONT = "MotoyaLMaru, IPAGothic, sans-serif"


def f(x):
    """Stable short number text."""
    s = "%.2f" % x
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(kw):
    out = []
    for k in sorted(kw):
        v = kw[k]
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        if name == "href":
            name = "xlink:href"
        if isinstance(v, float):
            v = f(v)
        out.append('%s="%s"' % (name, v))
    return " ".join(out)


def el(tag, body=None, **kw):
    a = attrs(kw)
    head = "<%s%s" % (tag, (" " + a) if a else "")
    if body is None:
        return head + "/>"
    if isinstance(body, (list, tuple)):
        body = "".join(body)
    return head + ">" + body + "</%s>" % tag


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _hex(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v * 255)))) for v in rgb)


def col(c):
    return P.get(c, c)


def shade(c, amount):
    """Lighten (amount > 0) or darken (amount < 0) in HLS lightness."""
    r, g, b = _rgb(col(c))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    l = l + (1 - l) * amount if amount > 0 else l * (1 + amount)
    return _hex(colorsys.hls_to_rgb(h, l, s))


def mix(a, b, t):
    ra, rb = _rgb(col(a)), _rgb(col(b))
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def hue_shift(c, target):
    """Recolour c to target's hue and saturation, keeping c's lightness."""
    r, g, b = _rgb(col(c))
    _, l, _ = colorsys.rgb_to_hls(r, g, b)
    th, _, ts = colorsys.rgb_to_hls(*_rgb(col(target)))
    return _hex(colorsys.hls_to_rgb(th, l, ts))


class Svg:
    def __init__(self, w, h, scale=1.0):
        self.w, self.h, self.scale = w, h, scale
        self.defs = []
        self.body = []
        self.n = 0

    def uid(self, p="g"):
        self.n += 1
        return "%s%d" % (p, self.n)

    def _stops(self, stops):
        out = []
        for i, s in enumerate(stops):
            if isinstance(s, str):
                s = (i / max(1, len(stops) - 1), s, 1.0)
            elif len(s) == 2:
                s = (s[0], s[1], 1.0)
            out.append(el("stop", offset=f(s[0]), stop_color=col(s[1]),
                          stop_opacity=None if s[2] == 1.0 else f(s[2])))
        return out

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None, **kw):
        i = self.uid("l")
        self.defs.append(el("linearGradient", self._stops(stops), id=i, x1=f(x1), y1=f(y1),
                            x2=f(x2), y2=f(y2), gradientUnits=units, **kw))
        return "url(#%s)" % i

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None, **kw):
        i = self.uid("r")
        self.defs.append(el("radialGradient", self._stops(stops), id=i, cx=f(cx), cy=f(cy), r=f(r),
                            fx=None if fx is None else f(fx), fy=None if fy is None else f(fy),
                            gradientUnits=units, **kw))
        return "url(#%s)" % i

    def soft(self, base, light=0.28, dark=-0.10, vertical=True):
        """The house gradient: lit from the top-left, a little darker below."""
        if vertical:
            return self.lin([shade(base, light), col(base), shade(base, dark)], 0, 0, 0.25, 1)
        return self.lin([shade(base, light), col(base), shade(base, dark)], 0, 0, 1, 0.3)

    def blur(self, sd):
        i = self.uid("b")
        self.defs.append(el("filter", el("feGaussianBlur", stdDeviation=f(sd)), id=i,
                            x="-50%", y="-50%", width="200%", height="200%"))
        return "url(#%s)" % i

    def clip(self, body):
        i = self.uid("c")
        self.defs.append(el("clipPath", body, id=i))
        return "url(#%s)" % i

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)

    def text(self):
        pw, ph = int(round(self.w * self.scale)), int(round(self.h * self.scale))
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="%d" height="%d" viewBox="0 0 %s %s">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (pw, ph, f(self.w), f(self.h), "\n".join(self.defs), "\n".join(self.body)))


# Stroke presets -----------------------------------------------------------

def line(w=LW, c=INK):
    return dict(stroke=col(c), stroke_width=f(w), stroke_linejoin="round", stroke_linecap="round")


def g(items, **kw):
    if isinstance(items, str):
        items = [items]
    return el("g", [i for i in items if i], **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=f(cx), cy=f(cy), r=f(r), **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=f(cx), cy=f(cy), rx=f(rx), ry=f(ry), **kw)


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=f(x), y=f(y), width=f(w), height=f(h), rx=f(rx) if rx else None, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def poly(pts, **kw):
    return el("polygon", points=" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), **kw)


def polyline(pts, **kw):
    return el("polyline", points=" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), fill="none", **kw)


def text(x, y, s, size, fill="ink", anchor="middle", weight="bold", outline=None, ow=0, **kw):
    """Text with an optional rounded outline painted under the fill."""
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    common = dict(x=f(x), y=f(y), font_family=FONT, font_size=f(size), text_anchor=anchor,
                  font_weight=weight, **kw)
    out = []
    if outline:
        out.append(el("text", s, fill=col(outline), stroke=col(outline), stroke_width=f(ow),
                      stroke_linejoin="round", **common))
    # A thin stroke of the fill colour makes the light rounded face read bolder.
    out.append(el("text", s, fill=col(fill), stroke=col(fill), stroke_width=f(size * 0.05),
                  stroke_linejoin="round", **common))
    return g(out)


def outlined(shapes, fill, w=LW, c=INK, extra=None):
    """Union outline: every shape stroked twice as thick underneath, then filled.

    Overlapping parts merge into one silhouette with a single soft outline.
    """
    under = g(shapes, fill=col(c), **line(w * 2, c))
    over = g(shapes, fill=fill)
    return g([under, over] + ([extra] if extra else []))


def gloss(cx, cy, rx, ry, op=0.45, rot=0):
    return ellipse(cx, cy, rx, ry, fill="#FFFFFF", opacity=f(op),
                   transform="rotate(%s %s %s)" % (f(rot), f(cx), f(cy)) if rot else None)


# Path builders -------------------------------------------------------------

def heart_d(cx, cy, s):
    """Heart of width about 2s, centre (cx, cy)."""
    return ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(
        f(v) for v in (
            cx, cy + s * 0.95,
            cx - s * 0.35, cy + s * 0.6, cx - s * 1.05, cy + s * 0.2, cx - s * 1.0, cy - s * 0.3,
            cx - s * 0.95, cy - s * 0.85, cx - s * 0.25, cy - s * 1.0, cx, cy - s * 0.45,
            cx + s * 0.25, cy - s * 1.0, cx + s * 0.95, cy - s * 0.85, cx + s * 1.0, cy - s * 0.3,
            cx + s * 1.05, cy + s * 0.2, cx + s * 0.35, cy + s * 0.6, cx, cy + s * 0.95)))


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def round_poly_d(pts, r):
    """Closed polygon with rounded corners (quadratic fillets)."""
    import math
    n = len(pts)
    d = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        def towards(a, b, dist):
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dy) or 1
            dist = min(dist, ln / 2)
            return (a[0] + dx / ln * dist, a[1] + dy / ln * dist)
        a = towards(p1, p0, r)
        b = towards(p1, p2, r)
        d.append(("M" if i == 0 else "L") + "%s,%s Q%s,%s %s,%s" % (f(a[0]), f(a[1]), f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return " ".join(d) + " Z"


class Rand:
    """Small LCG so scattered details (stars, windows) repeat on every build."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def uni(self, a, b):
        return a + (b - a) * self.next()
