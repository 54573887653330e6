"""Area backgrounds (960 × 1704, JPEG). Calm in the middle where walls and
objects sit; detail lives near the edges and the bottom."""
import math

from items import picture
from svg import P, Rand, circle, col, ellipse, f, g, heart_d, mix, path, poly, rect, shade, star_pts

W, H = 960, 1704


def cloud(cx, cy, s, fill="#FFFFFF", op=0.95):
    parts = [ellipse(cx, cy, 90 * s, 38 * s), circle(cx - 45 * s, cy - 18 * s, 40 * s),
             circle(cx + 10 * s, cy - 38 * s, 52 * s), circle(cx + 58 * s, cy - 12 * s, 36 * s)]
    shadow = g([ellipse(cx + 4 * s, cy + 10 * s, 86 * s, 28 * s)], fill=shade(fill, -0.12), opacity="0.35")
    return g([shadow, g(parts, fill=fill)], opacity=f(op))


def hill(s, y0, amp, waves, phase, fill, seed=0):
    pts = []
    for i in range(0, 49):
        x = W * i / 48.0
        y = y0 - amp * math.sin(phase + i / 48.0 * math.pi * waves) - amp * 0.35 * math.sin(phase * 2 + i / 48.0 * math.pi * waves * 2.3)
        pts.append((x, y))
    d = "M0,%s " % f(H) + " ".join("L%s,%s" % (f(x), f(y)) for x, y in pts) + " L%s,%s Z" % (f(W), f(H))
    return path(d, fill=s.lin([shade(fill, 0.15), fill, shade(fill, -0.12)], 0, 0, 0, 1))


def tree(x, y, s, leaf="leaf"):
    trunk = rect(x - 9 * s, y - 60 * s, 18 * s, 64 * s, 6 * s, fill=P["wood_dark"])
    crown = g([circle(x, y - 100 * s, 52 * s), circle(x - 38 * s, y - 70 * s, 38 * s), circle(x + 40 * s, y - 72 * s, 36 * s)],
              fill=col(leaf))
    hi = circle(x - 14 * s, y - 118 * s, 22 * s, fill="#FFFFFF", opacity="0.18")
    return g([trunk, crown, hi])


def flowers(r, y0, y1, n, colours):
    out = []
    for _ in range(n):
        x, y = r.uni(0, W), r.uni(y0, y1)
        c = colours[int(r.uni(0, len(colours)))]
        s = r.uni(5, 9) * (0.6 + 0.6 * (y - y0) / (y1 - y0))
        out.append(g([circle(x + dx * s, y + dy * s, s * 0.8) for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0))], fill=col(c)))
        out.append(circle(x, y, s * 0.55, fill=P["lemon"]))
    return g(out)


def vignette(s, c="#000000", op=0.18):
    return rect(0, 0, W, H, fill=s.rad([(0.55, c, 0.0), (1.0, c, op)], 0.5, 0.45, 0.75))


