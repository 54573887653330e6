"""Player characters, girls, the boyfriend, obstacle figures and their
speech lines. Parts that a layout animates on their own are separate
pictures; all parts of one figure share the same proportions (chibi, about
2.5 heads tall, big eyes)."""
from items import add
from svg import (INK, LW, LW_DETAIL, P, circle, col, ellipse, f, g, gloss, heart_d, line, mix, outlined, path,
                 poly, polyline, rect, round_poly_d, shade, star_pts, text)

SKIN = P["skin"]

# Faces ---------------------------------------------------------------------------


def eyes(cx, cy, dx, eye_col, rx=5.2, ry=7.0, wink=False):
    out = []
    for sx in (-1, 1):
        x = cx + sx * dx
        if wink and sx == 1:
            out.append(path("M%s,%s q5,-5 10,0" % (f(x - 5), f(cy)), fill="none", **line(LW_DETAIL + 0.5)))
            continue
        out += [ellipse(x, cy, rx, ry, fill=INK),
                ellipse(x, cy + ry * 0.3, rx * 0.75, ry * 0.55, fill=col(eye_col)),
                circle(x - rx * 0.35, cy - ry * 0.35, rx * 0.42, fill="#FFFFFF"),
                circle(x + rx * 0.35, cy + ry * 0.35, rx * 0.18, fill="#FFFFFF")]
    return g(out)


def heart_eyes(cx, cy, dx):
    return g([path(heart_d(cx + sx * dx, cy, 6.5), fill=P["rose"], **line(LW_DETAIL - 0.5)) for sx in (-1, 1)] +
             [gloss(cx + sx * dx - 2.5, cy - 2.5, 1.8, 1.2, 0.9) for sx in (-1, 1)])


def blush(cx, cy, dx, strong=False):
    return g([ellipse(cx + sx * dx, cy, 6 if strong else 5, 3.2 if strong else 2.6, fill=P["blush"], opacity="0.95" if strong else "0.75")
              for sx in (-1, 1)])


def mouth(cx, cy, kind):
    if kind == "smile":
        return path("M%s,%s q4,4 8,0" % (f(cx - 4), f(cy)), fill="none", **line(LW_DETAIL))
    if kind == "open":
        return path("M%s,%s q5,9 10,0 Z" % (f(cx - 5), f(cy - 1)), fill="#E0546E", **line(LW_DETAIL))
    if kind == "grin":
        return path("M%s,%s q6,7 12,0 Z" % (f(cx - 6), f(cy - 1)), fill="#FFFFFF", **line(LW_DETAIL))
    if kind == "shock":
        return ellipse(cx, cy + 2, 3.5, 4.5, fill="#E0546E", **line(LW_DETAIL))
    return path("M%s,%s l8,0" % (f(cx - 4), f(cy)), fill="none", **line(LW_DETAIL))


def face_base(s, cx, cy, rx, ry):
    return outlined([ellipse(cx, cy, rx, ry)], s.rad(["#FFF1E4", SKIN, P["skin_shade"]], 0.45, 0.35, 0.75))


# Player characters (shown at 0.25 in the character layouts) --------------------

# Four lines of three: the base (N), its evolution (R: gold trim and a laurel) and the last one
# (SR: a crown and a deeper outfit). Each line keeps its face, hair and eye colour throughout.
LINES = {
    "01": dict(name="cupid Pipi, sky", hair="#FFD66E", outfit="sky", deep="#5FB4F0", wing="white", eye="#3B7BD6", devil=False, halo=True),
    "02": dict(name="little devil Lulu", hair="#6E4F9A", outfit="grape", deep="indigo", wing="#4B3C7A", eye="#D6406A", devil=True, halo=False),
    "03": dict(name="cupid Momo, pink", hair="#FF9EC4", outfit="pink", deep="rose", wing="#FFE0EC", eye="#E0467A", devil=False, halo=True),
    "04": dict(name="sleepy devil Nono", hair="#3E9C98", outfit="mint", deep="leaf", wing="#2F6F6C", eye="#6A4FD6", devil=True, halo=False),
}
GRADES = {"01": ("", dict()), "02": (", evolved (R)", dict(trim="gold", laurel=True)),
          "03": (", evolved (SR)", dict(trim="gold", crown=True, deep_outfit=True))}
CHARAS = {}
for line_id, base in LINES.items():
    for grade, (suffix, extra) in GRADES.items():
        c = dict(base, trim="white" if not base["devil"] else "lavender", laurel=False, crown=False)
        c.update(extra)
        c["name"] = base["name"] + suffix
        if c.pop("deep_outfit", False):
            c["outfit"] = base["deep"]
            c["wing"] = "#FFE9A8" if not base["devil"] else shade(base["wing"], -0.25)
        CHARAS["%s_%s" % (line_id, grade)] = c


