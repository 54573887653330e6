#!/usr/bin/env python3
"""The stage checker against a small good map and one broken copy of it per mistake.

    python3 tools/stages/test_check_stages.py
"""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_stages  # noqa: E402

GOOD = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="30" height="48" tilewidth="32" tileheight="32" infinite="0">
 <properties><property name="idea" value="Hit the switch, then her."/></properties>
 <objectgroup id="1" name="aPolygonLayer">
  <object id="1" x="0" y="1504"><polygon points="0,0 960,0 960,32 0,32"/></object>
  <object id="2" x="560" y="1200">
   <properties>
    <property name="before" type="int" value="1"/>
    <property name="event" type="int" value="7"/>
    <property name="time" type="int" value="2"/>
    <property name="back" type="float" value="1.5"/>
   </properties>
   <polygon points="0,0 40,0 40,304 0,304"/>
  </object>
  <object id="3" x="560" y="780"><properties><property name="after" type="int" value="1"/></properties>
   <polygon points="0,0 40,0 40,304 0,304"/></object>
 </objectgroup>
 <objectgroup id="2" name="aObjectLayer">
  <object id="4" type="Player" x="124" y="1440" width="32" height="32"><properties><property name="arrow" type="int" value="3"/></properties></object>
  <object id="5" type="Girl" x="784" y="1440" width="32" height="32"><properties><property name="id" type="int" value="2"/><property name="kareshi" type="bool" value="true"/></properties></object>
  <object id="6" type="Toggle" x="326" y="762" width="32" height="32"><properties><property name="trigger" type="int" value="7"/><property name="limit" type="float" value="4"/></properties></object>
  <object id="7" type="Obstacle" x="500" y="1380" width="32" height="32"><properties><property name="obsType" value="macho"/></properties></object>
  <object id="8" type="Box" x="700" y="1400" width="32" height="32"><properties><property name="boxType" value="Grape"/><property name="after" type="int" value="1"/></properties></object>
  <object id="9" type="Fire" x="400" y="1440" width="32" height="32"><properties><property name="floor" value="up"/></properties></object>
 </objectgroup>
