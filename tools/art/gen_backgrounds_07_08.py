"""Backgrounds of areas 7 and 8 (960 × 1704, JPEG): the summer festival night
(bomb chains: fireworks over the lantern stalls) and the snowy aurora evening
(star shots: shooting stars over the snow). Calm in the middle; detail at the
top edges and the bottom."""
import math

from gen_backgrounds import H, W, cloud, hill, vignette
from items import picture
from svg import P, Rand, circle, ellipse, f, g, path, poly, rect, star_pts


def firework(s, cx, cy, r, colour, rays=16, seed=1):
    """A soft burst: a glow, rays of dots and a bright heart in the middle."""
    rnd = Rand(seed)
    out = [circle(cx, cy, r * 1.25, fill=s.rad([(0, colour, 0.35), (1, colour, 0.0)]))]
    for i in range(rays):
        a = 2 * math.pi * i / rays + rnd.uni(-0.05, 0.05)
        for k, t in enumerate((0.45, 0.68, 0.88, 1.0)):
            out.append(circle(cx + r * t * math.cos(a), cy + r * t * math.sin(a), 3.2 + 1.6 * k,
                              fill=colour if k % 2 else "#FFFFFF", opacity=f(0.55 + 0.1 * k)))
    out.append(circle(cx, cy, r * 0.16, fill="#FFFFFF", opacity="0.8"))
    return g(out)


def lantern(x, y, s, body):
    """A round paper lantern hanging from its string."""
    return g([rect(x - 3 * s, y - 30 * s, 6 * s, 14 * s, 2 * s, fill="#3A2A40"),
              ellipse(x, y, 26 * s, 32 * s, fill=body),
              ellipse(x - 8 * s, y - 10 * s, 8 * s, 12 * s, fill="#FFFFFF", opacity="0.35"),
              path("M%s,%s Q%s,%s %s,%s" % (f(x - 24 * s), f(y), f(x), f(y + 8 * s), f(x + 24 * s), f(y)),
                   fill="none", stroke="#C9345A", stroke_width=f(2.5 * s), opacity="0.6"),
              rect(x - 12 * s, y - 34 * s, 24 * s, 6 * s, 3 * s, fill="#5B3A3A"),
              rect(x - 12 * s, y + 29 * s, 24 * s, 6 * s, 3 * s, fill="#5B3A3A")])


def lantern_string(s, y0, sag, n, x0=-20, x1=980):
    out = [path("M%s,%s Q%s,%s %s,%s" % (f(x0), f(y0), f((x0 + x1) / 2), f(y0 + sag * 2), f(x1), f(y0)),
                fill="none", stroke="#3A2A40", stroke_width="3")]
    colours = ["#FFD86A", "#FF9AA8", "#FFB13B", "#FFF1A8"]
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        y = y0 + sag * 4 * t * (1 - t) + 32
        out.append(circle(x, y, 44, fill=s.rad([(0, "#FFD07A", 0.45), (1, "#FFD07A", 0)])))
        out.append(lantern(x, y, 0.9, colours[i % len(colours)]))
    return g(out)


def stall(x, w, top, roof, cloth):
    """A festival stall: striped awning, a warm lit counter and its lamp."""
    stripes = [rect(x + i * w / 6, top, w / 6 + 1, 44, 0, fill=roof if i % 2 == 0 else "#FFFFFF") for i in range(6)]
    return g([rect(x + 8, top + 40, w - 16, 1600 - top, 6, fill="#4A2F52"),
              rect(x + 18, top + 70, w - 36, 90, 8, fill=cloth),
              g(stripes), path("M%s,%s " % (f(x), f(top + 44)) + " ".join(
                  "Q%s,%s %s,%s" % (f(x + (i + 0.5) * w / 6), f(top + 64), f(x + (i + 1) * w / 6), f(top + 44)) for i in range(6)),
                  fill=roof),
              rect(x - 6, top - 10, w + 12, 16, 8, fill="#3A2A40"),
              rect(x + 18, top + 160, w - 36, 16, 4, fill="#7A4E36")])