def chara_head(s, c):
    hair = c["hair"]
    parts = []
    if c["halo"] and not c["crown"]:
        parts.append(ellipse(42, 9, 17, 5, fill="none", stroke=INK, stroke_width=f(LW + 4)))
        parts.append(ellipse(42, 9, 17, 5, fill="none", stroke=P["lemon"], stroke_width=f(4)))
    if c["devil"]:
        horn = "#FF8FB0" if not c["crown"] else "#C7B8FF"
        parts.append(outlined([path("M24,22 Q16,10 20,2 Q28,10 32,18 Z"), path("M60,22 Q68,10 64,2 Q56,10 52,18 Z")], s.soft(horn, 0.3, -0.1), LW_DETAIL))
    back = outlined([ellipse(42, 42, 34, 32), circle(14, 56, 10), circle(70, 56, 10)], s.soft(hair, 0.2, -0.15))
    parts += [back, face_base(s, 42, 48, 27, 24)]
    bangs = path("M12,44 Q10,14 42,12 Q74,14 72,44 Q66,30 58,28 Q56,36 48,38 Q48,30 42,28 Q36,36 26,38 Q28,30 24,28 Q16,34 12,44 Z")
    parts.append(outlined([bangs], s.soft(hair, 0.35, -0.05)))
    parts.append(path("M30,18 Q40,14 52,17", fill="none", stroke="#FFFFFF", stroke_width="3", stroke_linecap="round", opacity="0.6"))
    parts += [eyes(42, 51, 11, c["eye"]), blush(42, 60, 17), mouth(44, 61, "smile")]
    if c["laurel"]:
        for sx in (-1, 1):
            for i in range(4):
                x, y = 42 + sx * (12 + i * 7), 20 + i * 3.5
                parts.append(outlined([ellipse(x, y, 5, 2.6, transform="rotate(%d %s %s)" % (sx * (25 + i * 12), f(x), f(y)))], P["leaf"], LW_DETAIL - 0.5))
        parts.append(outlined([circle(42, 16, 3.5)], P["lemon"], LW_DETAIL - 0.5))
    if c["crown"]:
        parts.append(outlined([path("M30,16 L30,4 L36,10 L42,2 L48,10 L54,4 L54,16 Z")], s.soft("gold", 0.35, -0.1), LW_DETAIL))
        parts.append(circle(42, 11, 2.5, fill=P["rose"]))
    s.add(parts)


def chara_body(s, c):
    outfit, trim = c["outfit"], c["trim"]
    legs = outlined([rect(20, 54, 9, 16, 4), rect(33, 54, 9, 16, 4)], SKIN, LW_DETAIL + 1)
    boots = outlined([path("M17,66 L30,66 L31,74 L15,74 Q14,69 17,66 Z"), path("M31,66 L44,66 Q48,69 47,74 L31,74 Z")], s.soft(shade(outfit, -0.2), 0.3, -0.1), LW_DETAIL + 1)
    tunic = outlined([path(round_poly_d([(18, 8), (44, 8), (52, 58), (10, 58)], 7))], s.soft(outfit, 0.3, -0.15))
    hem = path("M12,52 Q31,60 50,52 L51,57 Q31,64 11,57 Z", fill=col(trim))
    belt = g([rect(14, 32, 34, 6, 3, fill=shade(outfit, -0.35)), path(heart_d(31, 35, 4.5), fill=P["pink"], **line(1.5))])
    collar = outlined([path("M20,8 Q31,18 42,8 Q31,12 20,8 Z")], col(trim), LW_DETAIL)
    s.add(legs, boots, tunic, hem, belt, collar, gloss(22, 20, 4, 9, 0.3, 10))


def chara_wing(s, c):
    w = c["wing"]
    if c["devil"]:
        d = "M44,6 Q30,2 8,10 Q14,16 10,22 Q20,22 18,30 Q28,28 30,38 Q40,26 44,6 Z"
    else:
        d = "M44,8 Q24,0 6,12 Q4,22 14,24 Q8,32 20,34 Q18,42 32,40 Q44,30 44,8 Z"
    s.add(outlined([path(d)], s.soft(w, 0.3, -0.15)),
          path("M40,12 Q26,12 16,18 M40,18 Q30,22 24,28", fill="none", stroke=shade(w, -0.2), stroke_width="2", stroke_linecap="round"))


def chara_bow(s, c):
    bow = "M8,4 Q34,20 30,50 Q34,80 8,96"
    gold = P["gold"] if c["trim"] != "lavender" else P["pink"]
    s.add(path(bow, fill="none", stroke=INK, stroke_width=f(LW * 2 + 6), stroke_linecap="round"),
          path(bow, fill="none", stroke=gold, stroke_width="6", stroke_linecap="round"),
          path("M10,8 Q30,22 27,40", fill="none", stroke="#FFFFFF", stroke_width="2", stroke_linecap="round", opacity="0.7"))
    s.add(outlined([circle(8, 4, 4), circle(8, 96, 4)], P["pink"], LW_DETAIL))
    s.add(outlined([ellipse(28, 50, 9, 8)], SKIN, LW_DETAIL + 0.5))
    s.add(path(heart_d(33, 38, 5), fill=P["rose"], **line(1.5)))


