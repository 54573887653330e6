"""Keeps the picture table of docs/art.md in step with the registry."""
import os

from svg import ROOT

BEGIN = "<!-- picture table: written by tools/build_art.sh -->"
END = "<!-- end of picture table -->"


def _anchor(it):
    return "(%s, %s)" % it.anchor if it.anchor else "(0.5, 0.5)"


def table(items):
    rows = ["| picture | pixels | shown at | anchor | used for |", "|---|---|---|---|---|"]
    sheets = {}
    for it in items:
        if it.sheet:
            sheets.setdefault(it.sheet, []).append(it)
            continue
        w, h = it.px
        scale = "%g" % (1.0 / it.scale)
        rows.append("| res/%s | %d × %d | %s | %s | %s |" % (it.out, w, h, scale, _anchor(it), it.used))
    for sheet, frames in sorted(sheets.items()):
        rows += ["", "Sheet **res/%s** (texture res/%s.png):" % (sheet, sheet[:-6]), "",
                 "| frame | pixels | shown at | anchor | used for |", "|---|---|---|---|---|"]
        for it in sorted(frames, key=lambda i: i.frame):
            w, h = it.px
            scale = "%g" % (1.0 / it.scale)
            rows.append("| %s | %d × %d | %s | %s | %s |" % (it.frame, w, h, scale, _anchor(it), it.used))
    return "\n".join(rows)


def update_table(items):
    path = os.path.join(ROOT, "docs", "art.md")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as fh:
        doc = fh.read()
    block = BEGIN + "\n" + table([i for i in items if i.group != "hand"]) + "\n" + END
    if BEGIN in doc and END in doc:
        head, rest = doc.split(BEGIN, 1)
        doc = head + block + rest.split(END, 1)[1]
    else:
        doc = doc.rstrip("\n") + "\n\n" + block + "\n"
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(doc)
