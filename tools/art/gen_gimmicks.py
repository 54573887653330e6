"""Stage gimmicks, aim pictures and particle textures (shown at scale 1
unless the table says otherwise)."""
import math

from items import add, picture
from svg import (INK, LW, LW_DETAIL, P, circle, col, ellipse, f, g, gloss, heart_d, line, outlined, path,
                 poly, rect, round_poly_d, shade, star_pts, text)

AREA = {1: "area1", 2: "area2", 3: "area3", 4: "area4"}

# Fruit boxes -----------------------------------------------------------------

FRUIT = {3: ("orange", "Orange"), 4: ("apple", "Apple"), 5: ("grape", "Grape")}


def fruit(s, kind, cx, cy, r):
    if kind == "orange":
        body = outlined([circle(cx, cy, r)], s.soft("orange", 0.3, -0.12))
        leaf = outlined([path("M%s,%s q%s,-%s %s,-%s q-%s,%s -%s,%s Z" % (f(cx), f(cy - r * 0.9), f(r * 0.5), f(r * 0.6), f(r * 0.9), f(r * 0.35), f(r * 0.3), f(r * 0.6), f(r * 0.9), f(r * 0.25)))],
                        P["leaf"], LW_DETAIL)
        dots = g([circle(cx + dx * r, cy + dy * r, r * 0.05, fill=shade("orange", -0.2)) for dx, dy in ((0.3, 0.2), (-0.2, 0.35), (0.1, -0.3), (-0.35, -0.05))])
        return g([body, dots, leaf, gloss(cx - r * 0.35, cy - r * 0.35, r * 0.25, r * 0.16, 0.6, -35)])
    if kind == "apple":
        shape = path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(f(v) for v in (
            cx, cy - r * 0.6,
            cx - r * 0.5, cy - r * 1.0, cx - r * 1.1, cy - r * 0.6, cx - r * 1.0, cy + r * 0.1,
            cx - r * 0.9, cy + r * 0.8, cx - r * 0.3, cy + r * 1.05, cx, cy + r * 0.85,
            cx + r * 0.3, cy + r * 1.05, cx + r * 0.9, cy + r * 0.8, cx + r * 1.0, cy + r * 0.1,
            cx + r * 1.1, cy - r * 0.6, cx + r * 0.5, cy - r * 1.0, cx, cy - r * 0.6)))
        body = outlined([shape], s.soft("#F04848", 0.3, -0.15))
        stem = path("M%s,%s q%s,-%s %s,-%s" % (f(cx), f(cy - r * 0.55), f(r * 0.05), f(r * 0.3), f(r * 0.2), f(r * 0.5)), fill="none", **line(LW_DETAIL + 1, "wood_dark"))
        leaf = outlined([ellipse(cx + r * 0.45, cy - r * 0.85, r * 0.32, r * 0.15, transform="rotate(-25 %s %s)" % (f(cx + r * 0.45), f(cy - r * 0.85)))], P["leaf"], LW_DETAIL)
        return g([body, stem, leaf, gloss(cx - r * 0.45, cy - r * 0.2, r * 0.16, r * 0.28, 0.55, 20)])
    # grape bunch
    pts = [(0, -0.55), (-0.42, -0.45), (0.42, -0.45), (-0.22, -0.05), (0.22, -0.05), (-0.55, -0.05), (0.55, -0.05), (0, 0.35), (-0.3, 0.3), (0.3, 0.3), (0, 0.72)]
    grapes = [circle(cx + dx * r, cy + dy * r, r * 0.3) for dx, dy in pts]
    body = outlined(grapes, s.soft("grape", 0.35, -0.1))
    shine = g([circle(cx + dx * r - r * 0.1, cy + dy * r - r * 0.1, r * 0.08, fill="#FFFFFF", opacity="0.6") for dx, dy in pts])
    leaf = outlined([ellipse(cx + r * 0.25, cy - r * 0.92, r * 0.35, r * 0.16, transform="rotate(-15 %s %s)" % (f(cx + r * 0.25), f(cy - r * 0.92)))], P["leaf"], LW_DETAIL)
    return g([body, shine, leaf])