def chara_string(s, relaxed):
    pts = [(10, 2), (2, 48), (10, 94)] if relaxed else [(3, 2), (3, 94)]
    s.add(polyline(pts, stroke=INK, stroke_width="4", stroke_linejoin="round", stroke_linecap="round"),
          polyline(pts, stroke="#FFF3E0", stroke_width="1.6", stroke_linejoin="round", stroke_linecap="round"))


def chara_hand(s):
    s.add(outlined([circle(10, 10, 7)], SKIN, LW_DETAIL + 0.5), path("M6,8 q4,3 8,0", fill="none", **line(1.5, "skin_shade")))


def chara_quiver(s, c):
    s.add(g([path("M%d,18 L%d,2" % (x, x + 2), **line(3, "wood_dark")) for x in (10, 16, 22)]))
    s.add(outlined([poly([(8, 2), (12, 10), (16, 2), (14, 12), (10, 12)]), poly([(20, 2), (24, 10), (28, 2), (26, 12), (22, 12)])], P["pink"], LW_DETAIL - 0.5))
    s.add(outlined([rect(6, 14, 22, 40, 8)], s.soft(shade(c["outfit"], -0.15), 0.3, -0.1)),
          rect(6, 22, 22, 5, 0, fill=col(c["trim"])), path(heart_d(17, 38, 4.5), fill=P["pink"], **line(1.5)))


def arrow(s):
    s.add(path("M14,10 L84,10", stroke=INK, stroke_width="7", stroke_linecap="round"),
          path("M14,10 L84,10", stroke="#F5E6CF", stroke_width="3", stroke_linecap="round"))
    s.add(outlined([path("M4,3 L20,7 L20,13 L4,17 L10,10 Z")], s.soft("pink", 0.3, -0.1), LW_DETAIL))
    s.add(path("M8,10 L20,10", stroke="#FFFFFF", stroke_width="1.5", opacity="0.8"))
    tip = path("M%s,10 C%s,2 %s,-1 %s,4 C%s,0 %s,4 %s,10 C%s,16 %s,18 %s,10 Z" % (f(98), f(96), f(88), f(86), f(83), f(80), f(82), f(84), f(92), f(98)))
    s.add(outlined([path(heart_d(89, 10.5, 8.5), transform="rotate(-90 89 10.5)")], s.soft("rose", 0.3, -0.1), LW_DETAIL + 0.5))
    s.add(gloss(88, 7, 2.5, 1.5, 0.7))


for cid, c in CHARAS.items():
    pre = "images/chara_%s_" % cid
    add(pre + "head.png", 84, 80, "character %s (%s): head, turns with the aim (\"base\" → \"head\")" % (cid, c["name"]), "characters",
        lambda s, c=c: chara_head(s, c), scale=4, anchor=(0.5, 0.2))
    add(pre + "body.png", 62, 76, "character %s: body and legs" % cid, "characters", lambda s, c=c: chara_body(s, c), scale=4, anchor=(0.5, 0.05))
    add(pre + "wing.png", 48, 44, "character %s: wing behind the back (flaps in the idle loop)" % cid, "characters",
        lambda s, c=c: chara_wing(s, c), scale=4, anchor=(0.9, 0.3))
    add(pre + "bow.png", 44, 100, "character %s: bow with the front hand (\"arrowset_01\")" % cid, "characters",
        lambda s, c=c: chara_bow(s, c), scale=4, anchor=(0.2, 0.5))
    add(pre + "quiver.png", 34, 56, "character %s: quiver on the back (\"arrowset_02\")" % cid, "characters",
        lambda s, c=c: chara_quiver(s, c), scale=4, anchor=(0.5, 0.5))

add("images/chara_string.png", 12, 96, "bow string, relaxed (\"string\"; stretched in x to draw; right edge on the bow tips)", "characters",
    lambda s: chara_string(s, True), scale=4, anchor=(1.0, 0.5))
add("images/chara_string2.png", 6, 96, "bow string just after release (\"string2\")", "characters",
    lambda s: chara_string(s, False), scale=4, anchor=(0.5, 0.5))
add("images/chara_hand.png", 20, 20, "drawing hand (\"righthand\"), pulls back with the string", "characters", lambda s: chara_hand(s), scale=4)
add("images/arrow.png", 100, 20, "the love arrow (res/Aroow.csb and \"arrow_anim\"), points right", "characters", arrow, scale=4, anchor=(0.5, 0.5))

# Girls (shown at 0.25 in the girl layouts) ---------------------------------------

