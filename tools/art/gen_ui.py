"""UI kit: panels, popup frames, two button styles, round icon buttons,
header/footer bars, counters, badges, stage cells, logos and card
backgrounds. Text on buttons and panels is the layouts' (text widgets);
only logos carry baked lettering."""
import math

from items import add, picture
from svg import (INK, LW, LW_DETAIL, P, circle, col, ellipse, f, g, gloss, heart_d, line, outlined, path, poly,
                 rect, round_poly_d, shade, star_pts, text)


def panel(s, w, h, r, fill="paper", border="pink", stitch=True):
    out = [rect(LW, LW + 6, w - 2 * LW, h - 2 * LW - 6, r, fill=shade(border, -0.25)),
           rect(LW, LW, w - 2 * LW, h - 2 * LW - 6, r, fill=s.lin([shade(border, 0.2), col(border)], 0, 0, 0, 1), **line()),
           rect(LW + 14, LW + 14, w - 2 * LW - 28, h - 2 * LW - 34, max(4, r - 14), fill=s.lin([col("white"), col(fill)], 0, 0, 0, 1))]
    if stitch:
        out.append(rect(LW + 24, LW + 24, w - 2 * LW - 48, h - 2 * LW - 54, max(4, r - 22), fill="none",
                        stroke=shade(border, 0.45), stroke_width="3", stroke_dasharray="10 8", stroke_linecap="round"))
    return out


@picture("images/ui_popup_frame.png", 840, 960, "popup frame (9-slice, cap insets 64 px); ribbon goes on top", "ui")
def popup_frame(s):
    s.add(panel(s, 840, 960, 56))


@picture("images/ui_popup_ribbon.png", 640, 132, "popup title ribbon (title text: 44 px, white, ink outline)", "ui")
def popup_ribbon(s):
    tails = [path("M40,44 L0,44 L24,76 L0,108 L64,108 Z"), path("M600,44 L640,44 L616,76 L640,108 L576,108 Z")]
    s.add(outlined(tails, shade("rose", -0.15)))
    s.add(outlined([path("M52,18 Q320,-4 588,18 L588,98 Q320,76 52,98 Z")], s.lin([shade("rose", 0.3), P["rose"]], 0, 0, 0, 1)))
    s.add(path("M70,30 Q320,10 570,30", fill="none", stroke="#FFFFFF", stroke_width="5", stroke_linecap="round", opacity="0.45"))


@picture("images/ui_panel_l.png", 880, 640, "large panel (lists, event page; 9-slice, cap insets 56 px)", "ui")
def panel_l(s):
    s.add(panel(s, 880, 640, 48, border="orange"))


@picture("images/ui_panel_stage.png", 900, 930, "stage select panel behind the stage pages and the event page", "ui")
def panel_stage(s):
    s.add(panel(s, 900, 930, 52, fill="cream", border="pink"))


@picture("images/ui_panel_s.png", 600, 300, "small panel (messages, settings rows; 9-slice, cap insets 48 px)", "ui")
def panel_s(s):
    s.add(panel(s, 600, 300, 40, border="aqua", stitch=False))


@picture("images/ui_panel_cell.png", 840, 176, "list cell (ranking rows, character list; 9-slice, cap insets 40 px)", "ui")
def panel_cell(s):
    s.add(rect(LW, LW + 6, 832, 160, 36, fill=shade("card", -0.1)),
          rect(LW, LW, 832, 160, 36, fill=s.lin(["#FFFFFF", P["cream"]], 0, 0, 0, 1), **line()),
          rect(24, 22, 150, 124, 24, fill=shade("cream", -0.06)))


@picture("images/ui_header.png", 960, 150, "header bar at the top of every screen (stage number, arrows, hearts, menu)", "ui", anchor=(0.5, 1.0))
def header(s):
    s.add(path("M0,0 L960,0 L960,118 Q480,150 0,118 Z", fill=shade("rose", -0.25)),
          path("M0,0 L960,0 L960,108 Q480,140 0,108 Z", fill=s.lin([shade("pink", 0.25), P["pink"]], 0, 0, 0, 1), **line()),
          path("M0,14 L960,14", stroke="#FFFFFF", stroke_width="4", stroke_dasharray="14 12", opacity="0.5"))
    for x in range(40, 960, 120):
        s.add(path(heart_d(x, 60, 10), fill="#FFFFFF", opacity="0.18"))