def box_body(s, kind):
    # Cardboard crate, open at the top (the lid is its own picture).
    front = outlined([rect(6, 14, 76, 62, 8)], s.soft("card", 0.22, -0.12))
    rim = rect(6, 14, 76, 10, 4, fill=shade("card_dark", -0.05))
    tape = rect(36, 22, 16, 54, 0, fill="#F6D7A7", opacity="0.8")
    label = outlined([rect(20, 34, 48, 34, 10)], P["paper"], LW_DETAIL)
    return g([front, rim, tape, label, fruit(s, kind, 44, 51, 12), path("M8,72 L80,72", stroke=shade("card_dark", -0.1), stroke_width="3", opacity="0.4")])


def box_lid(s):
    flap_l = poly([(4, 26), (12, 6), (46, 6), (44, 26)])
    flap_r = poly([(44, 26), (46, 6), (80, 6), (88, 26)])
    return g([outlined([flap_l, flap_r], s.soft("card", 0.3, -0.05)), path("M45,7 L44,25", **line(LW_DETAIL, "card_dark"))])


for n, (kind, tiled) in FRUIT.items():
    add("images/gimmick_%02d_box.png" % n, 88, 80, "fruit box %s (boxType \"%s\", res/gimmick_%02d.csb): crate body" % (kind, tiled, n),
        "gimmicks", lambda s, k=kind: s.add(box_body(s, k)), anchor=(0.5, 0.5))
    add("images/gimmick_%02d_lid.png" % n, 92, 30, "fruit box %s: lid flaps, fly off in \"danboru_anim\"" % kind,
        "gimmicks", lambda s: s.add(box_lid(s)), anchor=(0.5, 0.0))
    add("images/gimmick_fruit_%s.png" % kind, 56, 56, "fruit that pops out of box %02d in \"danboru_anim\"" % n,
        "gimmicks", lambda s, k=kind: s.add(fruit(s, k, 28, 29, 20)))

# Area-coloured switch and gear --------------------------------------------------


def switch_base(s, c):
    dome = outlined([path("M6,40 Q6,10 44,8 Q82,10 82,40 Z"), rect(2, 32, 84, 10, 5)], s.soft(c, 0.3, -0.15))
    plate = rect(2, 32, 84, 10, 5, fill=shade(c, -0.25))
    slot = rect(36, 8, 16, 8, 4, fill=shade(c, -0.45))
    return g([dome, plate, slot, gloss(26, 20, 12, 6, 0.5, -20)])


def switch_lever(s, c):
    stick = outlined([rect(10, 22, 8, 54, 4)], s.lin(["#F2F2F6", P["steel"]], 0, 0, 1, 0))
    knob = outlined([circle(14, 14, 12)], s.soft(shade(c, 0.1), 0.4, -0.1))
    return g([stick, knob, gloss(10, 9, 5, 3, 0.7, -30)])


def gear_path(cx, cy, r_out, r_in, teeth):
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360.0 / (teeth * 4))
        r = r_out if i % 4 in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return round_poly_d(pts, 4)


def gear(s, c):
    body = outlined([path(gear_path(64, 64, 60, 48, 10))], s.soft(c, 0.25, -0.15))
    ring = circle(64, 64, 34, fill="none", stroke=shade(c, -0.25), stroke_width="5")
    spokes = g([rect(60, 34, 8, 60, 3, transform="rotate(%d 64 64)" % a) for a in (0, 60, 120)], fill=shade(c, -0.2))
    hub = outlined([circle(64, 64, 14)], s.soft(shade(c, 0.35), 0.4, -0.1), LW_DETAIL)
    return g([body, ring, spokes, hub, circle(64, 64, 5, fill=INK), gloss(44, 36, 16, 7, 0.35, -35)])


