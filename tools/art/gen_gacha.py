"""Collection screens: the character cell and its hidden silhouette, the grade
badges of evolved characters (sheet), and the gacha: the capsule machine with
its robot girl, the lever, the capsule, the mascot and the light rays."""
import math

from items import add, picture
from svg import (INK, LW, LW_DETAIL, P, circle, col, ellipse, g, gloss, heart_d, line, outlined, path, poly, rect,
                 round_poly_d, shade, star_pts, text)
from gen_ui import badge, panel
from gen_figures import blush, eyes, mouth


@picture("images/ui_chara_cell.png", 250, 200, "character list cell (res/chara_list_change.csb)", "ui")
def chara_cell(s):
    s.add(panel(s, 250, 200, 30, fill="cream", border="orange", stitch=False))


@picture("images/chara_shadow.png", 200, 170, "character not drawn yet: a silhouette with a question mark", "ui")
def chara_shadow(s):
    grey = shade("stone", -0.1)
    s.add(outlined([circle(100, 70, 52), circle(58, 96, 14), circle(142, 96, 14), rect(62, 110, 76, 70, 26)], grey, LW, shade("stone", -0.35)))
    s.add(text(100, 96, "?", 72, fill="#FFFFFF"))


for grade, c in (("R", "grape"), ("SR", "gold")):
    add(None, 88, 56, "grade badge %s of an owned evolved character (cell sprite \"chara_N_5\")" % grade, "ui",
        lambda s, grade=grade, c=c: badge(s, 88, 56, grade, c, 34),
        sheet="images_StageCharaTitle/chara_material.plist", frame="images_StageCharaTitle/chara_Lock_%s.png" % grade)


@picture("images/gacha_machine.png", 520, 600, "gacha capsule machine (res/gacha_girl.csb \"machine\")", "gacha")
def gacha_machine(s):
    # Glass dome with capsules, on a pink body with the heart slot and the exit.
    s.add(outlined([rect(60, 300, 400, 280, 56)], s.soft("rose", 0.3, -0.12)))
    s.add(rect(90, 330, 340, 40, 20, fill=shade("rose", 0.35)))
    s.add(outlined([rect(300, 420, 120, 110, 28)], shade("cherry", -0.2), LW_DETAIL))
    s.add(outlined([path(heart_d(170, 460, 36))], s.soft("lemon", 0.3, -0.1), LW_DETAIL))
    s.add(rect(150, 452, 40, 10, 5, fill=INK))
    s.add(outlined([circle(260, 190, 170)], s.rad(["#FFFFFF", shade("sky", 0.45)], 0.4, 0.35, 0.7)))
    colours = ("pink", "lemon", "mint", "lavender", "orange", "aqua", "rose", "leaf")
    spots = ((180, 250), (240, 270), (310, 255), (360, 220), (150, 190), (220, 200), (290, 195), (200, 130), (270, 120), (340, 150))
    for i, (x, y) in enumerate(spots):
        c = colours[i % len(colours)]
        s.add(outlined([circle(x, y, 30)], s.soft(c, 0.3, -0.1), LW_DETAIL),
              path("M%d,%d A30,30 0 0,0 %d,%d Z" % (x - 30, y, x + 30, y), fill="#FFFFFF", opacity="0.9"),
              path("M%d,%d L%d,%d" % (x - 30, y, x + 30, y), **line(LW_DETAIL)))
    s.add(gloss(190, 90, 60, 26, 0.6, -25))
    s.add(outlined([rect(110, 310, 300, 24, 12)], shade("rose", -0.2), LW_DETAIL))