@picture("images/ui_footer.png", 960, 220, "bottom bar of the stage select (hearts counter, buttons)", "ui", anchor=(0.5, 0.0))
def footer(s):
    s.add(path("M0,40 Q480,0 960,40 L960,220 L0,220 Z", fill=s.lin([P["cream"], shade("card", 0.3)], 0, 0, 0, 1), **line()),
          path("M0,60 Q480,22 960,60", fill="none", stroke=P["pink"], stroke_width="6", stroke_dasharray="2 14", stroke_linecap="round"))


def button(s, w, h, style, state):
    base = {"main": "rose", "sub": "white"}[style]
    edge = {"main": shade("rose", -0.3), "sub": shade("orange", -0.05)}[style]
    down = 10 if state != "pressed" else 3
    y0 = 4 + (10 - down)
    fill_top, fill_bot = (shade(base, 0.35), col(base)) if style == "main" else ("#FFFFFF", P["cream"])
    if state == "disabled":
        fill_top, fill_bot, edge = "#E4DEDA", "#C9C0BB", "#A79C97"
    if state == "pressed":
        fill_top, fill_bot = shade(fill_bot, -0.04), shade(fill_top, -0.08)
    r = (h - 14) / 2
    s.add(rect(LW, y0 + down, w - 2 * LW, h - 14 - LW, r, fill=edge, **line()),
          rect(LW, y0, w - 2 * LW, h - 14 - LW, r, fill=s.lin([fill_top, fill_bot], 0, 0, 0, 1), **line()))
    if state != "disabled":
        s.add(rect(r * 0.6, y0 + 10, w - r * 1.2, (h - 14) * 0.26, (h - 14) * 0.13, fill="#FFFFFF", opacity="0.45"))


for style, what in (("main", "main button (pink): the one thing to do next — つぎへ, OK, もう一回"),
                    ("sub", "second button (cream): back, cancel, later")):
    for state in ("normal", "pressed", "disabled"):
        add("images/btn_%s_%s.png" % (style, state), 420, 136, "%s, %s; label 48 px bold" % (what, state), "ui",
            lambda s, st=style, sa=state: button(s, 420, 136, st, sa))


def round_button(s, state):
    fill_top, fill_bot, edge = shade("orange", 0.35), P["orange"], shade("tangerine", -0.3)
    if state == "disabled":
        fill_top, fill_bot, edge = "#E4DEDA", "#C9C0BB", "#A79C97"
    dy = 6 if state == "pressed" else 0
    s.add(circle(60, 66, 52, fill=edge, **line()), circle(60, 58 + dy, 52, fill=s.lin([fill_top, fill_bot], 0, 0, 0, 1), **line()))
    if state != "disabled":
        s.add(ellipse(60, 30 + dy, 30, 12, fill="#FFFFFF", opacity="0.45"))


for state in ("normal", "pressed", "disabled"):
    add("images/btn_round_%s.png" % state, 120, 124, "round icon button, %s (an icon_* picture sits on it)" % state, "ui",
        lambda s, st=state: round_button(s, st))