GIRLS = {
    1: dict(name="schoolgirl (meadow)", hair="#4A3B52", style="long", outfit="#3E4C8A", accent="rose", skirt="#3E4C8A", acc="ribbon"),
    2: dict(name="beach girl", hair="#A8683E", style="pony", outfit="aqua", accent="lemon", skirt="aqua", acc="hat"),
    3: dict(name="city girl (dusk)", hair="#FF9EC0", style="bob", outfit="#FF8A7A", accent="white", skirt="#E46A6A", acc="beret"),
    4: dict(name="pyjama girl (night)", hair="#B7A2F0", style="twin", outfit="#FFE8A8", accent="grape", skirt="#FFE8A8", acc="star"),
    5: dict(name="library girl", hair="#B8562E", style="long", outfit="#5E9A62", accent="white", skirt="#3F6E48", acc="beret"),
    6: dict(name="swim team ace", hair="#E8B84A", style="pony", outfit="#FF7A3A", accent="white", skirt="#2E4A9A", acc="star"),
}


def girl_head(s, c):
    hair = s.soft(c["hair"], 0.25, -0.15)
    back = [ellipse(44, 44, 36, 34)]
    if c["style"] == "long":
        back += [rect(10, 40, 68, 42, 16)]
    if c["style"] == "pony":
        back += [ellipse(74, 50, 9, 20, transform="rotate(-20 74 50)")]
    if c["style"] == "twin":
        back += [ellipse(12, 58, 9, 17), ellipse(76, 58, 9, 17)]
    if c["style"] == "bob":
        back += [rect(10, 40, 68, 30, 14)]
    parts = [outlined(back, hair), face_base(s, 44, 50, 28, 25)]
    bangs = path("M13,48 Q10,14 44,12 Q78,14 75,48 Q70,34 62,30 Q60,40 50,40 Q52,30 46,28 Q40,38 28,40 Q30,32 26,30 Q18,36 13,48 Z")
    parts.append(outlined([bangs], s.soft(c["hair"], 0.35, -0.05)))
    parts.append(path("M30,19 Q44,14 58,19", fill="none", stroke="#FFFFFF", stroke_width="3", stroke_linecap="round", opacity="0.5"))
    acc = c["acc"]
    if acc == "ribbon":
        parts.append(outlined([path("M62,18 L74,10 L76,26 Z"), path("M62,18 L52,8 L50,24 Z"), circle(62, 18, 4)], s.soft("rose", 0.3, -0.1), LW_DETAIL))
    if acc == "hat":
        parts.append(outlined([ellipse(44, 22, 38, 8), path("M25,22 Q27,6 44,6 Q61,6 63,22 Z")], s.soft("#F6D48A", 0.3, -0.1)))
        parts.append(rect(26, 14, 36, 6, 2, fill=P["aqua"]))
    if acc == "beret":
        parts.append(outlined([ellipse(38, 19, 25, 10, transform="rotate(-12 38 19)"), circle(32, 9, 3)], s.soft("cherry", 0.3, -0.1)))
    if acc == "star":
        parts.append(outlined([path(round_poly_d(star_pts(66, 22, 9, 4), 1.5))], P["lemon"], LW_DETAIL))
    s.add(parts)


def girl_face(s, hit):
    if hit:
        s.add(heart_eyes(44, 53, 12), blush(44, 62, 18, True), mouth(44, 63, "open"))
        s.add(path(heart_d(76, 30, 6), fill=P["pink"], **line(LW_DETAIL - 0.5)))
    else:
        s.add(eyes(44, 53, 12, "#7A4A3A", 5.6, 7.4), blush(44, 62, 18), mouth(44, 63, "smile"))
        s.add(path("M25,44 q6,-3 10,-1 M53,43 q4,-2 10,1", fill="none", **line(LW_DETAIL - 0.5)))


def girl_body(s, c):
    outfit, skirt = c["outfit"], c["skirt"]
    legs = outlined([rect(22, 54, 8, 18, 4), rect(34, 54, 8, 18, 4)], SKIN, LW_DETAIL + 1)
    shoes = outlined([ellipse(25, 73, 7, 4), ellipse(39, 73, 7, 4)], s.soft("#7A4A3A", 0.3, -0.1), LW_DETAIL + 1)
    arms = outlined([rect(7, 14, 8, 26, 4, transform="rotate(14 11 14)"), rect(49, 14, 8, 26, 4, transform="rotate(-14 53 14)")], SKIN, LW_DETAIL + 1)
    sleeves = outlined([ellipse(14, 16, 7, 8), ellipse(50, 16, 7, 8)], s.soft(outfit, 0.3, -0.1), LW_DETAIL + 1)
    top = outlined([path(round_poly_d([(18, 6), (46, 6), (48, 38), (16, 38)], 7))], s.soft(outfit, 0.3, -0.1))
    skirt_p = outlined([path(round_poly_d([(16, 34), (48, 34), (56, 58), (8, 58)], 6))], s.soft(skirt, 0.25, -0.18))
    acc = col(c["accent"])
    deco = [path("M22,6 L32,18 L42,6", fill="none", stroke=acc if c["acc"] != "ribbon" else "#FFFFFF", stroke_width="3", stroke_linejoin="round")]
    if c["acc"] == "ribbon":
        deco.append(outlined([path("M32,16 L24,24 L28,26 Z"), path("M32,16 L40,24 L36,26 Z")], P["rose"], 1.5))
    if c["acc"] == "star":
        deco += [path(round_poly_d(star_pts(x, y, 4, 2), 0.5), fill=P["grape"], opacity="0.7") for x, y in ((24, 26), (40, 30), (20, 48), (44, 50), (32, 42))]
    if c["acc"] == "hat":
        deco += [circle(x, y, 2.2, fill="#FFFFFF", opacity="0.8") for x, y in ((20, 44), (30, 50), (42, 44), (50, 52), (24, 54))]
    s.add(legs, shoes, arms, skirt_p, top, sleeves, deco, gloss(24, 16, 3, 7, 0.3, 10))


