#!/usr/bin/env python3
"""Checks every stage map against what the game's stage loader reads.

    python3 tools/stages/check_stages.py                 # every map under assets/stages
    python3 tools/stages/check_stages.py FILE.tmx ...    # just these maps

Each problem is one line "file: object N: problem" (or "file: problem" for the map itself); the
exit code is 1 when there is any. The loader forgives a lot (unknown types are skipped, missing
markers read as the origin), so most of these mistakes would not crash the game: they would
quietly give a stage that cannot be played as designed. See docs/stages.md.
"""
import argparse
import json
import math
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Every map has the size of the play area: 30 x 48 cells of 32 units.
MAP_CELLS = (30, 48)
CELL = 32

POLYGON_PROPERTIES = {"after": "int", "before": "int", "isMesh": "bool", "event": "int",
                      "loop": "bool", "time": "int", "back": "float"}
# Properties that only mean something on a wall of a motion group.
MOTION_PROPERTIES = ("event", "loop", "time", "back")

# type -> {property: (kind, required)}; every object may also carry "after" (its motion group).
OBJECT_TYPES = {
    "Player": {"arrow": ("int", False)},
    "Girl": {"id": ("int", False), "kareshi": ("bool", False)},
    "Obstacle": {"obsType": ("string", True)},
    "Box": {"boxType": ("string", False)},
    "Toggle": {"trigger": ("int", True), "limit": ("float", False)},
    "Gear": {"speed": ("int", False), "event": ("int", False)},
    "Star": {},
    "Bomb": {},
    "Fire": {"floor": ("string", False)},
    "Fugu": {},
}
# The arrows a player may carry; the game refuses a player outside them.
MIN_ARROWS, MAX_ARROWS = 1, 1000
CHOICES = {"boxType": ("Orange", "Apple", "Grape"), "floor": ("left", "right", "up", "down")}
# Properties that are only notes for designers; the game ignores them.
NOTE_PROPERTIES = ("note",)

_INT = re.compile(r"[+-]?[0-9]+")
_REAL = re.compile(r"[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?")


class Report:
    """Collects problems of one file, each naming the object it is about."""

    def __init__(self, label):
        self.label = label
        self.problems = []

    def add(self, message, object_id=None):
        where = self.label if object_id is None else f"{self.label}: object {object_id}"
        self.problems.append(f"{where}: {message}")


def read_tsv_column(path, column):
    """The values of one column of a master table (comment and blank lines skipped)."""
    with open(path, encoding="utf-8") as handle:
        lines = [line.rstrip("\n") for line in handle if line.strip() and not line.startswith("#")]
    if not lines:
        return set()
    header = lines[0].split("\t")
    if column not in header:
        return set()
    index = header.index(column)
    return {cells[index] for cells in (line.split("\t") for line in lines[1:]) if len(cells) > index}


class Master:
    """The ids a stage may name: girls by id, obstacles by key."""

    def __init__(self, root):
        folder = os.path.join(root, "assets", "master")
        self.girl_ids = {int(v) for v in read_tsv_column(os.path.join(folder, "girl.tsv"), "id") if _INT.fullmatch(v)}
        self.obstacle_keys = read_tsv_column(os.path.join(folder, "jammer.tsv"), "key")


def value_fits(kind, text):
    if kind == "int":
        return bool(_INT.fullmatch(text))
    if kind == "float":
        return bool(_REAL.fullmatch(text))
    if kind == "bool":
        return text in ("true", "false")
    return True


def read_properties(element, report, object_id):
    """{name: (declared type, text)} of an element's <properties>."""
    found = {}
    holder = element.find("properties")
    if holder is None:
        return found
    for prop in holder.findall("property"):
        name = prop.get("name", "")
        if name in found:
            report.add(f'property "{name}" appears twice', object_id)
        text = prop.get("value")
        found[name] = (prop.get("type", "string"), prop.text or "" if text is None else text)
    return found


