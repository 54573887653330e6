"""Backgrounds of areas 5 and 6 (960 × 1704, JPEG), in the style of gen_backgrounds:
soft gradients, round shapes, detail at the edges and the bottom, calm in the middle."""
import math

from gen_backgrounds import H, W, cloud, hill, vignette
from items import picture
from svg import P, Rand, circle, ellipse, f, g, path, poly, rect, star_pts


def bunting(s, x0, y0, x1, y1, sag, colours, n):
    """A string of little flags hanging between two points."""
    out = [path("M%s,%s Q%s,%s %s,%s" % (f(x0), f(y0), f((x0 + x1) / 2), f((y0 + y1) / 2 + 2 * sag), f(x1), f(y1)),
                fill="none", stroke="#FFFFFF", stroke_width="4", opacity="0.9")]
    for i in range(1, n):
        t = i / float(n)
        x = (1 - t) ** 2 * x0 + 2 * t * (1 - t) * (x0 + x1) / 2 + t * t * x1
        y = (1 - t) ** 2 * y0 + 2 * t * (1 - t) * ((y0 + y1) / 2 + 2 * sag) + t * t * y1
        out.append(poly([(x - 16, y), (x + 16, y), (x, y + 34)], fill=colours[i % len(colours)]))
    return g(out)


def ferris_wheel(s, cx, cy, r):
    parts = []
    # Legs.
    parts.append(poly([(cx - 14, cy), (cx + 14, cy), (cx + r * 0.62, cy + r * 1.35), (cx + r * 0.62 - 30, cy + r * 1.35)],
                      fill="#E9D7F2"))
    parts.append(poly([(cx - 14, cy), (cx + 14, cy), (cx - r * 0.62 + 30, cy + r * 1.35), (cx - r * 0.62, cy + r * 1.35)],
                      fill="#E9D7F2"))
    parts.append(circle(cx, cy, r, fill="none", stroke="#FFFFFF", stroke_width="14"))
    parts.append(circle(cx, cy, r * 0.78, fill="none", stroke="#FFFFFF", stroke_width="6", opacity="0.8"))
    spokes = []
    for i in range(12):
        a = math.radians(i * 30)
        spokes.append("M%s,%s L%s,%s" % (f(cx), f(cy), f(cx + r * math.cos(a)), f(cy + r * math.sin(a))))
    parts.append(path(" ".join(spokes), stroke="#FFFFFF", stroke_width="5", opacity="0.85"))
    cabins = ["#FF7BA0", "#FFDC66", "#8EDDB0", "#9AD8FF", "#FFA24A", "#C9A7F0"]
    for i in range(12):
        a = math.radians(i * 30 + 15)
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        parts.append(rect(x - 20, y + 2, 40, 34, 10, fill=cabins[i % len(cabins)]))
        parts.append(rect(x - 12, y + 8, 24, 12, 4, fill="#FFFFFF", opacity="0.75"))
        parts.append(circle(x, y, 5, fill="#FFFFFF"))
    parts.append(circle(cx, cy, 20, fill="#FFFFFF"), )
    parts.append(circle(cx, cy, 9, fill=P["rose"]))
    return g(parts)


def tent(cx, base, w, h, c1, c2):
    """A striped carousel tent standing on `base`."""
    out = []
    stripes = 8
    for i in range(stripes):
        x0 = cx - w / 2 + w * i / stripes
        x1 = cx - w / 2 + w * (i + 1) / stripes
        out.append(poly([(cx, base - h), (x0, base - h * 0.45), (x1, base - h * 0.45)], fill=c1 if i % 2 else c2))
    out.append(rect(cx - w / 2 + 16, base - h * 0.45, w - 32, h * 0.45, 8, fill="#FFF3E6"))
    for i in range(stripes):
        x = cx - w / 2 + w * (i + 0.5) / stripes
        out.append(circle(x, base - h * 0.45, w / stripes / 2, fill=c1 if i % 2 else c2))
    out.append(rect(cx - 40, base - h * 0.34, 80, h * 0.34, 30, fill="#B9577A", opacity="0.55"))
    out.append(rect(cx - 3, base - h - 40, 6, 42, fill="#FFFFFF"))
    out.append(poly([(cx + 3, base - h - 40), (cx + 40, base - h - 30), (cx + 3, base - h - 20)], fill=P["lemon"]))
    return g(out)