for gid, c in GIRLS.items():
    pre = "images/girl_%02d_" % gid
    add(pre + "body.png", 64, 78, "girl %02d (%s): body with arms (res/girl_%02d.csb)" % (gid, c["name"], gid), "girls",
        lambda s, c=c: girl_body(s, c), scale=4, anchor=(0.5, 0.05))
    add(pre + "head.png", 88, 84, "girl %02d: head and hair without the face" % gid, "girls", lambda s, c=c: girl_head(s, c), scale=4, anchor=(0.5, 0.2))

add("images/girl_face_wait.png", 88, 84, "girl face, idle (\"wait\"); same canvas as every girl head", "girls", lambda s: girl_face(s, False), scale=4, anchor=(0.5, 0.2))
add("images/girl_face_hit.png", 88, 84, "girl face, hit: heart eyes (\"hit\", \"hit_wait\")", "girls", lambda s: girl_face(s, True), scale=4, anchor=(0.5, 0.2))

# Boyfriend (res/gimmick_kareshi.csb, shown at 1) -----------------------------------


def kareshi_head(s):
    back = outlined([ellipse(42, 42, 32, 30)], s.soft("#7A5234", 0.2, -0.15))
    spikes = path("M12,42 Q8,12 42,10 Q76,12 72,42 L66,30 L60,36 L54,26 L46,34 L40,24 L32,34 L24,28 L20,38 Z")
    s.add(back, face_base(s, 42, 48, 26, 23), outlined([spikes], s.soft("#8A5E3C", 0.3, -0.05)))


def kareshi_face(s, shocked):
    if shocked:
        s.add(g([circle(42 + sx * 11, 51, 5.5, fill="#FFFFFF", **line(LW_DETAIL)) for sx in (-1, 1)]),
              g([circle(42 + sx * 11, 51, 1.8, fill=INK) for sx in (-1, 1)]), mouth(42, 60, "shock"),
              path("M64,30 q4,8 0,12 q-4,-4 0,-12 Z", fill=P["sky"], **line(1.5)),
              path("M22,40 l10,3 M62,40 l-10,3", fill="none", **line(LW_DETAIL)))
    else:
        s.add(eyes(42, 51, 11, "#5A3A2A", 4.6, 6.2), mouth(42, 60, "grin"), blush(42, 58, 17))


def kareshi_body(s):
    legs = outlined([rect(20, 54, 9, 18, 4), rect(33, 54, 9, 18, 4)], s.soft("#4A5A8A", 0.2, -0.1), LW_DETAIL + 1)
    shoes = outlined([ellipse(24, 73, 8, 4), ellipse(38, 73, 8, 4)], "#FFFFFF", LW_DETAIL + 1)
    hoodie = outlined([path(round_poly_d([(14, 6), (48, 6), (52, 58), (10, 58)], 8)), ellipse(10, 24, 7, 16), ellipse(52, 24, 7, 16)], s.soft("mint", 0.25, -0.15))
    pocket = rect(20, 38, 22, 12, 5, fill=shade("mint", -0.15))
    s.add(legs, shoes, hoodie, pocket, path("M26,8 L28,20 M36,8 L34,20", **line(2, "white")))


add("images/kareshi_body.png", 62, 78, "boyfriend (res/gimmick_kareshi.csb): body", "girls", lambda s: kareshi_body(s), anchor=(0.5, 0.05))
add("images/kareshi_head.png", 84, 80, "boyfriend: head without face", "girls", lambda s: kareshi_head(s), anchor=(0.5, 0.2))
add("images/kareshi_face_1.png", 84, 80, "boyfriend face, standing (animation \"1\")", "girls", lambda s: kareshi_face(s, False), anchor=(0.5, 0.2))
add("images/kareshi_face_2.png", 84, 80, "boyfriend face, shocked (animation \"2\")", "girls", lambda s: kareshi_face(s, True), anchor=(0.5, 0.2))

# Obstacle figures (shown at 0.5: an obstacle with lines is scaled to half) ---------

AREA = {1: "area1", 2: "area2", 3: "area3", 4: "area4"}