@picture("images/gacha_robo_head.png", 260, 230, "gacha robot girl: head on the machine (\"gacha_chara_all\" → \"head\")", "gacha")
def gacha_robo_head(s):
    s.add(path("M130,40 L130,14", **line(LW_DETAIL + 1)), outlined([circle(130, 12, 10)], s.soft("rose", 0.3, -0.1), LW_DETAIL))
    s.add(outlined([circle(30, 120, 26), circle(230, 120, 26)], s.soft("lavender", 0.3, -0.1)))
    s.add(outlined([rect(34, 36, 192, 176, 70)], s.soft("white", 0.0, -0.12)))
    s.add(outlined([path("M40,110 Q40,36 130,36 Q220,36 220,110 Q190,70 150,72 Q130,90 110,72 Q70,70 40,110 Z")], s.soft("#FF9EC4", 0.3, -0.1)))
    s.add(rect(62, 104, 136, 88, 36, fill=shade("night", 0.15), **line(LW_DETAIL)))
    s.add(eyes(130, 140, 30, "#7FE6FF", 9, 12), blush(130, 168, 44), mouth(130, 170, "smile"))


@picture("images/gacha_brow.png", 140, 40, "gacha robot girl: cross eyebrows, shown now and then (\"gacha_C_head_MAYU_18\")", "gacha")
def gacha_brow(s):
    s.add(path("M20,12 L56,28 M120,12 L84,28", fill="none", **line(9, INK)))


@picture("images/gacha_capsule.png", 120, 120, "the drawn capsule that drops out of the machine", "gacha")
def gacha_capsule(s):
    s.add(outlined([circle(60, 60, 50)], s.soft("pink", 0.3, -0.1)))
    s.add(path("M10,60 A50,50 0 0,0 110,60 Z", fill="#FFFFFF", **line(LW_DETAIL)))
    s.add(outlined([path(heart_d(60, 44, 12))], P["rose"], LW_DETAIL - 0.5), gloss(40, 32, 12, 7, 0.7, -30))


@picture("images/gacha_rays.png", 800, 800, "light rays behind the gacha result (turn in \"effects_wait\")", "gacha")
def gacha_rays(s):
    rays = []
    for i in range(18):
        a0, a1 = math.radians(i * 20), math.radians(i * 20 + 9)
        rays.append(poly([(400, 400), (400 + 400 * math.cos(a0), 400 + 400 * math.sin(a0)), (400 + 400 * math.cos(a1), 400 + 400 * math.sin(a1))]))
    s.add(g(rays, fill=s.rad([P["lemon"], "#FFFFFF"], 0.5, 0.5, 0.5), opacity="0.55"))
    s.add(circle(400, 400, 120, fill=s.rad(["#FFFFFF", P["lemon"]], 0.5, 0.5, 0.5), opacity="0.5"))


@picture("images/gacha_lever_line.png", 28, 200, "gacha lever: the cord (\"gacha_arrow_line01\"; stretched in y, hangs from its top)", "gacha", anchor=(0.5, 1.0))
def gacha_lever_line(s):
    s.add(rect(6, 4, 16, 192, 8, fill=s.lin([shade("steel", 0.4), P["steel"]], 0, 0, 1, 0), **line(LW_DETAIL)))


@picture("images/gacha_lever_head.png", 96, 72, "gacha lever: the arrow head that points the pull down (\"gacha_arrow01_0\")", "gacha")
def gacha_lever_head(s):
    s.add(outlined([path(round_poly_d([(8, 8), (88, 8), (48, 66)], 8))], s.soft("rose", 0.3, -0.1)))


@picture("images/gacharu.png", 180, 200, "gacha mascot \"gacharu\": a capsule with a face (res/gacharu.csb)", "gacha")
def gacharu(s):
    s.add(outlined([ellipse(30, 150, 16, 10), ellipse(150, 150, 16, 10)], s.soft("lemon", 0.3, -0.1), LW_DETAIL))
    s.add(outlined([ellipse(90, 100, 70, 80)], s.soft("white", 0.0, -0.1)))
    s.add(path("M20,100 A70,80 0 0,1 160,100 Z", fill=s.lin([shade("aqua", 0.3), P["aqua"]]), **line(LW_DETAIL)))
    s.add(eyes(90, 120, 22, INK, 6, 8), blush(90, 138, 34), mouth(90, 140, "open"))
    s.add(gloss(62, 46, 14, 8, 0.7, -30))
    for x, y in ((20, 30), (160, 40)):
        s.add(path(round_poly_d(star_pts(x, y, 12, 5), 1.5), fill=P["lemon"], **line(LW_DETAIL - 1)))
