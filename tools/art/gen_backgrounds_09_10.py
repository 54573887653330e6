"""Backgrounds of areas 9 and 10 (960 × 1704, JPEG), in the style of gen_backgrounds:
soft gradients, detail at the edges and the bottom, a calm middle where walls sit."""
import math

from gen_backgrounds import H, W, vignette
from items import picture
from svg import P, Rand, circle, ellipse, f, g, path, poly, rect


def bubble(cx, cy, r, op=0.55):
    return g([circle(cx, cy, r, fill="none", stroke="#FFFFFF", stroke_width=f(max(1.5, r * 0.18))),
              circle(cx - r * 0.35, cy - r * 0.35, r * 0.22, fill="#FFFFFF")], opacity=f(op))


def seaweed(x, y, h, sway, fill, width=22):
    d = "M%s,%s " % (f(x), f(y))
    steps = 6
    for i in range(1, steps + 1):
        t = i / steps
        d += "Q%s,%s %s,%s " % (f(x + sway * math.sin(t * 3.1 + 0.5)), f(y - h * (t - 0.5 / steps)),
                                f(x + sway * 0.4 * math.sin(t * 3.1)), f(y - h * t))
    return path(d, fill="none", stroke=fill, stroke_width=f(width), stroke_linecap="round")


def coral(x, y, s, fill):
    arms = []
    for ang, ln in ((-90, 150), (-130, 105), (-50, 115), (-155, 70), (-25, 80)):
        a = math.radians(ang)
        arms.append(path("M%s,%s L%s,%s" % (f(x), f(y), f(x + ln * s * math.cos(a)), f(y + ln * s * math.sin(a))),
                         stroke=fill, stroke_width=f(26 * s), stroke_linecap="round"))
        arms.append(circle(x + ln * s * math.cos(a), y + ln * s * math.sin(a), 17 * s, fill=fill))
    return g(arms)


def lantern(x, y, s):
    return g([path("M%s,%s L%s,%s" % (f(x), f(y - 70 * s), f(x), f(y - 36 * s)), stroke=P["ink_soft"], stroke_width="3"),
              circle(x, y, 60 * s, fill="#FFD27A", opacity="0.25"),
              ellipse(x, y, 30 * s, 38 * s, fill=P["tangerine"]),
              ellipse(x - 8 * s, y - 8 * s, 10 * s, 16 * s, fill="#FFE2A8", opacity="0.8"),
              rect(x - 14 * s, y - 42 * s, 28 * s, 8 * s, 3, fill=P["wood_dark"]),
              rect(x - 14 * s, y + 34 * s, 28 * s, 8 * s, 3, fill=P["wood_dark"])])