@picture("images/BG_05.jpg", W, H, "area 5 background (bgKey \"05\"): fairground at sunset", "backgrounds")
def bg_fair(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#8FB8F5", "#C7C2F2", "#FFC7C9", "#FFE2B8"], 0, 0, 0, 1)))
    s.add(circle(180, 1120, 240, fill=s.rad([(0, "#FFF2C4", 0.85), (1, "#FFE0B0", 0)])), circle(180, 1120, 90, fill="#FFEBB0"))
    s.add(cloud(700, 260, 1.1, fill="#FFF4FA", op=0.85), cloud(230, 470, 0.75, fill="#FFEFF3", op=0.7),
          cloud(820, 760, 0.55, fill="#FFF4F0", op=0.6))
    # Balloons drifting up at the left edge.
    r = Rand(55)
    for x, y, c in ((70, 640, "#FF7BA0"), (120, 540, "#FFDC66"), (60, 430, "#8EDDB0"), (890, 980, "#9AD8FF")):
        s.add(path("M%s,%s q12,40 -4,90" % (f(x), f(y + 40)), fill="none", stroke="#FFFFFF", stroke_width="3", opacity="0.8"))
        s.add(ellipse(x, y, 30, 38, fill=c), ellipse(x - 10, y - 14, 8, 12, fill="#FFFFFF", opacity="0.55"))
    s.add(hill(s, 1330, 30, 1.8, 0.9, "#F3B7C8"))
    s.add(ferris_wheel(s, 790, 1090, 200))
    s.add(hill(s, 1420, 26, 2.4, 2.2, "#E79AB3"))
    s.add(tent(250, 1470, 300, 260, "#FF7BA0", "#FFF6E6"), tent(560, 1490, 200, 180, "#9AD8FF", "#FFFFFF"))
    s.add(bunting(s, -10, 1250, 480, 1280, 40, ["#FF7BA0", "#FFDC66", "#8EDDB0", "#9AD8FF"], 12))
    s.add(rect(0, 1480, W, 224, fill=s.lin(["#F7D9A8", "#EEC38C"], 0, 0, 0, 1)))
    for i in range(10):
        x = 40 + i * 100
        s.add(circle(x, 1500, 9, fill="#FFF3B0"), circle(x, 1500, 20, fill="#FFF3B0", opacity="0.3"))
    for _ in range(30):
        s.add(circle(r.uni(0, W), r.uni(1540, 1700), r.uni(4, 7),
                     fill=["#FF7BA0", "#FFDC66", "#8EDDB0", "#9AD8FF"][int(r.uni(0, 4))], opacity="0.8"))
    s.add(vignette(s, "#6A3A5A", 0.12))


def pine(x, y, sc):
    out = [rect(x - 8 * sc, y - 30 * sc, 16 * sc, 34 * sc, 4, fill="#7A5A4A")]
    for i, (w, hh) in enumerate(((70, 70), (56, 62), (40, 54))):
        top = y - 30 * sc - (i + 1) * 46 * sc
        out.append(poly([(x - w * sc, top + hh * sc), (x, top - 14 * sc), (x + w * sc, top + hh * sc)], fill="#3F8C7A"))
        out.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            f(x - w * 0.55 * sc), f(top + 16 * sc), f(x), f(top + 4 * sc), f(x + w * 0.55 * sc), f(top + 16 * sc),
            f(x), f(top - 30 * sc), f(x - w * 0.55 * sc), f(top + 16 * sc)), fill="#FFFFFF", opacity="0.9"))
    return g(out)


def clock_tower(x, base, sc):
    out = [rect(x - 60 * sc, base - 420 * sc, 120 * sc, 420 * sc, 8, fill="#E7D6C8"),
           rect(x - 60 * sc, base - 420 * sc, 120 * sc, 22 * sc, 8, fill="#CDB6A6"),
           poly([(x - 78 * sc, base - 416 * sc), (x, base - 540 * sc), (x + 78 * sc, base - 416 * sc)], fill="#6E7FC4"),
           path("M%s,%s Q%s,%s %s,%s L%s,%s Z" % (f(x - 70 * sc), f(base - 430 * sc), f(x), f(base - 470 * sc),
                                                  f(x + 70 * sc), f(base - 430 * sc), f(x), f(base - 536 * sc)),
                fill="#FFFFFF", opacity="0.85"),
           circle(x, base - 340 * sc, 42 * sc, fill="#FFF6E6"),
           circle(x, base - 340 * sc, 42 * sc, fill="none", stroke="#B89A86", stroke_width=f(6 * sc)),
           path("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(x), f(base - 340 * sc), f(x), f(base - 370 * sc),
                                                 f(x), f(base - 340 * sc), f(x + 20 * sc), f(base - 330 * sc)),
                stroke=P["ink"], stroke_width=f(5 * sc), stroke_linecap="round")]
    for row in range(3):
        out.append(rect(x - 18 * sc, base - (250 - row * 80) * sc, 36 * sc, 46 * sc, 14 * sc, fill="#FFD86A"))
    return g(out)