def icon(s, kind):
    """White glyph with a dark outline, 72 × 72, centred on a round button."""
    st = dict(fill="#FFFFFF", **line(LW + 1))
    thick = dict(fill="none", **line(16, INK))
    thin = dict(fill="none", **line(8, "#FFFFFF"))
    if kind == "close":
        d = "M20,20 L52,52 M52,20 L20,52"
        s.add(path(d, **thick), path(d, **thin))
    elif kind == "back":
        s.add(path("M40,12 L14,36 L40,60 L40,46 L60,46 L60,26 L40,26 Z", **st))
    elif kind == "play":
        s.add(path(round_poly_d([(22, 12), (62, 36), (22, 60)], 6), **st))
    elif kind == "pause":
        s.add(rect(16, 12, 14, 48, 5, **st), rect(42, 12, 14, 48, 5, **st))
    elif kind == "retry":
        d = "M56,36 A20,20 0 1,1 44,18"
        s.add(path(d, **thick), path(d, **thin), path("M36,6 L56,16 L38,30 Z", **st))
    elif kind == "menu":
        for y in (18, 36, 54):
            s.add(path("M16,%d L56,%d" % (y, y), **thick), path("M16,%d L56,%d" % (y, y), **thin))
    elif kind == "settings":
        pts = []
        for i in range(32):
            a = math.radians(i * 360 / 32)
            rr = 30 if i % 4 in (1, 2) else 22
            pts.append((36 + rr * math.cos(a), 36 + rr * math.sin(a)))
        s.add(path(round_poly_d(pts, 2), **st), circle(36, 36, 9, fill=P["orange"], **line(LW)))
    elif kind == "ranking":
        s.add(path(round_poly_d([(10, 24), (24, 36), (36, 14), (48, 36), (62, 24), (56, 58), (16, 58)], 3), **st),
              circle(36, 44, 5, fill=P["rose"]))
    elif kind == "share":
        s.add(path("M20,36 L50,18 M20,36 L50,54", **thick), path("M20,36 L50,18 M20,36 L50,54", **thin),
              circle(20, 36, 10, **st), circle(52, 18, 10, **st), circle(52, 54, 10, **st))
    elif kind == "gacha":
        s.add(path("M14,36 A22,22 0 0,1 58,36 Z", fill=P["pink"], **line(LW + 1)), path("M14,36 A22,22 0 0,0 58,36 Z", **st),
              circle(36, 36, 7, fill=P["lemon"], **line(LW)))
    elif kind == "chara":
        s.add(circle(36, 38, 24, **st), circle(28, 38, 3.5, fill=INK), circle(44, 38, 3.5, fill=INK), path("M30,48 q6,5 12,0", fill="none", **line(3)))
    elif kind == "sound":
        s.add(path("M10,28 L22,28 L38,14 L38,58 L22,44 L10,44 Z", **st),
              path("M48,24 Q56,36 48,48 M54,16 Q68,36 54,56", fill="none", **line(7, INK)),
              path("M48,24 Q56,36 48,48 M54,16 Q68,36 54,56", fill="none", **line(3, "#FFFFFF")))


for kind in ("close", "back", "play", "pause", "retry", "menu", "settings", "ranking", "share", "gacha", "chara", "sound"):
    add("images/icon_%s.png" % kind, 72, 72, "icon: %s (white glyph for round buttons)" % kind, "ui", lambda s, k=kind: icon(s, k))


@picture("images/icon_heart.png", 72, 72, "heart icon (the currency)", "ui")
def icon_heart(s):
    s.add(outlined([path(heart_d(36, 38, 28))], s.rad(["#FFC7D6", P["pink"], P["rose"]], 0.4, 0.3, 0.8)),
          gloss(24, 24, 8, 5, 0.7, -30))


@picture("images/icon_arrow.png", 72, 72, "arrow icon (arrows left)", "ui")
def icon_arrow(s):
    s.add(g([path("M14,58 L54,18", **line(12, INK)), path("M14,58 L54,18", **line(5, "#F5E6CF"))]))
    s.add(outlined([path("M8,50 L20,52 L22,64 L10,62 Z")], P["pink"], LW_DETAIL))
    s.add(outlined([path(heart_d(54, 18, 13), transform="rotate(-135 54 18)")], s.soft("rose", 0.3, -0.1)))


def counter(s, icon_fn):
    s.add(rect(40, 18, 252, 60, 30, fill=shade("ink", 0.1), opacity="0.85"),
          rect(44, 22, 244, 52, 26, fill="none", stroke="#FFFFFF", stroke_width="3", opacity="0.35"))
    s.add(g([icon_fn(s)], transform="translate(0,6) scale(1.05)"))


def _heart_glyph(s):
    return g([outlined([path(heart_d(40, 40, 30))], s.rad(["#FFC7D6", P["pink"], P["rose"]], 0.4, 0.3, 0.8)), gloss(28, 26, 8, 5, 0.7, -30)])


def _arrow_glyph(s):
    return g([circle(40, 40, 34, fill=P["lemon"], **line()), path("M20,60 L56,24", **line(10, INK)), path("M20,60 L56,24", **line(4, "#FFFFFF")),
              path(heart_d(56, 24, 11), fill=P["rose"], transform="rotate(-135 56 24)", **line(LW_DETAIL))])


add("images/ui_counter_heart.png", 300, 92, "hearts counter (number 40 px white, right of the heart)", "ui", lambda s: counter(s, _heart_glyph))
add("images/ui_counter_arrow.png", 300, 92, "arrows-left counter (header \"Arrow_No_00\")", "ui", lambda s: counter(s, _arrow_glyph))