def check_property(report, object_id, props, name, kind):
    """The declared Tiled type must be the one the loader reads, and the value must read as it."""
    if name not in props:
        return None
    declared, text = props[name]
    allowed = ("int", "float") if kind == "float" else (kind,)
    if declared not in allowed:
        report.add(f'property "{name}" must be of type {kind}, not {declared}', object_id)
        return None
    if not value_fits(kind, text):
        report.add(f'property "{name}" = {text!r} is not a valid {kind}', object_id)
        return None
    if kind == "int":
        return int(text)
    if kind == "float":
        return float(text)
    if kind == "bool":
        return text == "true"
    return text


def read_real(element, name, report, object_id, default=0.0):
    text = element.get(name)
    if text is None:
        return default
    if not _REAL.fullmatch(text):
        report.add(f'attribute "{name}" = {text!r} is not a number', object_id)
        return default
    return float(text)


def read_points(text, report, object_id):
    points = []
    for pair in text.split():
        parts = pair.split(",")
        if len(parts) != 2 or not all(_REAL.fullmatch(p) for p in parts):
            report.add(f"polygon point {pair!r} is not x,y", object_id)
            return None
        points.append((float(parts[0]), float(parts[1])))
    return points


def polygon_problem(points):
    """Walls are convex bodies: the physics takes the convex hull of the outline, so a dent drawn
    in Tiled would be painted but not felt."""
    if len(points) < 3:
        return f"a wall polygon needs at least 3 points, it has {len(points)}"
    # The game cuts vertices to whole numbers; check the outline it will really build.
    points = [(math.trunc(x), math.trunc(y)) for x, y in points]
    area, signs = 0.0, set()
    count = len(points)
    for i in range(count):
        (ax, ay), (bx, by), (cx, cy) = points[i], points[(i + 1) % count], points[(i + 2) % count]
        area += ax * by - bx * ay
        cross = (bx - ax) * (cy - by) - (by - ay) * (cx - bx)
        if cross != 0:
            signs.add(cross > 0)
    if abs(area) < 1:
        return "the wall polygon has no area"
    if len(signs) > 1:
        return "the wall polygon is not convex (the physics would fill in the dent); split it into convex pieces"
    return None


class MapObject:
    """One TMX object with its position in map pixels (group offsets applied)."""

    def __init__(self, element, offset, report):
        self.element = element
        self.id = element.get("id", "?")
        self.report = report
        self.x = read_real(element, "x", report, self.id) + offset[0]
        self.y = read_real(element, "y", report, self.id) + offset[1]
        self.width = read_real(element, "width", report, self.id)
        self.height = read_real(element, "height", report, self.id)
        self.type = element.get("type") or element.get("class") or ""
        self.event = None
        self.props = read_properties(element, report, self.id)
        polygon = element.find("polygon")
        self.points = None
        if polygon is not None:
            self.points = read_points(polygon.get("points", ""), report, self.id)

    def add(self, message):
        self.report.add(message, self.id)

    def prop(self, name, kind):
        return check_property(self.report, self.id, self.props, name, kind)

    def extent(self):
        """Corners of what the object covers in the map, for the inside-the-map check."""
        if self.points:
            return [(self.x + px, self.y + py) for px, py in self.points]
        return [(self.x, self.y), (self.x + self.width, self.y + self.height)]


def find_groups(root, report):
    """Object groups by name (also inside group layers), with their summed offsets."""
    groups = {}

    def walk(parent, offset):
        for child in parent:
            if child.tag not in ("objectgroup", "group"):
                continue
            shifted = (offset[0] + read_real(child, "offsetx", report, None),
                       offset[1] + read_real(child, "offsety", report, None))
            if child.tag == "group":
                walk(child, shifted)
                continue
            groups.setdefault(child.get("name", ""), []).append((child, shifted))

    walk(root, (0.0, 0.0))
    return groups


def check_common(obj, map_size):
    """Checks that hold for objects of both groups."""
    if obj.element.get("template"):
        obj.add("uses a template; the game does not read templates, detach it in Tiled")
    if read_real(obj.element, "rotation", obj.report, obj.id) != 0:
        obj.add("is rotated; the game ignores rotation (use \"floor\" for fire, draw walls as they stand)")
    width, height = map_size
    for px, py in obj.extent():
        if not (0 <= px <= width and 0 <= py <= height):
            obj.add(f"lies outside the map ({px:g}, {py:g} is beyond {width} x {height})")
            break


