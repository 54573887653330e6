"""Sprite-sheet packer: trims frames, packs them on shelves, writes a
format-2 cocos2d plist and the sheet PNG.

Frames are never rotated (simpler for every reader); 2 px of empty padding
around each frame keeps linear filtering from bleeding neighbours in.
"""
import os

import png

PAD = 2


def _trim(img):
    box = img.alpha_bbox() or (0, 0, 1, 1)
    return box, img.crop(*box)


def _pack(sizes, width):
    """Shelf packing, tallest first. Returns positions and the used height."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    pos = [None] * len(sizes)
    x = y = shelf_h = 0
    for i in order:
        w, h = sizes[i][0] + 2 * PAD, sizes[i][1] + 2 * PAD
        if x + w > width:
            x, y, shelf_h = 0, y + shelf_h, 0
        pos[i] = (x + PAD, y + PAD)
        x += w
        shelf_h = max(shelf_h, h)
    return pos, y + shelf_h


def _pow2(n):
    p = 64
    while p < n:
        p *= 2
    return p


def pack_sheet(frames, png_out, plist_out):
    """frames: list of (frame name, Image). Writes the sheet and its plist."""
    frames = sorted(frames, key=lambda fr: fr[0])
    trimmed = [(name, img.w, img.h) + _trim(img) for name, img in frames]
    sizes = [(t[4].w, t[4].h) for t in trimmed]
    area = sum((w + 2 * PAD) * (h + 2 * PAD) for w, h in sizes)
    width = _pow2(max(max(w for w, _ in sizes) + 2 * PAD, int(area ** 0.5)))
    pos, used_h = _pack(sizes, width)
    height = _pow2(used_h)
    sheet = png.Image(width, height)
    entries = []
    for (name, sw, sh, box, img), (x, y) in zip(trimmed, pos):
        sheet.blit(img, x, y)
        bx, by, bw, bh = box
        # Offset: centre of the trimmed rect from the source centre, y up.
        off_x = bx + bw / 2.0 - sw / 2.0
        off_y = sh / 2.0 - (by + bh / 2.0)
        entries.append((name, x, y, bw, bh, off_x, off_y, bx, by, sw, sh))
    png.write(png_out, sheet)
    with open(plist_out, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(_plist(entries, os.path.basename(png_out), width, height))
    return width, height


def _num(v):
    return ("%d" % v) if float(v).is_integer() else ("%.1f" % v)


def _plist(entries, tex, w, h):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for name, x, y, bw, bh, ox, oy, bx, by, sw, sh in entries:
        out += ['        <key>%s</key>' % name, '        <dict>',
                '            <key>frame</key>', '            <string>{{%d,%d},{%d,%d}}</string>' % (x, y, bw, bh),
                '            <key>offset</key>', '            <string>{%s,%s}</string>' % (_num(ox), _num(oy)),
                '            <key>rotated</key>', '            <false/>',
                '            <key>sourceColorRect</key>', '            <string>{{%d,%d},{%d,%d}}</string>' % (bx, by, bw, bh),
                '            <key>sourceSize</key>', '            <string>{%d,%d}</string>' % (sw, sh),
                '        </dict>']
    out += ['    </dict>', '    <key>metadata</key>', '    <dict>',
            '        <key>format</key>', '        <integer>2</integer>',
            '        <key>pixelFormat</key>', '        <string>RGBA8888</string>',
            '        <key>premultiplyAlpha</key>', '        <false/>',
            '        <key>realTextureFileName</key>', '        <string>%s</string>' % tex,
            '        <key>size</key>', '        <string>{%d,%d}</string>' % (w, h),
            '        <key>smartupdate</key>', '        <string></string>',
            '        <key>textureFileName</key>', '        <string>%s</string>' % tex,
            '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(out)