@picture("images/ui_stage_plate.png", 300, 92, "stage number plate in the header (\"stage_No_00\")", "ui")
def stage_plate(s):
    s.add(rect(8, 10, 284, 70, 35, fill=s.lin(["#FFFFFF", P["cream"]], 0, 0, 0, 1), **line()),
          rect(16, 18, 96, 54, 27, fill=P["orange"]), text(64, 55, "STAGE", 24, fill="white"))


def badge(s, w, h, label, c, size=30):
    s.add(rect(LW, LW + 4, w - 2 * LW, h - 2 * LW - 4, (h - 12) / 2, fill=shade(c, -0.3)),
          rect(LW, LW, w - 2 * LW, h - 2 * LW - 4, (h - 12) / 2, fill=s.lin([shade(c, 0.3), col(c)], 0, 0, 0, 1), **line()),
          text(w / 2, h / 2 + size * 0.3, label, size, fill="white", outline=shade(c, -0.4), ow=6))


add("images/badge_new.png", 104, 56, "badge NEW (new character, new stage)", "ui", lambda s: badge(s, 104, 56, "NEW", "rose"))
add("images/badge_n.png", 88, 56, "rarity badge N", "ui", lambda s: badge(s, 88, 56, "N", "aqua", 34))
add("images/badge_r.png", 88, 56, "rarity badge R", "ui", lambda s: badge(s, 88, 56, "R", "grape", 34))
add("images/badge_sr.png", 88, 56, "rarity badge SR", "ui", lambda s: badge(s, 88, 56, "SR", "gold", 34))
add("images/badge_clear.png", 132, 56, "badge CLEAR (cleared stage)", "ui", lambda s: badge(s, 132, 56, "CLEAR", "leaf", 28))


@picture("images/badge_count.png", 56, 56, "notification dot (a number 28 px white on it)", "ui")
def badge_count(s):
    s.add(circle(28, 28, 24, fill=s.lin([shade("rose", 0.3), P["rose"]], 0, 0, 0, 1), **line()))


@picture("images/badge_lock.png", 72, 88, "padlock (locked stage, area, character)", "ui")
def badge_lock(s):
    s.add(path("M20,42 L20,28 A16,16 0 0,1 52,28 L52,42", fill="none", **line(LW * 2 + 8, INK)),
          path("M20,42 L20,28 A16,16 0 0,1 52,28 L52,42", fill="none", **line(8, P["steel"])))
    s.add(outlined([rect(10, 38, 52, 42, 12)], s.soft("gold", 0.3, -0.12)), circle(36, 56, 6, fill=INK), rect(33, 58, 6, 12, 3, fill=INK))


def stage_cell(s, state):
    c = {"open": "white", "now": "lemon", "clear": "mint", "lock": "#D9D2CE"}[state]
    s.add(rect(LW, LW + 8, 168, 160, 40, fill=shade(c, -0.3) if state != "open" else shade("card", -0.05)),
          rect(LW, LW, 168, 160, 40, fill=s.lin([shade(c, 0.5), col(c)], 0, 0, 0, 1), **line()))
    if state == "clear":
        s.add(path(heart_d(140, 34, 14), fill=P["pink"], **line(LW_DETAIL)))
    if state == "now":
        s.add(rect(16, 14, 144, 136, 30, fill="none", stroke="#FFFFFF", stroke_width="5", stroke_dasharray="12 10", stroke_linecap="round"))
    if state == "lock":
        s.add(g([path("M70,82 L70,70 A18,18 0 0,1 106,70 L106,82", fill="none", **line(LW * 2 + 6, INK)),
                 path("M70,82 L70,70 A18,18 0 0,1 106,70 L106,82", fill="none", **line(6, P["steel"])),
                 outlined([rect(60, 78, 56, 46, 12)], s.soft("gold", 0.3, -0.12)), circle(88, 100, 6, fill=INK)]))
    else:
        s.add(gloss(60, 30, 36, 10, 0.5))


for state, what in (("open", "playable"), ("now", "the newest unlocked stage"), ("clear", "cleared (heart mark)"), ("lock", "locked")):
    add("images/ui_stage_cell_%s.png" % state, 176, 176, "stage select cell, %s; stage number 64 px ink" % what, "ui", lambda s, st=state: stage_cell(s, st))


def logo(s, w, h, words, size, c, sub=None):
    s.add(text(w / 2, h * 0.58, words, size, fill=c, outline="ink", ow=size * 0.28))
    s.add(text(w / 2, h * 0.58, words, size, fill=c, outline="white", ow=size * 0.14))
    if sub:
        s.add(rect(w * 0.2, h * 0.7, w * 0.6, h * 0.2, h * 0.1, fill=P["orange"], **line()),
              text(w / 2, h * 0.86, sub, h * 0.12, fill="white"))