def macho(s, c):
    # Broad shoulders, crossed arms, hairy shins: the obstacle reads as a wall of a man.
    legs = outlined([rect(34, 120, 20, 52, 8), rect(66, 120, 20, 52, 8)], SKIN)
    hair = g([path("M%s,%s l3,-5" % (f(x), f(y)), **line(1.8)) for x in (38, 44, 50, 70, 76, 82) for y in (132, 146, 158)])
    shorts = outlined([path(round_poly_d([(30, 100), (90, 100), (94, 134), (62, 134), (60, 120), (58, 134), (26, 134)], 6))], s.soft("#4A5A8A", 0.2, -0.1))
    shoes = outlined([ellipse(42, 176, 14, 7), ellipse(78, 176, 14, 7)], s.soft("#FFFFFF", 0.1, -0.1))
    torso = outlined([path(round_poly_d([(22, 48), (98, 48), (92, 108), (28, 108)], 14))], s.soft(c, 0.25, -0.15))
    arms = outlined([rect(22, 66, 76, 22, 11)], s.soft(SKIN, 0.2, -0.08))
    fists = outlined([circle(26, 77, 12), circle(94, 77, 12)], SKIN)
    head = outlined([ellipse(60, 30, 26, 24)], s.rad(["#FFF1E4", SKIN, P["skin_shade"]], 0.45, 0.35, 0.75))
    hair_top = outlined([path("M36,22 Q40,2 60,4 Q80,2 84,22 Q74,14 60,14 Q46,14 36,22 Z")], s.soft("#3A2E2E", 0.2, -0.1))
    brows = path("M44,24 l10,4 M76,24 l-10,4", fill="none", **line(LW))
    face = g([circle(50, 32, 3, fill=INK), circle(70, 32, 3, fill=INK), path("M54,44 q6,-4 12,0", fill="none", **line(LW_DETAIL)),
              path("M52,40 q8,3 16,0", fill="none", **line(LW_DETAIL + 2, "#3A2E2E"))])
    s.add(legs, hair, shorts, shoes, torso, arms, fists, head, hair_top, brows, face, gloss(40, 60, 8, 4, 0.35, -10))


def gossip(s, c):
    dress = outlined([path(round_poly_d([(36, 70), (84, 70), (100, 160), (20, 160)], 14))], s.soft(c, 0.25, -0.15))
    dots = g([circle(x, y, 4, fill="#FFFFFF", opacity="0.55") for x, y in ((40, 100), (60, 92), (80, 104), (48, 128), (72, 132), (36, 150), (84, 150))])
    legs = outlined([rect(40, 156, 14, 16, 6), rect(66, 156, 14, 16, 6)], SKIN)
    shoes = outlined([ellipse(46, 174, 12, 6), ellipse(74, 174, 12, 6)], s.soft("cherry", 0.2, -0.1))
    bag = outlined([rect(86, 110, 26, 22, 6)], s.soft("gold", 0.2, -0.1))
    strap = path("M90,112 Q99,96 108,112", fill="none", **line(LW))
    arm = outlined([rect(26, 74, 12, 34, 6, transform="rotate(30 32 74)"), circle(34, 58, 9)], SKIN)
    perm = [circle(60 + dx, 34 + dy, 13) for dx, dy in ((-24, -6), (-14, -20), (0, -26), (14, -20), (24, -6), (-26, 10), (26, 10))]
    head = outlined([ellipse(60, 42, 24, 24)], s.rad(["#FFF1E4", SKIN, P["skin_shade"]], 0.45, 0.35, 0.75))
    hair = outlined(perm, s.soft("#7A4A6A", 0.25, -0.1))
    face = g([path("M48,44 q4,-4 8,0 M64,44 q4,-4 8,0", fill="none", **line(LW_DETAIL)), ellipse(60, 56, 5, 3.5, fill="#E0546E", **line(LW_DETAIL)),
              blush(60, 52, 15), outlined([ellipse(60, 46, 16, 5, fill="none")], "none", 0)])
    glasses = g([circle(52, 44, 7), circle(68, 44, 7), path("M59,44 L61,44")], fill="none", **line(LW_DETAIL))
    s.add(legs, shoes, dress, dots, bag, strap, hair, head, face, glasses, arm)