for n, c in AREA.items():
    if n == 1:
        add("images/gimmick_swich1.png", 88, 44, "switch base (layout child \"gimmick_swich_1\"), area colour 1",
            "gimmicks", lambda s, c=c: s.add(switch_base(s, c)), anchor=(0.5, 0.5))
        add("images/gimmick_swich_mov1.png", 28, 80, "switch lever (layout child \"gimmick_swich_mov_2\"), area colour 1; pivot at its foot",
            "gimmicks", lambda s, c=c: s.add(switch_lever(s, c)), anchor=(0.5, 0.06))
        add("images/gimmick_01_1.png", 128, 128, "gear (res/gimmick_01.csb child \"gimmick_01_1\"), area colour 1",
            "gimmicks", lambda s, c=c: s.add(gear(s, c)))
    add(None, 88, 44, "switch base, area colour %d" % n, "color", lambda s, c=c: s.add(switch_base(s, c)),
        sheet="images/color.plist", frame="images/gimmick_swich%d.png" % n, anchor=(0.5, 0.5))
    add(None, 28, 80, "switch lever, area colour %d" % n, "color", lambda s, c=c: s.add(switch_lever(s, c)),
        sheet="images/color.plist", frame="images/gimmick_swich_mov%d.png" % n, anchor=(0.5, 0.06))
    add(None, 128, 128, "gear, area colour %d" % n, "color", lambda s, c=c: s.add(gear(s, c)),
        sheet="images/color.plist", frame="images/gimmick_01_%d.png" % n)

# Star, bomb, blast, fire, puffer fish -------------------------------------------


@picture("images/item_star.png", 84, 84, "star item (res/Item.csb): gives the arrow the star power", "gimmicks")
def item_star(s):
    pts = star_pts(42, 45, 38, 17)
    s.add(outlined([path(round_poly_d(pts, 5))], s.rad(["#FFF8C8", P["lemon"], P["gold"]], 0.4, 0.35, 0.7)))
    s.add(path(round_poly_d(star_pts(42, 45, 22, 10), 3), fill="#FFFFFF", opacity="0.35"))
    s.add(ellipse(34, 44, 3.5, 5, fill=INK), ellipse(50, 44, 3.5, 5, fill=INK),
          circle(33, 42, 1.4, fill="#FFFFFF"), circle(49, 42, 1.4, fill="#FFFFFF"),
          path("M37,52 Q42,57 47,52", fill="none", **line(LW_DETAIL)),
          ellipse(27, 52, 5, 3, fill=P["blush"], opacity="0.8"), ellipse(57, 52, 5, 3, fill=P["blush"], opacity="0.8"))


@picture("images/item_star_glow.png", 140, 140, "glow behind the star item (pulses in \"wait\")", "gimmicks")
def item_star_glow(s):
    s.add(circle(70, 70, 68, fill=s.rad([(0, "#FFF6B0", 0.9), (0.5, "#FFE070", 0.45), (1, "#FFE070", 0)])))
    s.add(g([path(round_poly_d([(70, 4), (76, 70), (70, 136), (64, 70)], 3), transform="rotate(%d 70 70)" % a) for a in (0, 45, 90, 135)],
            fill="#FFFFFF", opacity="0.5"))


@picture("images/gimmick_bom.png", 112, 124, "bomb (res/gimimick_bom.csb), wobbles in \"bom_anim\"", "gimmicks", anchor=(0.5, 0.42))
def bomb(s):
    s.add(path("M64,30 Q70,12 86,10", fill="none", **line(LW * 2 + 4, INK)),
          path("M64,30 Q70,12 86,10", fill="none", **line(5, "#E9D2A6")))
    s.add(outlined([circle(54, 74, 44), rect(42, 24, 26, 18, 6, transform="rotate(18 55 33)")],
                   s.rad(["#6E6A9A", "#3D3A6B", "#262447"], 0.35, 0.3, 0.8)))
    s.add(rect(42, 24, 26, 18, 6, transform="rotate(18 55 33)", fill="#5B5887"))
    s.add(gloss(38, 56, 14, 9, 0.5, -35), circle(30, 72, 4, fill="#FFFFFF", opacity="0.5"))
    s.add(path(heart_d(64, 86, 12), fill=P["pink"], **line(LW_DETAIL)))


@picture("images/gimmick_bom_spark.png", 44, 44, "bomb fuse spark (flickers on the fuse tip)", "gimmicks")
def bomb_spark(s):
    s.add(circle(22, 22, 21, fill=s.rad([(0, "#FFFFFF", 1), (0.35, "#FFE27A", 0.9), (1, "#FF8A3D", 0)])))
    s.add(path(round_poly_d(star_pts(22, 22, 20, 6, 8), 1), fill="#FFF4B8"))