@picture("images/title_logo.png", 820, 420, "title logo", "ui")
def title_logo(s):
    s.add(path(heart_d(410, 200, 190), fill=P["pink"], opacity="0.25"))
    logo(s, 820, 420, "pelto", 200, "rose", "ハートをねらえ！")
    s.add(g([path("M120,250 L700,120", **line(16, INK)), path("M120,250 L700,120", **line(7, "#F5E6CF")),
             outlined([path(heart_d(706, 118, 26), transform="rotate(-103 706 118)")], s.soft("rose", 0.3, -0.1))]), )
    s.add(logo_text_front(s))


def logo_text_front(s):
    return text(410, 420 * 0.58, "pelto", 200, fill=s.lin(["#FF9CBC", P["rose"]], 0, 0, 0, 1))


@picture("images/ui_logo_clear.png", 760, 240, "clear screen headline", "ui")
def logo_clear(s):
    for i, (x, y) in enumerate(((70, 70), (690, 60), (110, 190), (660, 190))):
        s.add(path(round_poly_d(star_pts(x, y, 26, 11), 3), fill=P["lemon"], **line(LW_DETAIL)))
    logo(s, 760, 240, "CLEAR!", 130, "gold")


@picture("images/ui_logo_failed.png", 760, 240, "failed screen headline", "ui")
def logo_failed(s):
    logo(s, 760, 240, "ざんねん…", 110, "aqua")


@picture("images/ui_logo_pause.png", 560, 160, "pause popup headline", "ui")
def logo_pause(s):
    logo(s, 560, 160, "ひとやすみ", 80, "orange")


@picture("images/ui_hand.png", 120, 140, "tutorial pointing hand (res/hand.csb); fingertip at the top left", "ui", anchor=(0.3, 0.92))
def hand(s):
    s.add(outlined([rect(26, 8, 26, 70, 13), rect(46, 54, 60, 66, 26), rect(30, 62, 22, 40, 11, transform="rotate(-20 40 80)")], "#FFFFFF"),
          path("M62,62 L62,84 M80,62 L80,84", fill="none", **line(LW_DETAIL, "stone")), ellipse(38, 20, 5, 6, fill=P["blush"], opacity="0.5"))


@picture("images/ui_bubble_tutorial.png", 840, 240, "tutorial text bubble (text 40 px ink, 2 lines)", "ui")
def tutorial_bubble(s):
    s.add(outlined([rect(8, 8, 824, 196, 60), poly([(120, 198), (90, 236), (180, 200)])], s.lin(["#FFFFFF", P["cream"]], 0, 0, 0, 1)))


RARITY = {1: ("aqua", "N"), 2: ("grape", "R"), 3: ("gold", "SR"), 4: ("lavender", "R (gacha)"), 5: ("gold", "SR (gacha)")}


def card_bg(s, n):
    c, _ = RARITY[n]
    s.add(rect(LW, LW, 872, 592, 48, fill=s.lin([shade(c, 0.6), shade(c, 0.2)], 0, 0, 0.3, 1), **line()))
    rays = []
    for i in range(16):
        a0, a1 = math.radians(i * 22.5), math.radians(i * 22.5 + 10)
        rays.append(poly([(440, 320), (440 + 900 * math.cos(a0), 320 + 900 * math.sin(a0)), (440 + 900 * math.cos(a1), 320 + 900 * math.sin(a1))]))
    clip = s.clip(rect(LW, LW, 872, 592, 48))
    s.add(g(rays, fill="#FFFFFF", opacity="0.22" if n < 3 else "0.35", clip_path=clip))
    if n in (3, 5):
        for x, y, r in ((90, 90, 22), (790, 110, 18), (120, 520, 16), (780, 500, 24)):
            s.add(path(round_poly_d(star_pts(x, y, r, r * 0.45), 2), fill="#FFFFFF", opacity="0.8"))
    s.add(ellipse(440, 540, 300, 40, fill=shade(c, -0.2), opacity="0.3"))


for n in range(1, 6):
    add("images/BG_chara_list%02d.png" % n, 880, 600, "character card background, %s" % RARITY[n][1], "ui", lambda s, n=n: card_bg(s, n))