def teacher(s, c):
    # Tall and straight: a long skirt, a bun, glasses and a pointer held up.
    skirt = outlined([path(round_poly_d([(38, 96), (82, 96), (90, 168), (30, 168)], 10))], s.soft(shade(c, -0.25), 0.2, -0.1))
    jacket = outlined([path(round_poly_d([(34, 56), (86, 56), (84, 104), (36, 104)], 12))], s.soft(c, 0.25, -0.15))
    shirt = path("M52,56 L60,72 L68,56 Z", fill="#FFFFFF", **line(LW_DETAIL))
    legs = outlined([rect(46, 164, 10, 10, 4), rect(64, 164, 10, 10, 4)], SKIN)
    shoes = outlined([ellipse(50, 176, 10, 5), ellipse(70, 176, 10, 5)], s.soft("#3A2E2E", 0.2, -0.1))
    pointer = path("M92,70 L116,8", fill="none", **line(LW + 1, "wood_dark"))
    arm = outlined([rect(82, 62, 12, 30, 6, transform="rotate(-20 88 62)"), circle(94, 70, 8)], SKIN)
    bun = outlined([circle(60, 8, 10)], s.soft("#4A3030", 0.2, -0.1))
    head = outlined([ellipse(60, 34, 22, 22)], s.rad(["#FFF1E4", SKIN, P["skin_shade"]], 0.45, 0.35, 0.75))
    hair = outlined([path("M38,34 Q38,10 60,10 Q82,10 82,34 Q74,20 60,20 Q46,20 38,34 Z")], s.soft("#4A3030", 0.2, -0.1))
    glasses = g([rect(44, 32, 14, 10, 3), rect(62, 32, 14, 10, 3), path("M58,36 L62,36")], fill="none", **line(LW_DETAIL))
    face = g([circle(51, 37, 2, fill=INK), circle(69, 37, 2, fill=INK), path("M54,48 l12,0", fill="none", **line(LW_DETAIL))])
    s.add(pointer, skirt, legs, shoes, jacket, shirt, arm, bun, head, hair, glasses, face)


def guard(s, c):
    # Broad and square: a peaked cap, a whistle, arms out with a baton.
    legs = outlined([rect(36, 120, 20, 48, 8), rect(64, 120, 20, 48, 8)], s.soft("#3C4660", 0.2, -0.1))
    shoes = outlined([ellipse(44, 172, 14, 7), ellipse(76, 172, 14, 7)], s.soft("#2E2E3A", 0.2, -0.1))
    body = outlined([path(round_poly_d([(20, 54), (100, 54), (96, 126), (24, 126)], 16))], s.soft(c, 0.25, -0.15))
    belt = rect(24, 108, 72, 10, 4, fill="#3A2E2E")
    badge_ = path(round_poly_d(star_pts(44, 76, 8, 4), 1.5), fill=P["gold"], **line(LW_DETAIL - 1))
    arms = outlined([rect(2, 60, 26, 16, 8), rect(92, 60, 26, 16, 8)], s.soft(c, 0.2, -0.1))
    hands = outlined([circle(6, 68, 9), circle(114, 68, 9)], SKIN)
    baton = path("M114,68 L118,20", fill="none", **line(LW + 3, "#3A2E2E"))
    head = outlined([ellipse(60, 36, 24, 22)], s.rad(["#FFF1E4", SKIN, P["skin_shade"]], 0.45, 0.35, 0.75))
    cap = outlined([path("M34,28 Q36,6 60,6 Q84,6 86,28 Z"), path("M30,28 L92,28 Q90,36 60,34 Q32,36 30,28 Z")], s.soft(shade(c, -0.3), 0.2, -0.1))
    face = g([path("M46,38 l8,2 M74,38 l-8,2", fill="none", **line(LW_DETAIL)), circle(51, 44, 2.2, fill=INK), circle(69, 44, 2.2, fill=INK),
              circle(60, 52, 5, fill=P["steel"], **line(LW_DETAIL - 1))])
    s.add(baton, legs, shoes, body, belt, badge_, arms, hands, head, cap, face)


def granny(s, c):
    # Small and round: a shawl, a bun, a cane planted in front.
    body = outlined([path(round_poly_d([(30, 86), (90, 86), (100, 168), (20, 168)], 18))], s.soft(c, 0.25, -0.15))
    shawl = outlined([path("M28,88 Q60,118 92,88 Q88,76 60,78 Q32,76 28,88 Z")], s.soft("#FFF0D8", 0.1, -0.1))
    feet = outlined([ellipse(44, 172, 12, 6), ellipse(76, 172, 12, 6)], s.soft("#7A4A3A", 0.2, -0.1))
    cane = path("M100,174 L100,102 Q100,90 90,92", fill="none", **line(LW + 2, "wood"))
    hand = outlined([circle(96, 108, 8)], SKIN)
    head = outlined([ellipse(60, 60, 26, 24)], s.rad(["#FFF1E4", SKIN, P["skin_shade"]], 0.45, 0.35, 0.75))
    hair = outlined([circle(60, 28, 12), path("M34,58 Q34,34 60,34 Q86,34 86,58 Q76,44 60,44 Q44,44 34,58 Z")], s.soft("#E8E4EE", 0.1, -0.1))
    face = g([path("M48,62 q4,3 8,0 M64,62 q4,3 8,0", fill="none", **line(LW_DETAIL)), blush(60, 70, 16),
              path("M56,74 q4,3 8,0", fill="none", **line(LW_DETAIL))])
    s.add(body, shawl, feet, cane, hand, head, hair, face)


