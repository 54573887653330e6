#!/usr/bin/env python3
"""Surveys every stage found under assets/stages and rewrites the table of docs/stages.md.

    python3 tools/stages/difficulty_table.py              # survey all, rewrite the table
    python3 tools/stages/difficulty_table.py --print      # survey all, print the table only
    python3 tools/stages/difficulty_table.py --jobs 2 --pelto build/pelto
    python3 tools/stages/difficulty_table.py --print --only normal/3 event/2
    python3 tools/stages/difficulty_table.py --only event/12   # measure one again, keep the other rows

Each stage runs `pelto --headless --play-tmx MAP --stage N [--event] --survey` in a fresh data
folder, at most three at a time (--jobs), each bounded by --timeout seconds. A stage with two or
more girls always surveys 0 %, so it gets a second figure: each girl alone (the other girls taken
off a copy of the map) is surveyed, and the mean of those shares ranks how hard the targets are to
reach ("alone %"; "-" for a stage with one girl). The table sits between
the line "<!-- difficulty table -->" and the next blank line of docs/stages.md; a stage whose survey
fails (no "survey:" line, a timeout) is named on stderr, shown as "?" and the run exits with 1,
the table still written with what was measured.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MARK = "<!-- difficulty table -->"
SURVEY = re.compile(r"^survey: (\d+) of (\d+) single shots clear \(([\d.]+)%\)", re.M)
STAGE_FILE = re.compile(r"^0*(\d+)\.tmx$")


def stages(root):
    """(kind, id, path) of every map, normal ones first, each kind by id."""
    found = []
    for kind in ("normal", "event"):
        folder = os.path.join(root, "assets", "stages", kind)
        if not os.path.isdir(folder):
            continue
        for name in os.listdir(folder):
            match = STAGE_FILE.match(name)
            if match:
                found.append((kind, int(match.group(1)), os.path.join(folder, name)))
    return sorted(found, key=lambda s: (s[0] != "normal", s[1]))


def survey(pelto, stage, timeout):
    """(clears, percent) of one stage, or None when the run gave no survey line."""
    kind, number, path = stage
    with tempfile.TemporaryDirectory(prefix="pelto-survey-") as data:
        command = [pelto, "--headless", "--data-dir", data, "--play-tmx", path, "--stage", str(number), "--survey"]
        if kind == "event":
            command.append("--event")
        try:
            run = subprocess.run(command, capture_output=True, text=True, timeout=timeout, cwd=ROOT)
        except subprocess.TimeoutExpired:
            return None
    match = SURVEY.search(run.stdout)
    return (int(match.group(1)), float(match.group(3))) if match else None


def girl_objects(root):
    """(layer, object) of every Girl of the map's object layer."""
    return [(layer, obj) for layer in root.iter("objectgroup") if layer.get("name") == "aObjectLayer"
            for obj in layer.findall("object") if obj.get("type") == "Girl"]


def alone_maps(path, folder):
    """A copy of the map for each girl with the other girls removed; [] for fewer than two girls."""
    count = len(girl_objects(ElementTree.parse(path).getroot()))
    maps = []
    for keep in range(count if count > 1 else 0):
        tree = ElementTree.parse(path)
        for index, (layer, obj) in enumerate(girl_objects(tree.getroot())):
            if index != keep:
                layer.remove(obj)
        maps.append(os.path.join(folder, f"alone-{keep}.tmx"))
        tree.write(maps[-1], encoding="UTF-8", xml_declaration=True)
    return maps


def alone_share(pelto, stage, timeout):
    """The mean survey percent of each girl alone: "-" for one girl, None when a survey failed."""
    kind, number, path = stage
    with tempfile.TemporaryDirectory(prefix="pelto-alone-") as folder:
        maps = alone_maps(path, folder)
        shares = [survey(pelto, (kind, number, copy), timeout) for copy in maps]
    if not maps:
        return "-"
    if any(share is None for share in shares):
        return None
    return sum(share[1] for share in shares) / len(shares)


def measure(pelto, stage, timeout):
    """(clears, percent, alone) of one stage, or None when a survey gave no result."""
    single = survey(pelto, stage, timeout)
    alone = alone_share(pelto, stage, timeout) if single else None
    return None if single is None or alone is None else (single[0], single[1], alone)


