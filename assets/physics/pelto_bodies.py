#!/usr/bin/env python3
"""Writes res/physics/pelto.plist, the physics body of every stage object.

    python3 assets/physics/pelto_bodies.py          # rewrite the plist
    python3 assets/physics/pelto_bodies.py --check  # exit 1 when the plist is stale

Lengths are in the units of the node that carries the body (the arrow's are x 4 because the
arrow node is shown at 0.25). Outlines were fitted to the pictures of res/images around each
layout's origin (docs/stage-object-layouts.md): convex pieces, wound clockwise with y up.
"""
import sys
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "res" / "physics" / "pelto.plist"

# Category bits shared with the game code.
ARROW, BOX, GEAR, GIRL, STAR, TOGGLE, PLAYER, WALL = 1, 2, 4, 8, 16, 32, 64, 128
KARESHI, BOMB, OBSTACLE, FIRE, EXPLODE, FUGU, SERIF, MESH = 256, 512, 1024, 2048, 4096, 8192, 32768, 131072
AIM_STOP = 16384  # stops the aim line; nothing uses it yet

# Kinds that have a contact handler: arrows and blasts report all of them.
HANDLED = WALL | GIRL | BOX | STAR | TOGGLE | OBSTACLE | BOMB | FIRE | FUGU
ARROW_BOUNCES_ON = WALL | GEAR | TOGGLE | OBSTACLE | FUGU | KARESHI | AIM_STOP