def house(x, base, w, h, roof, lit=True):
    out = [rect(x, base - h, w, h, 6, fill="#F3E6DA"),
           poly([(x - 14, base - h + 6), (x + w / 2, base - h - w * 0.45), (x + w + 14, base - h + 6)], fill=roof),
           path("M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % (
               f(x - 10), f(base - h + 2), f(x + w / 2), f(base - h - w * 0.45), f(x + w + 10), f(base - h + 2),
               f(x + w / 2), f(base - h - w * 0.2), f(x - 10), f(base - h + 2)), fill="#FFFFFF", opacity="0.9")]
    if lit:
        out.append(rect(x + w * 0.2, base - h * 0.7, w * 0.24, h * 0.3, 4, fill="#FFD86A"))
        out.append(rect(x + w * 0.56, base - h * 0.7, w * 0.24, h * 0.3, 4, fill="#FFD86A"))
    return g(out)


@picture("images/BG_06.jpg", W, H, "area 6 background (bgKey \"06\"): snowy clock-tower town at twilight", "backgrounds")
def bg_snow(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#5C6FB8", "#8C9FDA", "#C5CFF0", "#F2E6F2"], 0, 0, 0, 1)))
    r = Rand(66)
    for _ in range(60):
        x, y = r.uni(0, W), r.uni(0, 700)
        s.add(circle(x, y, r.uni(1.2, 2.8), fill="#FFFFFF", opacity=f(r.uni(0.3, 0.8))))
    s.add(poly(star_pts(820, 200, 14, 6), fill="#FFF3B0"), poly(star_pts(140, 330, 10, 4.5), fill="#FFF3B0"))
    s.add(circle(210, 250, 120, fill="#FFFBEA", opacity="0.14"), circle(210, 250, 62, fill="#FFF8E0"))
    # Far mountains with snow caps.
    s.add(path("M-40,1260 L150,1020 L280,1150 L420,960 L600,1170 L760,1000 L1000,1260 Z", fill="#A9B4E2"))
    s.add(path("M150,1020 L190,1070 L160,1062 L130,1080 L108,1073 Z M420,960 L468,1018 L430,1010 L400,1030 L375,1015 Z "
               "M760,1000 L812,1058 L770,1050 L742,1068 L716,1049 Z", fill="#FFFFFF"))
    s.add(hill(s, 1340, 30, 2.0, 0.4, "#DCE4F7"))
    s.add(clock_tower(820, 1400, 1.0))
    s.add(house(60, 1440, 130, 110, "#E07A8E"), house(620, 1460, 110, 96, "#6E7FC4"))
    s.add(hill(s, 1450, 22, 2.6, 1.7, "#EEF2FB"))
    for x, y, sc in ((240, 1500, 1.0), (330, 1520, 0.8), (930, 1540, 1.1), (520, 1530, 0.7)):
        s.add(pine(x, y, sc))
    s.add(rect(0, 1520, W, 184, fill=s.lin(["#FFFFFF", "#E4EAF8"], 0, 0, 0, 1)))
    for i in range(6):
        x = 80 + i * 160
        s.add(rect(x - 3, 1560, 6, 90, fill="#6A6A8A"), circle(x, 1556, 12, fill="#FFE7A0"),
              circle(x, 1556, 28, fill="#FFE7A0", opacity="0.3"))
    # Falling snow, thin in the middle.
    for _ in range(90):
        x, y = r.uni(0, W), r.uni(0, H)
        if 180 < x < 780 and 300 < y < 1300 and r.next() < 0.7:
            continue
        s.add(circle(x, y, r.uni(2.5, 6), fill="#FFFFFF", opacity=f(r.uni(0.5, 0.9))))
    s.add(vignette(s, "#283060", 0.16))