def label(stage):
    return f"event {stage[1]}" if stage[0] == "event" else str(stage[1])


def table(results):
    """Two stages a row: | stage | clears | % | alone % | stage | clears | % | alone % |."""
    cells = []
    for stage, result in results:
        clears, percent, alone = ("?", "?", "?") if result is None else (
            str(result[0]), f"{result[1]:.1f}", result[2] if isinstance(result[2], str) else f"{result[2]:.1f}")
        cells.append(f"{label(stage)} | {clears} | {percent} | {alone}")
    half = (len(cells) + 1) // 2
    lines = ["| stage | clears | % | alone % | stage | clears | % | alone % |", "|---|---|---|---|---|---|---|---|"]
    for i in range(half):
        right = cells[i + half] if i + half < len(cells) else " |  |  | "
        lines.append(f"| {cells[i]} | {right} |")
    return "\n".join(lines)


def measured_rows(doc_path):
    """The rows the table of the page holds now: [((kind, id, None), (clears, percent, alone)), …]."""
    rows = []
    with open(doc_path, encoding="utf-8") as handle:
        lines = handle.read().split("\n")
    if MARK not in lines:
        return rows
    for line in lines[lines.index(MARK) + 3:]:
        if not line.strip():
            break
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        for name, clears, percent, alone in zip(cells[0::4], cells[1::4], cells[2::4], cells[3::4]):
            match = re.fullmatch(r"(event )?(\d+)", name)
            if match and clears.isdigit() and (alone == "-" or re.fullmatch(r"[\d.]+", alone)):
                kind = "event" if match.group(1) else "normal"
                rows.append(((kind, int(match.group(2)), None),
                             (int(clears), float(percent), alone if alone == "-" else float(alone))))
    return rows


def rewrite(doc_path, text):
    with open(doc_path, encoding="utf-8") as handle:
        lines = handle.read().split("\n")
    if MARK not in lines:
        raise SystemExit(f"{doc_path}: no line {MARK!r} to put the table after")
    start = lines.index(MARK) + 1
    end = start
    while end < len(lines) and lines[end].strip():
        end += 1
    lines[start:end] = text.split("\n")
    with open(doc_path, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pelto", default=os.path.join(ROOT, "build", "pelto"))
    parser.add_argument("--jobs", type=int, default=3, help="surveys at a time (1-3)")
    parser.add_argument("--timeout", type=float, default=600, help="seconds for one survey")
    parser.add_argument("--print", action="store_true", help="print the table, leave docs/stages.md alone")
    parser.add_argument("--doc", default=os.path.join(ROOT, "docs", "stages.md"))
    parser.add_argument("--only", nargs="+", metavar="KIND/ID", help="survey these stages only (normal/3 event/2)")
    args = parser.parse_args()
    if not os.access(args.pelto, os.X_OK):
        print(f"{args.pelto}: build the game first (make build), or name it with --pelto", file=sys.stderr)
        return 2
    found = stages(ROOT)
    if args.only:
        wanted = set(args.only)
        found = [stage for stage in found if f"{stage[0]}/{stage[1]}" in wanted]
    if not found:
        print("no stages under assets/stages", file=sys.stderr)
        return 2
    jobs = min(3, max(1, args.jobs))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        measured = list(pool.map(lambda stage: measure(os.path.abspath(args.pelto), stage, args.timeout), found))
    results = list(zip(found, measured))
    if args.only and not args.print:
        # A few stages measured again: the other rows of the page stay.
        fresh = {(stage[0], stage[1]) for stage in found}
        kept = [row for row in measured_rows(args.doc) if (row[0][0], row[0][1]) not in fresh]
        results = sorted(kept + results, key=lambda row: (row[0][0] != "normal", row[0][1]))
    failed = [label(stage) for stage, result in results if result is None]
    for name in failed:
        print(f"stage {name}: the survey gave no result", file=sys.stderr)
    text = table(results)
    if args.print:
        print(text)
    else:
        rewrite(args.doc, text)
        print(f"{args.doc}: {len(results)} stages", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
