#!/usr/bin/env python3
"""Rebuilds every picture under res/images from assets/art.

1. The generators write their SVG sources to assets/art/svg/ (hand-drawn SVGs
   live in assets/art/hand/ and become res/images/<name>.png as they are).
2. rsvg-convert renders each SVG at its output size.
3. Backgrounds go to JPEG through cjpeg; sheet frames are packed into
   sheets with their plists.
4. Stale files are removed, the picture table in docs/art.md is refreshed
   and the contact sheet docs/contact-sheet.png is drawn.
"""
import argparse
import concurrent.futures as cf
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import contact  # noqa: E402
import docs  # noqa: E402
import pack  # noqa: E402
import png  # noqa: E402
from items import ITEMS, Item  # noqa: E402
from svg import ROOT  # noqa: E402

import gen_backgrounds  # noqa: E402,F401
import gen_backgrounds_05_06  # noqa: E402,F401
import gen_backgrounds_07_08  # noqa: E402,F401
import gen_backgrounds_09_10  # noqa: E402,F401
import gen_ui  # noqa: E402,F401
import gen_gimmicks  # noqa: E402,F401
import gen_figures  # noqa: E402,F401
import gen_gacha  # noqa: E402,F401
import gen_wall  # noqa: E402,F401

SVG_DIR = os.path.join(ROOT, "assets", "art", "svg")
HAND_DIR = os.path.join(ROOT, "assets", "art", "hand")
RES = os.path.join(ROOT, "res")
JPEG_QUALITY = "86"


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as fh:
            if fh.read() == text:
                return
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text)


def hand_items():
    """Hand-drawn sources: assets/art/hand/NAME.svg → res/images/NAME.png at their own size."""
    out = []
    if not os.path.isdir(HAND_DIR):
        return out
    for name in sorted(os.listdir(HAND_DIR)):
        if not name.endswith(".svg"):
            continue
        stem = name[:-4]
        it = Item(stem, "images/%s.png" % stem, 0, 0, 1.0, "hand-drawn", "hand", "png", None, None, None, None)
        it.src = os.path.join(HAND_DIR, name)
        out.append(it)
    return out


def generate_sources(items):
    keep = set()
    for it in items:
        it.src = os.path.join(SVG_DIR, it.group, it.key + ".svg")
        keep.add(it.src)
        write_if_changed(it.src, it.svg())
    for dirpath, _, files in os.walk(SVG_DIR):
        for fn in files:
            p = os.path.join(dirpath, fn)
            if p not in keep:
                os.remove(p)


def render(it, tmp):
    dst = os.path.join(tmp, it.key + ".png")
    cmd = ["rsvg-convert", "--format=png", "-o", dst, it.src]
    if it.w:
        cmd[1:1] = ["-w", str(it.px[0]), "-h", str(it.px[1])]
    subprocess.run(cmd, check=True)
    return dst


def to_jpeg(src_png, dst):
    ppm = src_png[:-4] + ".ppm"
    png.write_ppm(ppm, png.read(src_png))
    with open(dst, "wb") as out:
        subprocess.run(["cjpeg", "-quality", JPEG_QUALITY, "-optimize", "-sample", "2x2", ppm], stdout=out, check=True)


def place(out, rendered):
    dst = os.path.join(RES, out)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if out.endswith(".jpg"):
        to_jpeg(rendered, dst)
    else:
        shutil.copyfile(rendered, dst)
    return dst


def build_sheets(items, rendered, produced):
    sheets = {}
    for it in items:
        if it.sheet:
            sheets.setdefault(it.sheet, []).append((it.frame, png.read(rendered[it.key])))
    for sheet, frames in sorted(sheets.items()):
        plist = os.path.join(RES, sheet)
        os.makedirs(os.path.dirname(plist), exist_ok=True)
        tex = plist[:-6] + ".png"
        w, h = pack.pack_sheet(frames, tex, plist)
        produced.update([plist, tex])
        print("sheet %s: %d frames, %dx%d" % (sheet, len(frames), w, h))


def remove_stale(produced):
    images = os.path.join(RES, "images")
    for dirpath, _, files in os.walk(images, topdown=False):
        for fn in files:
            p = os.path.join(dirpath, fn)
            if p not in produced:
                os.remove(p)
                print("removed stale %s" % os.path.relpath(p, ROOT))
        if dirpath != images and not os.listdir(dirpath):
            os.rmdir(dirpath)


def check_tools():
    missing = [t for t in ("rsvg-convert", "cjpeg") if not shutil.which(t)]
    if missing:
        sys.exit("build_art: missing %s; install deps/content-packages.txt (scripts/setup.sh deps/content-packages.txt)" % ", ".join(missing))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", help="render only items whose key contains this text (no sheets, docs or sheet)")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    check_tools()
    items = list(ITEMS)
    generate_sources(items)
    items += hand_items()
    if args.only:
        items = [it for it in items if args.only in it.key]
    with tempfile.TemporaryDirectory(prefix="pelto-art-") as tmp:
        with cf.ThreadPoolExecutor(args.jobs) as ex:
            futs = {it.key: ex.submit(render, it, tmp) for it in items}
            rendered = {k: fu.result() for k, fu in futs.items()}
        produced = set()
        outs = [it for it in items if it.out]
        # Processes: decoding a background for JPEG is pure-Python work.
        with cf.ProcessPoolExecutor(args.jobs) as ex:
            produced.update(ex.map(place, [it.out for it in outs], [rendered[it.key] for it in outs]))
        if args.only:
            print("rendered %d pictures" % len(items))
            return
        build_sheets(items, rendered, produced)
    remove_stale(produced)
    docs.update_table(items)
    contact.draw(os.path.join(ROOT, "docs", "contact-sheet.png"))
    print("built %d pictures into res/images" % len(items))


if __name__ == "__main__":
    main()