@picture("images/BG_07.jpg", W, H, "area 7 background (bgKey \"07\"): summer festival night with fireworks", "backgrounds")
def bg_festival(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#1E2456", "#35306E", "#6A4A8E", "#C0709A", "#FFB482"], 0, 0, 0, 1)))
    r = Rand(17)
    for _ in range(70):
        s.add(circle(r.uni(0, W), r.uni(150, 900), r.uni(1.0, 2.6), fill="#FFFFFF", opacity=f(r.uni(0.25, 0.7))))
    # Fireworks in the upper corners, one small one low at the right edge.
    s.add(firework(s, 150, 330, 120, "#FF7BA0", 18, 3), firework(s, 820, 250, 95, "#FFDC66", 16, 4),
          firework(s, 880, 560, 60, "#8EDDB0", 12, 5), firework(s, 70, 640, 48, "#9AD8FF", 10, 6))
    s.add(lantern_string(s, 190, 40, 7))
    # Hills and the festival street at the bottom.
    s.add(hill(s, 1300, 30, 2.0, 0.9, "#5B3F7E"), hill(s, 1370, 24, 2.6, 2.2, "#48356E"))
    s.add(stall(40, 230, 1280, "#EE4F78", "#FFC46A"), stall(690, 240, 1300, "#2FB3D6", "#FFD88A"),
          stall(360, 180, 1340, "#F27B2E", "#FFE0A0"))
    s.add(rect(0, 1500, W, 204, fill=s.lin(["#3A2A58", "#2A1E40"], 0, 0, 0, 1)))
    for i in range(9):
        x = 50 + i * 108
        s.add(circle(x, 1470, 26, fill=s.rad([(0, "#FFD07A", 0.5), (1, "#FFD07A", 0)])),
              lantern(x, 1470, 0.45, "#FFD86A" if i % 2 else "#FF9AA8"))
    s.add(vignette(s, "#120C2A", 0.2))


def pine(x, y, s):
    """A snowy fir: three tiers of green with snow on each."""
    parts = [rect(x - 7 * s, y - 26 * s, 14 * s, 30 * s, 4 * s, fill="#7A5A4A")]
    for k, (w, top) in enumerate(((70, 150), (58, 110), (44, 70))):
        base = y - 20 * s - k * 36 * s
        parts.append(poly([(x - w * s, base), (x, base - 70 * s), (x + w * s, base)], fill="#2F7A6A" if k % 2 else "#338A6E"))
        parts.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            f(x - w * 0.55 * s), f(base - 30 * s), f(x - w * 0.2 * s), f(base - 18 * s), f(x), f(base - 28 * s),
            f(x + w * 0.3 * s), f(base - 16 * s), f(x + w * 0.5 * s), f(base - 32 * s)), fill="#FFFFFF", opacity="0.9"))
        parts.append(poly([(x - 14 * s, base - 56 * s), (x, base - 70 * s), (x + 14 * s, base - 56 * s)], fill="#FFFFFF"))
    return g(parts)


def aurora(s, y, amp, colour, op, phase):
    top = []
    bottom = []
    for i in range(0, 25):
        x = -40 + (W + 80) * i / 24.0
        top.append((x, y + amp * math.sin(phase + i * 0.45)))
        bottom.append((x, y + 150 + amp * 0.7 * math.sin(phase + 0.6 + i * 0.45)))
    d = "M" + " L".join("%s,%s" % (f(x), f(yy)) for x, yy in top) + " L" + " L".join(
        "%s,%s" % (f(x), f(yy)) for x, yy in reversed(bottom)) + " Z"
    return path(d, fill=s.lin([(0, colour, 0.0), (0.35, colour, op), (1, colour, 0.0)], 0, 0, 0, 1))


@picture("images/BG_08.jpg", W, H, "area 8 background (bgKey \"08\"): snowy evening with aurora and shooting stars", "backgrounds")
def bg_snow(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#1C3A62", "#2E5E8A", "#7A8EC4", "#D6B8D8", "#FFE4E0"], 0, 0, 0, 1)))
    r = Rand(23)
    for _ in range(110):
        s.add(circle(r.uni(0, W), r.uni(150, 1000), r.uni(1.0, 3.0), fill="#FFFFFF", opacity=f(r.uni(0.3, 0.9))))
    s.add(aurora(s, 170, 40, "#8EF0C8", 0.45, 0.2), aurora(s, 250, 55, "#9AD8FF", 0.3, 1.6),
          aurora(s, 200, 30, "#D0B0FF", 0.25, 2.8))
    # Shooting stars from the top corners: a tail and a little star.
    for x, y, dx, dy, sz in ((130, 430, 190, -110, 15), (760, 520, -170, -120, 12), (600, 300, 130, -70, 9)):
        s.add(path("M%s,%s L%s,%s" % (f(x - dx), f(y - dy), f(x), f(y)),
                   stroke=s.lin([(0, "#FFFFFF", 0), (1, "#FFFFFF", 0.85)], 0, 0, 1 if dx > 0 else -1, 0),
                   stroke_width="5", stroke_linecap="round"))
        s.add(circle(x, y, sz * 2.2, fill="#FFF3B0", opacity="0.25"), poly(star_pts(x, y, sz, sz * 0.45), fill="#FFF3B0"))
    s.add(cloud(860, 760, 0.55, fill="#F3E8FF", op=0.45), cloud(90, 900, 0.45, fill="#F3E8FF", op=0.4))
    # Snowy hills, a cabin with warm windows and firs at the bottom.
    s.add(hill(s, 1300, 36, 2.2, 0.4, "#C8D4F0"), hill(s, 1390, 28, 2.8, 1.9, "#E4EAFA"))
    s.add(ellipse(785, 1330, 150, 90, fill=s.rad([(0, "#FFD86A", 0.25), (1, "#FFD86A", 0)])))
    s.add(rect(700, 1260, 170, 120, 8, fill="#A0644A"), poly([(684, 1266), (785, 1190), (886, 1266)], fill="#FFFFFF"),
          rect(728, 1296, 40, 36, 5, fill="#FFD86A"), rect(806, 1296, 40, 36, 5, fill="#FFD86A"),
          rect(830, 1196, 24, 50, 4, fill="#7A4E36"))
    for x, y, sc in ((90, 1420, 1.1), (190, 1450, 0.8), (620, 1430, 0.75), (900, 1440, 1.0)):
        s.add(pine(x, y, sc))
    s.add(hill(s, 1490, 22, 1.6, 2.6, "#F4F6FF"))
    for _ in range(60):
        s.add(circle(r.uni(0, W), r.uni(160, 1700), r.uni(2.0, 5.0), fill="#FFFFFF", opacity=f(r.uni(0.3, 0.8))))
    s.add(vignette(s, "#10203A", 0.16))