class Stage:
    """The facts of one map that the cross-checks need."""

    def __init__(self):
        self.before = {}        # group -> [wall objects]
        self.after = {}         # group -> [marker objects]
        self.wall_events = {}   # switch number -> [wall objects]
        self.listeners = {}     # switch number -> object ids that wait for it
        self.triggers = {}      # switch number -> [toggle objects]
        self.moving_objects = []  # (object, group)


def check_wall(obj, stage):
    props = {name: obj.prop(name, kind) for name, kind in POLYGON_PROPERTIES.items()}
    for name in obj.props:
        if name not in POLYGON_PROPERTIES and name not in NOTE_PROPERTIES:
            obj.add(f'unknown property "{name}" on a wall')
    if obj.type:
        obj.add(f'walls have no type (this one says "{obj.type}"); objects go in aObjectLayer')
    if props["after"] is not None:
        if "before" in obj.props:
            obj.add('has both "after" and "before"; a marker is not a wall')
        stage.after.setdefault(props["after"], []).append(obj)
        return
    if obj.points is None:
        obj.add("a wall must be a polygon (rectangles, ellipses and polylines have no outline for the game)")
    elif polygon_problem(obj.points):
        obj.add(polygon_problem(obj.points))
    group = props["before"]
    if group is None:
        for name in MOTION_PROPERTIES:
            if name in obj.props:
                obj.add(f'has "{name}" but no "before"; only walls of a motion group move')
        return
    if group <= 0:
        obj.add(f'"before" must be a group number above 0, not {group}')
    obj.event = props["event"]
    stage.before.setdefault(group, []).append(obj)
    if props["time"] is not None and props["time"] <= 0:
        obj.add(f'"time" must be at least 1 second, not {props["time"]}')
    if props["back"] is not None and props["back"] < 0:
        obj.add(f'"back" must not be negative, not {props["back"]:g}')
    if props["event"]:
        stage.wall_events.setdefault(props["event"], []).append(obj)


def check_object(obj, stage, master):
    if obj.type not in OBJECT_TYPES:
        what = f'unknown type "{obj.type}"' if obj.type else "has no type"
        obj.add(f"{what}; the game skips it (known: {', '.join(OBJECT_TYPES)})")
        return
    allowed = OBJECT_TYPES[obj.type]
    for name in obj.props:
        if name not in allowed and name != "after" and name not in NOTE_PROPERTIES:
            obj.add(f'unknown property "{name}" on a {obj.type}')
    values = {}
    for name, (kind, required) in allowed.items():
        if required and name not in obj.props:
            obj.add(f'{obj.type} needs the property "{name}"')
        values[name] = obj.prop(name, kind)
        if name in CHOICES and values[name] is not None and values[name] not in CHOICES[name]:
            obj.add(f'"{name}" = {values[name]!r} is not one of {", ".join(CHOICES[name])}')
    group = obj.prop("after", "int")
    if group and obj.type == "Gear":
        # The game starts a gear's turning with the group instead of moving it along.
        obj.add(f'a gear does not ride motion group {group}: "after" only starts another turn with the group '
                '(remove "after"; a gear turns where it stands, "event" starts it with a switch)')
    elif group:
        stage.moving_objects.append((obj, group))
    check_object_values(obj, values, stage, master)


def check_object_values(obj, values, stage, master):
    if obj.type == "Girl" and values["id"] is not None and values["id"] not in master.girl_ids:
        obj.add(f'girl "id" {values["id"]} has no row in assets/master/girl.tsv')
    if obj.type == "Girl" and values["kareshi"] is False:
        obj.add('"kareshi" = false still adds a boyfriend (only its presence counts); remove the property')
    if obj.type == "Obstacle" and values["obsType"] and values["obsType"] not in master.obstacle_keys:
        obj.add(f'"obsType" {values["obsType"]!r} is not a key of assets/master/jammer.tsv')
    if obj.type == "Player" and values["arrow"] is not None and not MIN_ARROWS <= values["arrow"] <= MAX_ARROWS:
        obj.add(f'"arrow" must be {MIN_ARROWS} to {MAX_ARROWS}, not {values["arrow"]}; the game refuses the player')
    if obj.type == "Gear" and values["speed"] is not None and values["speed"] <= 0:
        obj.add(f'"speed" (seconds per turn) must be above 0, not {values["speed"]}')
    if obj.type == "Gear" and values["event"]:
        stage.listeners.setdefault(values["event"], []).append(obj.id)
    if obj.type == "Toggle" and values["trigger"] is not None:
        stage.triggers.setdefault(values["trigger"], []).append(obj)