def box(w, h, cx=0, cy=0):
    x0, x1, y0, y1 = cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def shift(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


def body(fixtures, dynamic=False, gravity=False):
    return {"dynamic": dynamic, "gravity": gravity, "fixtures": fixtures}


def fixture(category, collision=0, contact=0, density=1, restitution=0.5, friction=0.5, polygons=None, circle=None):
    return {"density": density, "restitution": restitution, "friction": friction, "category": category,
            "collision": collision, "contact": contact, "polygons": polygons, "circle": circle}


# The switch's body sits 19 above its origin (the bottom of the dome), so its pieces are shifted.
TOGGLE_DOME = [(-44, 0), (-44, 13), (-35, 27), (-16, 38), (16, 38), (35, 27), (44, 13), (44, 0)]
TOGGLE_LEVER = [(-8, 36), (-14, 88), (-14, 105), (-9, 110), (9, 110), (14, 105), (14, 88), (8, 36)]

BODIES = {
    # Arrow shaft and heart tip, pointing right.
    "Arrow": body([fixture(ARROW, ARROW_BOUNCES_ON, HANDLED, 1, 1, 0,
                           polygons=[[(200, 0), (150, -24), (-200, -24), (-200, 24), (150, 24)]])],
                  dynamic=True, gravity=True),
    # Walls copy only masks and flags onto their own outline.
    "Wall": body([fixture(WALL, ARROW | BOX | PLAYER, 0, 0.1, 1, 1, polygons=[box(64, 64)])]),
    "Mesh": body([fixture(MESH, BOX | PLAYER, 0, 0.1, 1, 1, polygons=[box(64, 64)])]),
    # Characters and girls stand on their node's origin; their bodies sit 96 above it.
    "Player": body([fixture(PLAYER, polygons=[box(88, 140, 0, -26)])]),  # the figure, not the bow
    "Girl": body([fixture(GIRL, polygons=[[(-16, -96), (-32, -58), (-42, -4), (-24, 32), (28, 38), (38, 8),
                                           (32, -58), (16, -96)]])]),
    # The boyfriend's node is his layout's origin; the figure stands at (56, -192) in it.
    "Kareshi": body([fixture(KARESHI, ARROW, 0, 1, 1, 0,
                             polygons=[[(40, -193), (25, -152), (21, -110), (30, -66), (56, -57), (78, -62),
                                        (89, -110), (87, -152), (72, -193)]])]),
    # Obstacle layouts are drawn at x 2 (the obstacle is shown at 0.5): the whole figure.
    "gimmick_H1": body([fixture(OBSTACLE, ARROW, 0, 1, 1, 0,
                                polygons=[[(-67, -181), (-99, 23), (-51, 153), (-33, 175), (17, 181), (51, 155),
                                           (99, 37), (67, -181)]])]),
    "gimmick_H2": body([fixture(OBSTACLE, ARROW, 0, 1, 1, 0,
                                polygons=[[(-49, -181), (-103, -11), (-81, 131), (-47, 181), (47, 181), (81, 135),
                                           (111, -77), (51, -181)]])]),
    # The speech bubble with its tail, at the bubble picture's own size.
    "serif": body([fixture(SERIF, polygons=[[(-156, -83), (-188, -28), (-186, 55), (-140, 82), (140, 82),
                                             (176, 66), (194, -16), (140, -58)]])]),
    # Crate from its bottom (-40) to the top of the lid (50), rounded corners cut.
    "Box": body([fixture(BOX, polygons=[[(-42, -33), (-44, 24), (-36, 50), (36, 50), (44, 24), (42, -33),
                                         (35, -40), (-35, -40)]])]),
    # Dome and lever standing up; the lever is out of play while it swings (the body is off).
    "Toggle": body([fixture(TOGGLE, ARROW, 0, 1, 1, 0,
                            polygons=[shift(TOGGLE_DOME, 0, -19), shift(TOGGLE_LEVER, 0, -19)])]),
    # The wheel out to the middle of its teeth.
    "Gear": body([fixture(GEAR, ARROW, 0, 1, 1, 0, circle=(60, (0, 0)))]),
    # One piece through the five tips: a star cut into pieces would report one contact per piece.
    "Star": body([fixture(STAR, polygons=[[(0, 37), (38, 9), (24, -36), (-24, -36), (-38, 9)]])]),
    # The ball without the fuse; the picture hangs 0.42 up its height, so the ball sits low-left.
    "Bomb": body([fixture(BOMB, circle=(47, (-2, -5)))]),
    # The three flicker frames together, flame pointing up from its foot.
    "Fire": body([fixture(FIRE, polygons=[[(-30, 4), (-31, 32), (-16, 90), (-6, 92), (16, 68), (30, 46),
                                           (32, 20), (28, 2), (14, -9), (-8, -10)]])]),
    # The round body (the tail is left out); it grows with the fish and fits the swollen ball.
    "Fugu": body([fixture(FUGU, ARROW, 0, 1, 1, 0, circle=(46, (-4, 2)))]),
    # Blasts hit like arrows but push nothing; the game copies only these masks onto its circle.
    "Explode": body([fixture(EXPLODE, 0, HANDLED, 0.1, 0.5, 0.5, circle=(300, (0, 0)))]),
}


def number(v):
    if isinstance(v, float) and v.is_integer():
        v = int(v)
    return repr(v) if isinstance(v, float) else str(v)


def point(p):
    return "{ %s,%s }" % (number(p[0]), number(p[1]))


def write_fixture(f, out):
    i = " " * 16
    out.append(i + "<dict>")
    for key, value in (("density", f["density"]), ("restitution", f["restitution"]), ("friction", f["friction"])):
        out.append(i + "    <key>%s</key><real>%s</real>" % (key, number(value)))
    for key, value in (("tag", 0), ("group", 0), ("category_mask", f["category"]),
                       ("collision_mask", f["collision"]), ("contact_test_mask", f["contact"])):
        out.append(i + "    <key>%s</key><integer>%d</integer>" % (key, value))
    if f["circle"]:
        radius, centre = f["circle"]
        out.append(i + "    <key>fixture_type</key><string>CIRCLE</string>")
        out.append(i + "    <key>circle</key>")
        out.append(i + "    <dict>")
        out.append(i + "        <key>radius</key><real>%s</real>" % number(radius))
        out.append(i + "        <key>position</key><string>%s</string>" % point(centre))
        out.append(i + "    </dict>")
    else:
        out.append(i + "    <key>fixture_type</key><string>POLYGON</string>")
        out.append(i + "    <key>polygons</key>")
        out.append(i + "    <array>")
        for polygon in f["polygons"]:
            out.append(i + "        <array>")
            out.extend(i + "            <string>%s</string>" % point(p) for p in polygon)
            out.append(i + "        </array>")
        out.append(i + "    </array>")
    out.append(i + "</dict>")


def write_body(name, b, out):
    flag = lambda v: "<true/>" if v else "<false/>"
    out += ["        <key>%s</key>" % name, "        <dict>",
            "            <key>anchorpoint</key><string>{ 0.5,0.5 }</string>",
            "            <key>is_dynamic</key>" + flag(b["dynamic"]),
            "            <key>affected_by_gravity</key>" + flag(b["gravity"]),
            "            <key>allows_rotation</key><false/>",
            "            <key>linear_damping</key><real>0</real>",
            "            <key>angular_damping</key><real>0</real>",
            "            <key>velocity_limit</key><real>1e+06</real>",
            "            <key>angular_velocity_limit</key><real>1e+06</real>",
            "            <key>fixtures</key>", "            <array>"]
    for f in b["fixtures"]:
        write_fixture(f, out)
    out += ["            </array>", "        </dict>"]


def document():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "    <key>bodies</key>", "    <dict>"]
    for name, b in BODIES.items():
        write_body(name, b, out)
    out += ["    </dict>", "    <key>metadata</key>", "    <dict>",
            "        <key>format</key><integer>1</integer>", "    </dict>", "</dict>", "</plist>"]
    return "\n".join(out) + "\n"


def main():
    text = document()
    if "--check" in sys.argv[1:]:
        fresh = OUT.exists() and OUT.read_text(encoding="utf-8") == text
        print("pelto.plist is up to date" if fresh else "pelto.plist is stale: run assets/physics/pelto_bodies.py")
        return 0 if fresh else 1
    if not OUT.exists() or OUT.read_text(encoding="utf-8") != text:
        OUT.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
