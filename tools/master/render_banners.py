#!/usr/bin/env python3
"""Renders the title banners assets/master/banners/*.svg to PNGs beside them (912 x 156).

The SVGs place pictures of res/images by bare file name; they are copied next to a temporary
copy of the SVG because rsvg-convert only loads files from the SVG's own folder.
Content tool (rsvg-convert from librsvg2-bin, the MotoyaLMaru face): the PNGs are committed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BANNERS = os.path.join(ROOT, "assets", "master", "banners")
IMAGES = os.path.join(ROOT, "res", "images")


def render(svg_path):
    with open(svg_path, encoding="utf-8") as handle:
        names = sorted(set(re.findall(r'xlink:href="([^"/]+\.png)"', handle.read())))
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(svg_path, work)
        for name in names:
            shutil.copy(os.path.join(IMAGES, name), work)
        source = os.path.join(work, os.path.basename(svg_path))
        target = os.path.splitext(svg_path)[0] + ".png"
        subprocess.run(["rsvg-convert", "-w", "912", "-h", "156", "-o", target, source], check=True)
    print(f"rendered {os.path.relpath(target, ROOT)}")


def main():
    if shutil.which("rsvg-convert") is None:
        print("rsvg-convert is missing: install librsvg2-bin (deps/content-packages.txt)", file=sys.stderr)
        return 1
    for name in sorted(os.listdir(BANNERS)):
        if name.endswith(".svg"):
            render(os.path.join(BANNERS, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