def check_motion(stage, report):
    """Motion groups need one start and one end, and switches need something to move."""
    check_groups(stage, report)
    check_riders(stage)
    check_switches(stage, report)


def check_groups(stage, report):
    for group, walls in sorted(stage.before.items()):
        if group not in stage.after:
            report.add(f'motion group {group} has no "after" marker; its walls would fly to the origin', walls[0].id)
        starts = {(math.trunc(w.x), math.trunc(w.y)) for w in walls}
        if len(starts) > 1:
            report.add(f"the walls of motion group {group} start at different positions; every wall of a group "
                       "moves its position onto the one marker, so give each moving wall its own group", walls[1].id)
    for group, markers in sorted(stage.after.items()):
        if len(markers) > 1:
            report.add(f'motion group {group} has {len(markers)} "after" markers; the last one wins', markers[1].id)
        if group not in stage.before:
            report.add(f'"after" marker of motion group {group} has no wall with "before" {group}', markers[0].id)


def check_riders(stage):
    """Objects with "after" need their group, and wait for the switch their group waits for."""
    for obj, group in stage.moving_objects:
        if group not in stage.before or group not in stage.after:
            obj.add(f'"after" {group}: motion group {group} needs a wall with "before" {group} and an "after" marker')
            continue
        event = stage.before[group][0].event
        if event:
            stage.listeners.setdefault(event, []).append(obj.id)


def check_switches(stage, report):
    for event, walls in sorted(stage.wall_events.items()):
        if event not in stage.triggers:
            report.add(f'waits for switch {event} ("event"), but no Toggle has "trigger" {event}', walls[0].id)
    for event, ids in sorted(stage.listeners.items()):
        if event not in stage.triggers:
            report.add(f'waits for switch {event}, but no Toggle has "trigger" {event}', ids[0])
    for trigger, toggles in sorted(stage.triggers.items()):
        if trigger not in stage.wall_events and trigger not in stage.listeners:
            report.add(f'switch "trigger" {trigger} moves nothing: no wall or gear has "event" {trigger}', toggles[0].id)


def check_map_element(root, report):
    """The map itself: size, orientation and the designer's one-line idea. Returns the size."""
    if root.tag != "map":
        report.add(f"root element is <{root.tag}>, not <map>")
        return None
    if root.get("orientation", "orthogonal") != "orthogonal":
        report.add(f'orientation is {root.get("orientation")}, stages are orthogonal')
    sizes = [root.get(name, "") for name in ("width", "height", "tilewidth", "tileheight")]
    if not all(_INT.fullmatch(s) for s in sizes):
        report.add("width, height, tilewidth and tileheight must be whole numbers")
        return None
    width, height, tile_w, tile_h = map(int, sizes)
    if (width, height) != MAP_CELLS or (tile_w, tile_h) != (CELL, CELL):
        report.add(f"map is {width} x {height} cells of {tile_w} x {tile_h}; "
                   f"stages are {MAP_CELLS[0]} x {MAP_CELLS[1]} cells of {CELL} (the play area)")
    if root.get("infinite", "0") != "0":
        report.add("infinite maps are not stages")
    props = read_properties(root, report, None)
    if not props.get("idea", ("", ""))[1].strip():
        report.add('map property "idea" is missing: say in one line what the player should discover')
    return width * tile_w, height * tile_h


