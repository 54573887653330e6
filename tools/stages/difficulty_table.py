#!/usr/bin/env python3
"""Surveys every stage found under assets/stages and rewrites the table of docs/stages.md.

    python3 tools/stages/difficulty_table.py              # survey all, rewrite the table
    python3 tools/stages/difficulty_table.py --print      # survey all, print the table only
    python3 tools/stages/difficulty_table.py --jobs 2 --pelto build/pelto
    python3 tools/stages/difficulty_table.py --print --only normal/3 event/2
    python3 tools/stages/difficulty_table.py --only event/12   # measure one again, keep the other rows

Each stage runs `pelto --headless --play-tmx MAP --stage N [--event] --survey` in a fresh data
folder, at most three at a time (--jobs), each bounded by --timeout seconds. The table sits between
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


def label(stage):
    return f"event {stage[1]}" if stage[0] == "event" else str(stage[1])


def table(results):
    """Two stages a row: | stage | clears | % | stage | clears | % |."""
    cells = []
    for stage, result in results:
        clears, percent = ("?", "?") if result is None else (str(result[0]), f"{result[1]:.1f}")
        cells.append(f"{label(stage)} | {clears} | {percent}")
    half = (len(cells) + 1) // 2
    lines = ["| stage | clears | % | stage | clears | % |", "|---|---|---|---|---|---|"]
    for i in range(half):
        right = cells[i + half] if i + half < len(cells) else " |  | "
        lines.append(f"| {cells[i]} | {right} |")
    return "\n".join(lines)


def measured_rows(doc_path):
    """The rows the table of the page holds now: [((kind, id, None), (clears, percent)), …]."""
    rows = []
    with open(doc_path, encoding="utf-8") as handle:
        lines = handle.read().split("\n")
    if MARK not in lines:
        return rows
    for line in lines[lines.index(MARK) + 3:]:
        if not line.strip():
            break
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        for name, clears, percent in zip(cells[0::3], cells[1::3], cells[2::3]):
            match = re.fullmatch(r"(event )?(\d+)", name)
            if match and clears.isdigit():
                kind = "event" if match.group(1) else "normal"
                rows.append(((kind, int(match.group(2)), None), (int(clears), float(percent))))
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
        measured = list(pool.map(lambda stage: survey(os.path.abspath(args.pelto), stage, args.timeout), found))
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