@picture("images/BG_01.jpg", W, H, "area 1 background (bgKey \"01\"): sunny meadow", "backgrounds")
def bg_meadow(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#7CCBFA", "#B9E6FF", "#EAF8FF", "#FFF7E3"], 0, 0, 0, 1)))
    s.add(circle(800, 210, 170, fill=s.rad([(0, "#FFFBE0", 0.9), (1, "#FFF6C8", 0)])),
          circle(800, 210, 70, fill="#FFF3B0"))
    s.add(cloud(180, 230, 1.3), cloud(640, 420, 0.9), cloud(360, 640, 0.7, op=0.8), cloud(860, 760, 0.6, op=0.7))
    s.add(hill(s, 1330, 40, 2.2, 0.3, "#9ED98A"), hill(s, 1430, 34, 3.0, 1.7, P["leaf"]))
    s.add(tree(110, 1330, 1.0), tree(850, 1360, 1.25, "forest"), tree(760, 1340, 0.8))
    s.add(hill(s, 1560, 26, 1.6, 2.4, P["forest"]))
    s.add(flowers(Rand(11), 1480, 1690, 70, ["white", "pink", "blush", "lemon"]))
    s.add(vignette(s, "#3C5A2A", 0.12))


@picture("images/BG_02.jpg", W, H, "area 2 background (bgKey \"02\"): beach", "backgrounds")
def bg_beach(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#55C3F2", "#9EE0FF", "#E4F7FF"], 0, 0, 0, 0.75)))
    s.add(circle(170, 250, 80, fill="#FFF6C0"), circle(170, 250, 150, fill="#FFF6C0", opacity="0.25"))
    s.add(cloud(640, 230, 1.1), cloud(300, 520, 0.7, op=0.8), cloud(820, 640, 0.6, op=0.7))
    # Sea with a distant island, then sand.
    s.add(path("M560,1175 Q650,1095 760,1120 Q830,1100 880,1175 Z", fill="#6FBF8A"))
    s.add(rect(0, 1170, W, 260, fill=s.lin(["#3DB7E0", "#2E9BD0", "#56C7E3"], 0, 0, 0, 1)))
    r = Rand(5)
    for _ in range(26):
        x, y, w = r.uni(-40, W), r.uni(1190, 1410), r.uni(40, 140)
        s.add(rect(x, y, w, 6, 3, fill="#FFFFFF", opacity="0.45"))
    s.add(path("M0,1440 Q240,1400 480,1430 T960,1420 L960,1704 L0,1704 Z", fill="#FFFFFF", opacity="0.7"))
    s.add(path("M0,1458 Q260,1420 500,1452 T960,1440 L960,1704 L0,1704 Z",
               fill=s.lin(["#FFE8B8", "#F8D597", "#F2C680"], 0, 0, 0, 1)))
    for _ in range(12):
        s.add(ellipse(r.uni(0, W), r.uni(1520, 1690), r.uni(6, 14), r.uni(3, 6), fill="#E8B870", opacity="0.6"))
    # Palm tree on the left edge.
    s.add(path("M70,1560 Q40,1380 120,1180", fill="none", stroke=P["wood"], stroke_width="34", stroke_linecap="round"))
    for ang in (-160, -120, -60, -20, 20):
        a = math.radians(ang)
        x2, y2 = 120 + 190 * math.cos(a), 1180 + 120 * math.sin(a) + 60
        s.add(path("M120,1180 Q%s,%s %s,%s" % (f(120 + 110 * math.cos(a)), f(1110 + 40 * math.sin(a)), f(x2), f(y2)),
                   fill="none", stroke=P["leaf"], stroke_width="30", stroke_linecap="round"))
    # Parasol on the right.
    s.add(path("M820,1600 L850,1380", stroke="#FFFFFF", stroke_width="10"))
    s.add(path("M730,1420 Q850,1290 970,1380 Z", fill=P["rose"]),
          path("M790,1398 Q850,1300 880,1388 Z", fill="#FFFFFF", opacity="0.9"))
    s.add(vignette(s, "#134A6A", 0.12))


@picture("images/BG_03.jpg", W, H, "area 3 background (bgKey \"03\"): city at dusk", "backgrounds")
def bg_city(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#6B5BB8", "#C77BB8", "#FF9E8C", "#FFD08A"], 0, 0, 0, 0.9)))
    s.add(circle(480, 1180, 230, fill=s.rad([(0, "#FFF0B0", 0.9), (1, "#FFD090", 0)])), circle(480, 1180, 110, fill="#FFE7A0"))
    s.add(cloud(200, 330, 1.0, fill="#FFC4C9", op=0.7), cloud(760, 520, 0.8, fill="#FFD1B8", op=0.6))
    r = Rand(3)
    for layer, (base, top, col_b, lit) in enumerate((
            (1290, 300, "#9A6BAA", 0.0), (1380, 380, "#6E4E8E", 0.35), (1500, 300, "#4B3770", 0.55))):
        x = -20
        while x < W:
            bw, bh = r.uni(70, 140), r.uni(top * 0.45, top)
            s.add(rect(x, base - bh, bw, bh + 400, 6, fill=col_b))
            if lit:
                for wy in range(int(base - bh + 20), int(base) - 10, 34):
                    for wx in range(int(x + 12), int(x + bw - 18), 26):
                        if r.next() < lit:
                            s.add(rect(wx, wy, 12, 16, 2, fill="#FFE58A", opacity=f(0.55 + 0.4 * r.next())))
            x += bw + r.uni(4, 18)
    s.add(rect(0, 1580, W, 124, fill="#3A2A58"))
    for i in range(8):
        s.add(circle(60 + i * 120, 1600, 10, fill="#FFE7A0"), rect(57 + i * 120, 1600, 6, 104, fill="#2A1E40"))
    s.add(vignette(s, "#2A1840", 0.16))


@picture("images/BG_04.jpg", W, H, "area 4 background (bgKey \"04\"): starry night", "backgrounds")
def bg_night(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#1B1D4A", "#2C2F6E", "#4B4A94", "#7A6BB0"], 0, 0, 0, 1)))
    r = Rand(9)
    for _ in range(140):
        x, y, rr = r.uni(0, W), r.uni(0, 1300), r.uni(1.2, 3.6)
        s.add(circle(x, y, rr, fill="#FFFFFF", opacity=f(r.uni(0.4, 1.0))))
    for x, y, sz in ((140, 260, 16), (700, 160, 12), (420, 520, 10), (860, 880, 14), (90, 980, 10)):
        s.add(poly(star_pts(x, y, sz, sz * 0.45), fill="#FFF3B0"))
    # Crescent moon and a shooting star.
    s.add(circle(760, 330, 150, fill="#FFF6C8", opacity="0.12"),
          path("M760,230 A100,100 0 1,0 840,390 A80,80 0 1,1 760,230 Z", fill="#FFF3B0"))
    s.add(path("M180,560 L330,480", stroke=s.lin([(0, "#FFFFFF", 0), (1, "#FFFFFF", 0.9)], 0, 0, 1, 0),
               stroke_width="6", stroke_linecap="round"), circle(330, 480, 7, fill="#FFFFFF"))
    s.add(hill(s, 1400, 40, 2.0, 0.8, "#3B3F86"), hill(s, 1510, 30, 2.6, 2.1, "#2B2D66"))
    for x, y, sc in ((150, 1480, 1.0), (720, 1500, 1.2), (860, 1520, 0.9)):
        s.add(rect(x - 40 * sc, y - 60 * sc, 80 * sc, 60 * sc, 6, fill="#3A3470"),
              poly([(x - 52 * sc, y - 58 * sc), (x, y - 104 * sc), (x + 52 * sc, y - 58 * sc)], fill="#4E3E86"),
              rect(x - 14 * sc, y - 44 * sc, 28 * sc, 24 * sc, 4, fill="#FFD86A"))
    s.add(hill(s, 1620, 20, 1.4, 0.2, "#1E2050"))
    s.add(vignette(s, "#0A0A25", 0.2))


@picture("images/BG_school.jpg", W, H, "fallback background for an area without bgKey (\"school\")", "backgrounds")
def bg_school(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#8FD6FF", "#CDEEFF", "#FFF4F6"], 0, 0, 0, 1)))
    s.add(cloud(220, 260, 1.1), cloud(720, 480, 0.8, op=0.85))
    # School building with a clock.
    s.add(rect(160, 1080, 640, 380, 10, fill="#FFF1DE"), rect(160, 1080, 640, 40, 10, fill="#E9C9A8"),
          rect(410, 960, 140, 160, 8, fill="#FFF1DE"), poly([(395, 965), (480, 900), (565, 965)], fill=P["rose"]),
          circle(480, 1030, 40, fill="#FFFFFF"), path("M480,1030 L480,1004 M480,1030 L498,1040", stroke=P["ink"], stroke_width="5", stroke_linecap="round"))
    for row in range(3):
        for c in range(6):
            s.add(rect(196 + c * 100, 1150 + row * 96, 66, 60, 6, fill="#A8DDF5"))
    s.add(rect(440, 1380, 80, 80, 6, fill=P["wood"]))
    s.add(rect(0, 1460, W, 244, fill=s.lin(["#A7DC8E", "#7FC46C"], 0, 0, 0, 1)))
    # Cherry trees and petals.
    for x, y, sc in ((80, 1500, 1.3), (880, 1490, 1.2)):
        s.add(rect(x - 12 * sc, y - 90 * sc, 24 * sc, 100 * sc, 8, fill=P["wood_dark"]))
        s.add(g([circle(x, y - 150 * sc, 70 * sc), circle(x - 55 * sc, y - 110 * sc, 50 * sc), circle(x + 58 * sc, y - 112 * sc, 52 * sc)], fill="#FFC6D6"))
    r = Rand(21)
    for _ in range(40):
        s.add(ellipse(r.uni(0, W), r.uni(300, 1700), 6, 4, fill="#FFB3C8", opacity="0.8",
                      transform="rotate(%d)" % 0))
    s.add(vignette(s, "#5A3A3A", 0.1))


@picture("images/BG_title.jpg", W, H, "title scene background", "backgrounds")
def bg_title(s):
    s.add(rect(0, 0, W, H, fill=s.lin(["#FFD6E2", "#FFE9EF", "#FFF6E6"], 0, 0, 0, 1)))
    rays = []
    for i in range(18):
        a0, a1 = math.radians(i * 20), math.radians(i * 20 + 10)
        rays.append(poly([(480, 700), (480 + 1600 * math.cos(a0), 700 + 1600 * math.sin(a0)),
                          (480 + 1600 * math.cos(a1), 700 + 1600 * math.sin(a1))]))
    s.add(g(rays, fill="#FFFFFF", opacity="0.35"))
    r = Rand(4)
    for _ in range(26):
        x, y, sz = r.uni(0, W), r.uni(0, H), r.uni(14, 40)
        s.add(path(heart_d(x, y, sz), fill=P["pink"], opacity=f(r.uni(0.15, 0.4))))
    s.add(hill(s, 1500, 30, 2.0, 0.6, "#A7DC8E"), hill(s, 1590, 24, 2.8, 2.0, P["leaf"]))
    s.add(flowers(Rand(8), 1560, 1690, 40, ["white", "pink", "lemon"]))