@picture("images/gimmick_blast.png", 600, 600, "bomb blast for \"bom_out\" (radius 300 units)", "gimmicks", scale=0.5)
def blast(s):
    s.add(circle(300, 300, 298, fill=s.rad([(0, "#FFFFFF", 1), (0.25, "#FFF0A0", 0.95), (0.6, "#FFB347", 0.8), (0.85, "#FF7A8A", 0.45), (1, "#FF7A8A", 0)])))
    s.add(path(round_poly_d(star_pts(300, 300, 250, 150, 12, -75), 30), fill="#FFFFFF", opacity="0.35"))
    for i in range(8):
        a = math.radians(i * 45 + 20)
        s.add(path(heart_d(300 + 190 * math.cos(a), 300 + 190 * math.sin(a), 30), fill=P["pink"], opacity="0.75"))


def flame(s, k):
    sway = (-6, 0, 6)[k]
    outer = "M36,100 C8,100 4,70 14,52 C20,40 24,30 %s,6 C46,26 62,40 64,62 C66,86 56,100 36,100 Z" % f(30 + sway)
    mid = "M36,96 C20,96 16,78 22,66 C26,58 32,50 %s,34 C44,50 52,60 52,72 C52,88 46,96 36,96 Z" % f(36 + sway * 0.6)
    core = "M36,94 C28,94 26,84 30,78 C32,74 34,70 %s,62 C40,70 44,76 44,82 C44,90 42,94 36,94 Z" % f(36 + sway * 0.3)
    s.add(outlined([path(outer)], s.lin([P["fire_edge"], "#FF7A3A"], 0, 0, 0, 1), LW, "#8A2E1E"))
    s.add(path(mid, fill=s.lin([P["fire_mid"], "#FFC85A"], 0, 0, 0, 1)), path(core, fill=P["fire_core"]))
    s.add(ellipse(26, 70, 4, 7, fill="#FFFFFF", opacity="0.35"))


for k in range(3):
    add("images/gimmick_fire_%d.png" % (k + 1), 72, 104, "fire (res/gimmick_fire.csb), flicker frame %d of 3; the flame points up" % (k + 1),
        "gimmicks", lambda s, k=k: flame(s, k), anchor=(0.5, 0.1))


def fugu(s, big):
    cx, cy = (54, 64) if big else (60, 66)
    r = 42 if big else 38
    parts = []
    if big:
        spikes = []
        for i in range(16):
            a = math.radians(i * 22.5)
            b1, b2 = math.radians(i * 22.5 - 7), math.radians(i * 22.5 + 7)
            spikes.append(poly([(cx + (r - 2) * math.cos(b1), cy + (r - 2) * math.sin(b1)), (cx + (r + 11) * math.cos(a), cy + (r + 11) * math.sin(a)),
                                (cx + (r - 2) * math.cos(b2), cy + (r - 2) * math.sin(b2))]))
        parts.append(outlined(spikes, "#FFF0C0", LW_DETAIL + 0.5))
    tail = path("M%s,66 L%s,48 Q%s,66 %s,84 Z" % (f(cx + r - 6), f(cx + r + 18), f(cx + r + 10), f(cx + r + 18)))
    fin = path("M%s,%s Q%s,%s %s,%s Z" % (f(cx - 6), f(cy - r + 4), f(cx + 6), f(cy - r - 14), f(cx + 18), f(cy - r + 6)))
    body = ellipse(cx, cy, r, r * (1.0 if big else 0.86))
    parts.append(outlined([tail, fin], s.soft("orange", 0.2, -0.1)))
    parts.append(outlined([body], s.rad(["#FFF6C2", P["lemon"], "#F4C24A"], 0.4, 0.35, 0.75)))
    parts.append(path("M%s,%s Q%s,%s %s,%s" % (f(cx - r + 6), f(cy + 8), f(cx), f(cy + r * 0.95), f(cx + r - 6), f(cy + 8)), fill="#FFFBEF", opacity="0.9"))
    for dx, dy in ((-0.3, -0.45), (0.15, -0.55), (0.35, -0.2), (-0.05, -0.2)):
        parts.append(circle(cx + dx * r, cy + dy * r, r * 0.06, fill="#E89A3A", opacity="0.7"))
    ex, ey = cx - r * 0.45, cy - r * 0.12
    if big:
        parts += [path("M%s,%s l10,6 l-10,6" % (f(ex - 4), f(ey - 6)), fill="none", **line(LW_DETAIL + 0.5)),
                  ellipse(cx - r * 0.62, cy + r * 0.32, 6, 4, fill=P["blush"], opacity="0.9"),
                  circle(cx - r * 0.82, cy + r * 0.1, 5, fill="#FFFFFF", **line(LW_DETAIL))]
    else:
        parts += [circle(ex, ey, 8, fill="#FFFFFF", **line(LW_DETAIL)), circle(ex - 1, ey + 1, 4.5, fill=INK), circle(ex - 2.5, ey - 1, 1.6, fill="#FFFFFF"),
                  ellipse(cx - r * 0.6, cy + r * 0.35, 6, 3.5, fill=P["blush"], opacity="0.9"),
                  path("M%s,%s q-5,3 -8,0" % (f(cx - r * 0.75), f(cy + r * 0.1)), fill="none", **line(LW_DETAIL))]
    parts.append(gloss(cx - r * 0.2, cy - r * 0.55, r * 0.3, r * 0.12, 0.6, -15))
    s.add(parts)


