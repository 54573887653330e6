#!/usr/bin/env python3
"""The margin check against an open room and the same room with a slot in a wall, played by the
real game (build/pelto, or PELTO=...), and its range helpers on tables of cases.

    python3 tools/stages/test_margin_check.py
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import margin_check  # noqa: E402

PELTO = os.environ.get("PELTO", os.path.join(margin_check.ROOT, "build", "pelto"))
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "margin_check.py")


def room(walls):
    """A map with one archer on the floor, one girl across the room and these extra walls."""
    polygons = "".join(
        f'<object id="{i + 10}" x="{x}" y="{y}"><polygon points="0,0 {w},0 {w},{h} 0,{h}"/></object>'
        for i, (x, y, w, h) in enumerate([(0, 164, 960, 32), (0, 1504, 960, 32), (0, 196, 32, 1308),
                                          (928, 196, 32, 1308)] + walls))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="30" height="48" tilewidth="32" tileheight="32" infinite="0">
 <properties><property name="idea" value="Straight at her."/></properties>
 <objectgroup id="1" name="aPolygonLayer">{polygons}</objectgroup>
 <objectgroup id="2" name="aObjectLayer">
  <object id="1" type="Player" x="124" y="1504" width="32" height="32"><properties><property name="arrow" type="int" value="1"/></properties></object>
  <object id="2" type="Girl" x="784" y="1504" width="32" height="32"/>
 </objectgroup>
</map>
"""


# A wall in front of her with a 40-unit slot at the height of a flat shot: it clears only within
# about half a degree.
SLOT = [(640, 1000, 32, 420), (640, 1460, 32, 44)]


@unittest.skipUnless(os.access(PELTO, os.X_OK), "build the game first (make build)")
class PlayedByTheGame(unittest.TestCase):
    def run_check(self, walls, shots):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "9.tmx")
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(room(walls))
            return subprocess.run([sys.executable, SCRIPT, "--pelto", PELTO, "--map", path, "--stage", "9",
                                   f"--shots={shots}", "--jobs", "2"], capture_output=True, text=True, timeout=300)

    def test_an_open_shot_holds(self):
        run = self.run_check([], "0:380")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("normal/9: holds ±1°", run.stdout)

    def test_a_shot_through_a_narrow_slot_clears_as_stored_but_fails_a_degree_off(self):
        run = self.run_check(SLOT, "359.8:380")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("fails: ", run.stdout)
        self.assertNotIn("as stored", run.stdout, "the stored shot itself must clear")
        self.assertIn("shot 1 at 358.8:380", run.stdout)

    def test_a_shot_that_misses_as_stored_is_named(self):
        run = self.run_check(SLOT, "30:380")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("as stored", run.stdout)


class Helpers(unittest.TestCase):
    def test_widest_run(self):
        cases = [
            ([(-1, False), (0, True), (1, False)], (0, 0)),
            ([(-1, True), (0, True), (1, False), (2, True)], (-1, 0)),
            ([(0, True), (1, False), (2, True), (3, True), (4, True)], (2, 4)),
            ([(0, False), (1, False)], None),
            ([], None),
        ]
        for values, expected in cases:
            with self.subTest(values=values):
                self.assertEqual(margin_check.widest_run(values), expected)

    def test_ranges(self):
        cases = [
            ([(-0.1, True), (0.0, True), (0.1, False), (0.2, True)], ["-0.1..+0.0", "+0.2..+0.2"]),
            ([(0.0, False)], []),
        ]
        for values, expected in cases:
            with self.subTest(values=values):
                self.assertEqual(margin_check.ranges(values), expected)

    def test_variants_move_each_angle_alone_then_all_together(self):
        labels = [label for label, _ in margin_check.variants([(10, 380), (20, 300)], 1.0)]
        self.assertEqual(labels, ["as stored", "shot 1 at 9:380", "shot 1 at 11:380", "shot 2 at 19:300",
                                  "shot 2 at 21:300", "all -1°", "all +1°"])
        moved = dict(margin_check.variants([(10, 380), (20, 300)], 1.0))
        self.assertEqual(moved["shot 2 at 21:300"], [(10, 380), (21, 300)])
        self.assertEqual(moved["all -1°"], [(9, 380), (19, 300)])


if __name__ == "__main__":
    unittest.main()