@picture("images/BG_09.jpg", W, H, "area 9 background (bgKey \"09\"): lantern-lit aquarium", "backgrounds")
def bg_aquarium(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#1E6FA8", "#2F93C4", "#5CC0DA", "#9ADFE0"], 0, 0, 0, 1)))
    # Light from the surface, fanning down.
    for x0, w, op in ((160, 120, 0.16), (420, 160, 0.12), (700, 110, 0.15)):
        s.add(poly([(x0, 0), (x0 + w, 0), (x0 + w * 2.2, 1300), (x0 - w * 0.8, 1300)],
                   fill=s.lin([(0, "#FFFFFF", op), (1, "#FFFFFF", 0)], 0, 0, 0, 1)))
    s.add(rect(0, 0, W, 90, fill=s.lin([(0, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)], 0, 0, 0, 1)))
    # Festival lanterns strung along the top edge.
    s.add(path("M-20,70 Q240,150 480,80 T980,70", fill="none", stroke=P["ink_soft"], stroke_width="4", opacity="0.8"))
    for x, y in ((90, 118), (300, 120), (520, 92), (740, 110), (900, 84)):
        s.add(lantern(x, y + 50, 0.8))
    r = Rand(19)
    # Bubbles rise along the two side edges only.
    for _ in range(34):
        side = r.next() < 0.5
        x = r.uni(20, 130) if side else r.uni(830, 940)
        s.add(bubble(x, r.uni(260, 1450), r.uni(5, 15), r.uni(0.35, 0.7)))
    # Sand, rocks, coral and seaweed at the bottom.
    s.add(path("M0,1480 Q220,1440 480,1470 T960,1450 L960,1704 L0,1704 Z", fill=s.lin(["#F4DFA8", "#E6C98A"], 0, 0, 0, 1)))
    s.add(ellipse(150, 1500, 120, 50, fill="#7F8FA8"), ellipse(800, 1490, 140, 56, fill="#8A98B0"),
          ellipse(770, 1470, 60, 24, fill="#A8B4C8", opacity="0.7"))
    s.add(coral(110, 1490, 1.1, "#FF8FA3"), coral(860, 1480, 1.2, P["tangerine"]), coral(720, 1500, 0.7, "#FFB6C1"))
    for x, h, sw, c in ((40, 320, 24, P["leaf"]), (250, 220, 18, P["forest"]), (600, 200, 16, P["leaf"]), (930, 300, 22, P["forest"])):
        s.add(seaweed(x, 1520, h, sw, c))
    for _ in range(22):
        s.add(ellipse(r.uni(0, W), r.uni(1560, 1690), r.uni(5, 12), r.uni(3, 5), fill="#D6B476", opacity="0.7"))
    # Two little fish near the edges.
    for x, y, sc, c in ((110, 900, 1.0, P["lemon"]), (860, 640, 0.8, P["orange"])):
        s.add(ellipse(x, y, 34 * sc, 22 * sc, fill=c),
              poly([(x + 30 * sc, y), (x + 56 * sc, y - 18 * sc), (x + 56 * sc, y + 18 * sc)], fill=c),
              circle(x - 16 * sc, y - 5 * sc, 5 * sc, fill=P["ink"]))
    s.add(vignette(s, "#0B3358", 0.18))


def gear_shape(cx, cy, r, teeth, fill, op):
    pts = []
    for i in range(teeth * 4):
        a = math.pi * 2 * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r * 0.84
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return g([poly(pts, fill=fill), circle(cx, cy, r * 0.55, fill="#000000", opacity="0.08"),
              circle(cx, cy, r * 0.2, fill=P["cream"], opacity="0.5")], opacity=f(op))


@picture("images/BG_10.jpg", W, H, "area 10 background (bgKey \"10\"): clock-tower workshop", "backgrounds")
def bg_clockwork(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#F3D9A8", "#F7E6C4", "#FBF0DA", "#E9CFA0"], 0, 0, 0, 1)))
    # A tall arched glass window in the back wall, pale so walls stay readable.
    s.add(path("M300,1250 L300,560 A180,180 0 0,1 660,560 L660,1250 Z", fill="#DDF1F6", opacity="0.55"))
    s.add(path("M480,380 L480,1250 M300,800 L660,800 M300,1030 L660,1030", stroke="#C9A06A", stroke_width="10", opacity="0.35"))
    s.add(poly([(340, 600), (420, 540), (420, 740), (340, 800)], fill="#FFFFFF", opacity="0.25"))
    # Big faint gears at the edges.
    s.add(gear_shape(40, 330, 170, 12, P["gold"], 0.45), gear_shape(200, 170, 90, 9, P["wood"], 0.35),
          gear_shape(930, 800, 200, 14, P["gold"], 0.4), gear_shape(780, 1010, 80, 8, P["wood"], 0.3),
          gear_shape(60, 1180, 110, 10, P["wood"], 0.35))
    # The clock face at the top.
    s.add(circle(480, 260, 92, fill=P["cream"]), circle(480, 260, 92, fill="none", stroke=P["wood_dark"], stroke_width="10"))
    for i in range(12):
        a = math.pi * 2 * i / 12
        s.add(circle(480 + 72 * math.cos(a), 260 + 72 * math.sin(a), 5, fill=P["ink_soft"]))
    s.add(path("M480,260 L480,206 M480,260 L518,282", stroke=P["ink"], stroke_width="7", stroke_linecap="round"))
    # Workbench along the bottom.
    s.add(rect(0, 1450, W, 254, fill=s.lin(["#C98F58", "#A8703E"], 0, 0, 0, 1)))
    s.add(rect(0, 1440, W, 24, 6, fill="#DDA66C"))
    r = Rand(27)
    for _ in range(10):
        x = r.uni(20, 940)
        s.add(rect(x, r.uni(1500, 1680), r.uni(60, 160), 6, 3, fill="#8E5A2E", opacity="0.5"))
    for x, y, rr, c in ((120, 1410, 34, P["steel"]), (840, 1400, 44, P["gold"]), (740, 1420, 22, P["steel"])):
        s.add(gear_shape(x, y, rr, 8, c, 0.95))
    s.add(vignette(s, "#5A3A1A", 0.16))