</map>
"""

MASTER = {"girl.tsv": "# girls\nid\theart\tcsbId\tgirlName\n1\t1\t1\ta\n2\t1\t2\tb\n",
          "jammer.tsv": "id\tkey\tcsbName\timageName\tplistName\twidth\theight\tisCommon\n1\tmacho\tgimmick_H1\tx\ty\t4\t6\t1\n"}

# (what is wrong, text replaced in GOOD, replacement, words the error must contain)
BROKEN = [
    ("wrong layer name", 'name="aObjectLayer"', 'name="ObjectLayer"', ['"aObjectLayer" is missing']),
    ("unknown type", 'type="Fire"', 'type="Flame"', ["object 9", 'unknown type "Flame"']),
    ("missing required property", '<property name="obsType" value="macho"/>', "",
     ["object 7", '"obsType"']),
    ("int property of the wrong type", '<property name="trigger" type="int" value="7"/>',
     '<property name="trigger" type="string" value="7"/>', ["object 6", '"trigger"', "type int"]),
    ("value that is no number", 'name="arrow" type="int" value="3"', 'name="arrow" type="int" value="three"',
     ["object 4", '"arrow"']),
    ("girl id not in the master data", 'name="id" type="int" value="2"', 'name="id" type="int" value="9"',
     ["object 5", "girl", "9"]),
    ("obstacle key not in the master data", 'value="macho"', 'value="H1"', ["object 7", "'H1'", "jammer"]),
    ("unknown box type", 'value="Grape"', 'value="Melon"', ["object 8", "Melon"]),
    ("unknown fire floor", 'value="up"', 'value="ceiling"', ["object 9", "ceiling"]),
    ("boyfriend switched off by false", 'name="kareshi" type="bool" value="true"',
     'name="kareshi" type="bool" value="false"', ["object 5", "kareshi"]),
    ("before without after marker", '<property name="after" type="int" value="1"/></properties>\n   <polygon',
     '<property name="note" value="x"/></properties>\n   <polygon', ["object 2", "motion group 1", '"after" marker']),
    ("after marker without before", '<property name="before" type="int" value="1"/>', "",
     ["object 3", "no wall", "object 2", "no \"before\""]),
    ("wall event with no switch", 'name="trigger" type="int" value="7"', 'name="trigger" type="int" value="8"',
     ["object 2", "switch 7", "object 6", "trigger\" 8 moves nothing"]),
    ("wall with two points", 'points="0,0 960,0 960,32 0,32"', 'points="0,0 960,0"', ["object 1", "at least 3"]),
    ("wall that is not a polygon", '<object id="1" x="0" y="1504"><polygon points="0,0 960,0 960,32 0,32"/></object>',
     '<object id="1" x="0" y="1504" width="960" height="32"/>', ["object 1", "must be a polygon"]),
    ("concave wall", 'points="0,0 960,0 960,32 0,32"', 'points="0,0 960,0 960,32 480,8 0,32"',
     ["object 1", "not convex"]),
    ("object outside the map", 'type="Box" x="700" y="1400"', 'type="Box" x="700" y="1600"', ["object 8", "outside"]),
    ("wall outside the map", 'id="1" x="0" y="1504"', 'id="1" x="10" y="1504"', ["object 1", "outside"]),
    ("rotated object", 'type="Girl" x="784"', 'type="Girl" rotation="90" x="784"', ["object 5", "rotated"]),
    ("more arrows than the game takes", 'name="arrow" type="int" value="3"', 'name="arrow" type="int" value="1001"',
     ["object 4", '"arrow" must be 1 to 1000']),
    ("its only girl mistyped", 'type="Girl"', 'type="girl"', ['unknown type "girl"', "without a Girl never starts"]),
    ("more objects than the cap", '</objectgroup>\n</map>',
     "".join(f'<object id="{100 + i}" type="Star" x="100" y="600" width="32" height="32"/>' for i in range(395)) +
     '</objectgroup>\n</map>', ["objects in aObjectLayer", "stage_max_objects = 400"]),
    ("no player", 'type="Player"', 'type="Fugu"', ["exactly one Player", "object 4", '"arrow"']),
    ("no idea", 'name="idea" value="Hit the switch, then her."', 'name="idea" value=" "', ['"idea"']),
    ("wrong map size", 'width="30" height="48"', 'width="30" height="40"', ["30 x 40"]),
    ("motion settings on a still wall", '<object id="1" x="0" y="1504">',
     '<object id="1" x="0" y="1504"><properties><property name="loop" type="bool" value="true"/></properties>',
     ["object 1", '"loop" but no "before"']),
    ("not XML", "</map>", "", ["cannot be read as XML"]),
    ("gear riding a group", '<object id="8" type="Box" x="700" y="1400" width="32" height="32"><properties><property name="boxType" value="Grape"/>',
     '<object id="8" type="Gear" x="700" y="1400" width="32" height="32"><properties>',
     ["object 8", "gear does not ride motion group 1"]),
]


class CheckStagesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        master = os.path.join(self.dir.name, "assets", "master")
        os.makedirs(master)
        for name, text in MASTER.items():
            with open(os.path.join(master, name), "w", encoding="utf-8") as handle:
                handle.write(text)
        self.master = check_stages.Master(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def check(self, text, row=None, folder="normal"):
        path = os.path.join(self.dir.name, folder, "5.tmx")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text)
        with open(path[:-4] + ".json", "w", encoding="utf-8") as handle:
            json.dump({"heart": 2, "cleardHeart": 1} if row is None else row, handle)
        return check_stages.check_file(path, self.master, "5.tmx")

    def test_good_map_passes(self):
        self.assertEqual(self.check(GOOD), [])

    def test_each_mistake_is_named_with_its_object(self):
        for what, old, new, words in BROKEN:
            with self.subTest(what):
                self.assertIn(old, GOOD)
                problems = "\n".join(self.check(GOOD.replace(old, new, 1)))
                for word in words:
                    self.assertIn(word, problems)

    def test_row_files(self):
        cases = [("normal", {"heart": 2}, '"cleardHeart"'),
                 ("normal", {"heart": "2", "cleardHeart": 1}, '"heart"'),
                 ("event", {"heart": 2, "cleardHeart": 1}, '"areaId"')]
        for folder, row, word in cases:
            with self.subTest(row=row, folder=folder):
                self.assertIn(word, "\n".join(self.check(GOOD, row, folder)))
        self.assertEqual(self.check(GOOD, {"areaId": 3}, "event"), [])

    def test_walls_of_one_group_must_start_together(self):
        second = ('<object id="10" x="700" y="1200"><properties><property name="before" type="int" value="1"/>'
                  '</properties><polygon points="0,0 40,0 40,30"/></object>\n </objectgroup>\n <objectgroup id="2"')
        problems = "\n".join(self.check(GOOD.replace('</objectgroup>\n <objectgroup id="2"', second, 1)))
        self.assertIn("object 10: the walls of motion group 1 start at different positions", problems)

    def test_exit_code(self):
        good = os.path.join(self.dir.name, "normal")
        self.check(GOOD)
        self.assertEqual(check_stages.main(["--root", self.dir.name, good]), 0)
        self.check(GOOD.replace('type="Fire"', 'type="Flame"'))
        self.assertEqual(check_stages.main(["--root", self.dir.name, good]), 1)


if __name__ == "__main__":
    unittest.main()