@picture("images/item_hugu_1.png", 128, 128, "puffer fish, normal (res/item_hugu.csb child \"item_hugu_1\"; its width sets the fish's scale)", "gimmicks")
def fugu_small(s):
    fugu(s, False)


@picture("images/item_hugu_2.png", 128, 128, "puffer fish, swollen with spikes (texture swap while puffed)", "gimmicks")
def fugu_big(s):
    fugu(s, True)


# Aim and count-down ------------------------------------------------------------

@picture("images/orbit_01.png", 18, 18, "aim line dot (sprite batch, 29 dots)", "aim")
def orbit_dot(s):
    s.add(circle(9, 9, 7, fill="#FFFFFF", stroke=P["rose"], stroke_width="2.5"))


@picture("images/orbit_arrow.png", 200, 36, "power gauge (white, tinted red at full power; scaled in x from its left end)", "aim", anchor=(0.0, 0.5))
def orbit_arrow(s):
    s.add(path("M6,12 L160,8 L160,2 L196,18 L160,34 L160,28 L6,24 Q2,18 6,12 Z", fill=s.lin(["#FFFFFF", "#F4F0F0", "#DCD6D6"], 0, 0, 0, 1),
               stroke="#A89C9C", stroke_width="2.5", stroke_linejoin="round"))
    s.add(path("M10,13 L158,10", stroke="#FFFFFF", stroke_width="3", stroke_linecap="round"))


def count_bubble(s, n):
    s.add(outlined([rect(6, 6, 98, 60, 24), poly([(40, 60), (52, 78), (60, 60)])], s.lin(["#FFFFFF", P["cream"]], 0, 0, 0, 1)))
    s.add(text(33, 44, "のこり", 15, fill="ink_soft"))
    s.add(text(78, 54, str(n), 44, fill=("rose", "tangerine", "leaf")[n - 1], outline="white", ow=6))


for n in (1, 2, 3):
    add("images/com_%d.png" % n, 110, 82, "arrow count-down bubble \"%d left\" (character layout \"count\" → \"com_3\")" % n,
        "aim", lambda s, n=n: count_bubble(s, n), scale=4, anchor=(0.45, 0.0))

# Particle textures -------------------------------------------------------------


@picture("images/particle_heart.png", 48, 48, "particle texture: heart (girl hit, bomb heart burst)", "particles")
def p_heart(s):
    s.add(path(heart_d(24, 25, 20), fill=s.rad(["#FFD0DC", P["pink"], P["rose"]], 0.4, 0.3, 0.8)))
    s.add(gloss(16, 16, 6, 3.5, 0.7, -30))


@picture("images/particle_star.png", 48, 48, "particle texture: star (star trail, clear screen)", "particles")
def p_star(s):
    s.add(path(round_poly_d(star_pts(24, 25, 22, 10), 3), fill=s.rad(["#FFFFFF", P["lemon"], P["gold"]], 0.45, 0.4, 0.7)))


@picture("images/particle_spark.png", 32, 32, "particle texture: soft white dot (tint freely)", "particles")
def p_spark(s):
    s.add(circle(16, 16, 15, fill=s.rad([(0, "#FFFFFF", 1), (0.4, "#FFFFFF", 0.7), (1, "#FFFFFF", 0)])))