def coach(s, c):
    # Sporty and wide-legged: a tracksuit, a headband, a megaphone to the mouth.
    legs = outlined([path("M36,110 L30,168 L48,168 L56,116 Z"), path("M84,110 L90,168 L72,168 L64,116 Z")], s.soft(shade(c, -0.2), 0.2, -0.1))
    stripes = path("M36,118 L32,166 M84,118 L88,166", fill="none", **line(3, "white"))
    shoes = outlined([ellipse(38, 172, 14, 7), ellipse(82, 172, 14, 7)], s.soft("#FFFFFF", 0.1, -0.1))
    body = outlined([path(round_poly_d([(26, 54), (94, 54), (90, 118), (30, 118)], 14))], s.soft(c, 0.25, -0.15))
    zip_ = path("M60,58 L60,116", fill="none", **line(2.5, "white"))
    arm = outlined([rect(84, 58, 14, 30, 7, transform="rotate(-40 90 58)")], s.soft(c, 0.2, -0.1))
    horn = outlined([path("M88,30 L112,18 L112,52 L88,40 Z")], s.soft("lemon", 0.3, -0.1), LW_DETAIL)
    head = outlined([ellipse(60, 34, 24, 22)], s.rad(["#FFF1E4", SKIN, P["skin_shade"]], 0.45, 0.35, 0.75))
    hair = outlined([path("M36,30 Q38,8 60,8 Q82,8 84,30 Q72,18 60,20 Q48,18 36,30 Z")], s.soft("#3A2E2E", 0.2, -0.1))
    band = rect(36, 20, 48, 8, 4, fill=col("white"), **line(LW_DETAIL))
    face = g([path("M46,32 l8,3 M74,32 l-8,3", fill="none", **line(LW_DETAIL)), circle(51, 38, 2.2, fill=INK), circle(69, 38, 2.2, fill=INK),
              ellipse(68, 48, 5, 4, fill="#E0546E", **line(LW_DETAIL))])
    s.add(legs, stripes, shoes, body, zip_, head, hair, band, face, arm, horn)


# Four more figures on the two obstacle layouts (and so their bodies): those on the sheet take
# gimmick_H1's coloured sprite, the plain files gimmick_H2's.
MORE_OBSTACLES = {"teacher": ("strict teacher with a pointer", teacher, True), "guard": ("security guard with a baton", guard, False),
                  "granny": ("granny with a cane", granny, True), "coach": ("coach with a megaphone", coach, False)}


def serif(s, words, c, tail_left=True):
    edge = shade(c, -0.1)
    body = [rect(6, 6, 188, 60, 28), poly([(36, 60), (26, 80), (60, 62)] if tail_left else [(140, 60), (174, 80), (164, 60)])]
    s.add(g(body, fill=edge, **line(LW * 2 + 2, edge)), g(body, fill="#FFFFFF", **line(LW * 2 - 4, "#FFFFFF")))
    # Sized to fit one line; never below 22 units (readable at phone size).
    size = max(22.0, min(30.0, 168.0 / len(words)))
    s.add(text(100, 36 + size * 0.36, words, size, fill=shade(c, -0.35)))


LINES = {"serif_a_": "ざんねーん！", "serif_b_": "通さないわよ！", "serif_c_": "むんっ！", "serif_d_": "びくともしないぞ"}

for n, c in AREA.items():
    add(None, 120, 182, "hairy-legged tough guy obstacle, area colour %d (layout sprite \"gimmick_SUNEGE\")" % n, "obstacles",
        lambda s, c=c: macho(s, c), scale=2, sheet="images/obstacle_color.plist", frame="obs_macho%02d.png" % n, anchor=(0.5, 0.5))
    add("images/obs_gossip%02d.png" % n, 120, 182, "gossiping lady obstacle, area colour %d (layout sprite \"gimmick_selif_Girl\")" % n, "obstacles",
        lambda s, c=c: gossip(s, c), scale=2, anchor=(0.5, 0.5))
    for name, (what, draw, on_sheet) in MORE_OBSTACLES.items():
        if on_sheet:
            add(None, 120, 182, "%s obstacle, area colour %d (res/gimmick_H1.csb sprite \"gimmick_SUNEGE\")" % (what, n), "obstacles",
                lambda s, c=c, draw=draw: draw(s, c), scale=2, sheet="images/obstacle_color.plist", frame="obs_%s%02d.png" % (name, n), anchor=(0.5, 0.5))
        else:
            add("images/obs_%s%02d.png" % (name, n), 120, 182, "%s obstacle, area colour %d (res/gimmick_H2.csb sprite \"gimmick_selif_Girl\")" % (what, n), "obstacles",
                lambda s, c=c, draw=draw: draw(s, c), scale=2, anchor=(0.5, 0.5))
    for key, words in LINES.items():
        add("images/%s%02d.png" % (key, n), 200, 84, "speech line \"%s\", area colour %d (\"gimmick_selif_Girl_A01_1\")" % (words, n), "obstacles",
            lambda s, w=words, c=c, k=key: serif(s, w, c, k in ("serif_a_", "serif_b_")), scale=2, anchor=(0.5, 0.5))