def check_layers(root, report, master, map_size):
    groups = find_groups(root, report)
    stage = Stage()
    players, girls = 0, 0
    for name in ("aPolygonLayer", "aObjectLayer"):
        if name not in groups:
            report.add(f'object layer "{name}" is missing')
        elif len(groups[name]) > 1:
            report.add(f'there are {len(groups[name])} object layers named "{name}"; keep one')
    for element, offset in groups.get("aPolygonLayer", [])[:1]:
        for child in element.findall("object"):
            obj = MapObject(child, offset, report)
            check_common(obj, map_size)
            check_wall(obj, stage)
    for element, offset in groups.get("aObjectLayer", [])[:1]:
        for child in element.findall("object"):
            obj = MapObject(child, offset, report)
            check_common(obj, map_size)
            check_object(obj, stage, master)
            players += obj.type == "Player"
            girls += obj.type == "Girl"
    if "aObjectLayer" in groups and players != 1:
        report.add(f"a stage needs exactly one Player, this one has {players}")
    if "aObjectLayer" in groups and girls == 0:
        report.add("a stage without a Girl never starts (it would pay for nothing)")
    check_caps(groups, report)
    check_motion(stage, report)


def stage_caps(root=ROOT):
    """The game's caps on objects and walls, from res/settings.conf (400 each without it)."""
    caps = {"stage_max_objects": 400, "stage_max_walls": 400}
    try:
        with open(os.path.join(root, "res", "settings.conf"), encoding="utf-8") as handle:
            for line in handle:
                key, _, value = line.split("#", 1)[0].partition("=")
                if key.strip() in caps and value.strip().isdigit():
                    caps[key.strip()] = int(value.strip())
    except OSError:
        pass
    return caps


def check_caps(groups, report):
    caps = stage_caps()
    for name, cap_key, what in (("aObjectLayer", "stage_max_objects", "objects"),
                                ("aPolygonLayer", "stage_max_walls", "walls and markers")):
        count = sum(len(element.findall("object")) for element, _ in groups.get(name, [])[:1])
        if count > caps[cap_key]:
            report.add(f"{count} {what} in {name}, more than {cap_key} = {caps[cap_key]}; the stage never starts")


def check_row_file(path, event, report):
    """The row file beside the map: hearts for a normal stage, the area for an event stage."""
    row_path = os.path.splitext(path)[0] + ".json"
    try:
        with open(row_path, encoding="utf-8") as handle:
            row = json.load(handle)
    except OSError:
        report.add(f"has no row file {os.path.basename(row_path)} beside it")
        return
    except ValueError as error:
        report.add(f"{os.path.basename(row_path)} is not JSON: {error}")
        return
    needed = ("areaId",) if event else ("heart", "cleardHeart")
    for key in needed:
        value = row.get(key) if isinstance(row, dict) else None
        if not isinstance(value, int) or isinstance(value, bool) or value < (1 if key == "areaId" else 0):
            report.add(f'{os.path.basename(row_path)}: "{key}" needs a whole number, got {value!r}')


def check_file(path, master, label=None):
    """All problems of one map, as lines."""
    report = Report(label or path)
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        report.add(f"cannot be read as XML: {error}")
        return report.problems
    map_size = check_map_element(root, report)
    if map_size is not None:
        check_layers(root, report, master, map_size)
    event = os.path.basename(os.path.dirname(os.path.abspath(path))) == "event"
    check_row_file(path, event, report)
    return report.problems


def stage_files(paths):
    """The maps named, with folders searched for *.tmx."""
    found = []
    for path in paths:
        if os.path.isdir(path):
            for folder, _, names in sorted(os.walk(path)):
                found += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".tmx")]
        else:
            found.append(path)
    return found


def main(argv=None):
    parser = argparse.ArgumentParser(description="Check stage maps against what the game's loader reads.")
    parser.add_argument("paths", nargs="*", help="maps or folders (default: assets/stages)")
    parser.add_argument("--root", default=ROOT, help="repository root holding assets/master (default: this checkout)")
    args = parser.parse_args(argv)
    master = Master(args.root)
    files = stage_files(args.paths or [os.path.join(args.root, "assets", "stages")])
    problems = []
    for path in files:
        label = os.path.relpath(path, args.root) if os.path.abspath(path).startswith(args.root) else path
        problems += check_file(path, master, label)
    for line in problems:
        print(f"error: {line}")
    print(f"{len(files)} stage(s) checked, {len(problems)} error(s)")
    return 1 if problems or not files else 0


if __name__ == "__main__":
    sys.exit(main())
