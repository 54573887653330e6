#!/usr/bin/env python3
"""Checks that each stored solution still clears its stage when an angle moves by a degree.

    python3 tools/stages/margin_check.py                    # every stage under assets/stages
    python3 tools/stages/margin_check.py normal/42 event/12
    python3 tools/stages/margin_check.py --window normal/42 # each shot's clearing range of angles
    python3 tools/stages/margin_check.py --map my.tmx --stage 42 --shots "33:380,0:380"

A finger is not a protractor: a shot that clears only within a fraction of a degree is luck. For
each shot of the solution the script plays the whole solution again with that one angle moved by
-MARGIN and +MARGIN (the pull and the other shots kept), and with every angle moved together both
ways, each in a fresh data folder with `pelto --headless --play-tmx MAP --stage N [--event]
--shots ...`. A stage holds when every one of those runs ends "result: cleared". It prints one line
per stage ("normal/42: holds ±1°" or "normal/42: fails: shot 2 at 44:380, all -1°") and exits with
1 when any stage fails. --window scans each shot alone from -3° to +3° in tenths and prints the
ranges that clear; --fit moves each angle of a failing solution to the middle of its widest
clearing range (one shot after the other) and stores the result when it holds; with --search
PULL…, a one-shot solution that cannot be moved is looked for anew at every whole degree.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STAGE_FILE = re.compile(r"^0*(\d+)\.tmx$")


def all_stages():
    found = []
    for kind in ("normal", "event"):
        folder = os.path.join(ROOT, "assets", "stages", kind)
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            match = STAGE_FILE.match(name)
            if match:
                found.append((kind, int(match.group(1)), os.path.join(folder, name)))
    return sorted(found, key=lambda s: (s[0] != "normal", s[1]))


def parse_shots(text):
    shots = []
    for piece in text.strip().split(","):
        angle, pull = piece.split(":")
        shots.append((float(angle), float(pull)))
    return shots


def fmt(shots):
    return ",".join(f"{a:g}:{p:g}" for a, p in shots)


def clears(pelto, stage, shots, timeout=120):
    """True when the run with these shots ends with "result: cleared"."""
    kind, number, path = stage
    with tempfile.TemporaryDirectory(prefix="pelto-margin-") as data:
        command = [pelto, "--headless", "--data-dir", data, "--play-tmx", path,
                   "--stage", str(number), "--shots", fmt(shots)]
        if kind == "event":
            command.append("--event")
        try:
            run = subprocess.run(command, capture_output=True, text=True, timeout=timeout, cwd=ROOT)
        except subprocess.TimeoutExpired:
            return False
    return "result: cleared" in run.stdout


def variants(shots, margin):
    """(label, shots) of every moved solution: each angle alone both ways, then all together."""
    out = [("as stored", list(shots))]
    for i, (angle, pull) in enumerate(shots):
        for sign in (-1, 1):
            moved = list(shots)
            moved[i] = (angle + sign * margin, pull)
            out.append((f"shot {i + 1} at {angle + sign * margin:g}:{pull:g}", moved))
    if len(shots) > 1:
        for sign in (-1, 1):
            out.append((f"all {sign * margin:+g}°", [(a + sign * margin, p) for a, p in shots]))
    return out


def check(pelto, stage, shots, margin, pool):
    tried = variants(shots, margin)
    results = list(pool.map(lambda v: clears(pelto, stage, v[1]), tried))
    return [label for (label, _), ok in zip(tried, results) if not ok]


def ranges(values):
    """Runs of consecutive clearing offsets as "a..b" texts."""
    out, start, last = [], None, None
    for value, ok in values:
        if ok and start is None:
            start = value
        if ok:
            last = value
        if not ok and start is not None:
            out.append(f"{start:+.1f}..{last:+.1f}")
            start = None
    if start is not None:
        out.append(f"{start:+.1f}..{last:+.1f}")
    return out


def window(pelto, stage, shots, pool):
    lines = []
    offsets = [step / 10 for step in range(-30, 31)]
    for i, (angle, pull) in enumerate(shots):
        def moved(offset, i=i, angle=angle, pull=pull):
            trial = list(shots)
            trial[i] = (angle + offset, pull)
            return clears(pelto, stage, trial)
        results = list(pool.map(moved, offsets))
        lines.append(f"  shot {i + 1} {angle:g}:{pull:g} clears at {', '.join(ranges(zip(offsets, results))) or 'none'}")
    return lines


def widest_run(values):
    """(first, last) offsets of the longest run of clearing offsets, or None."""
    best, start = None, None
    for index, (value, ok) in enumerate(values):
        if ok and start is None:
            start = value
        end_of_run = ok and (index + 1 == len(values) or not values[index + 1][1])
        if end_of_run:
            if best is None or value - start > best[1] - best[0]:
                best = (start, value)
            start = None
    return best


def fit(pelto, stage, shots, margin, pool):
    """Moves each shot in turn to the middle of its widest clearing range; None when a range is
    narrower than twice the margin."""
    shots = list(shots)
    offsets = [step / 10 for step in range(-30, 31)]
    for i, (angle, pull) in enumerate(shots):
        def moved(offset, i=i, angle=angle, pull=pull):
            trial = list(shots)
            trial[i] = (angle + offset, pull)
            return clears(pelto, stage, trial)
        run = widest_run(list(zip(offsets, pool.map(moved, offsets))))
        if run is None or run[1] - run[0] < 2 * margin:
            return None
        shots[i] = (round(angle + (run[0] + run[1]) / 2, 1), pull)
    return shots


def search(pelto, stage, pulls, margin, pool):
    """A single shot whose whole degree either side clears: every whole angle at each pull,
    the middle of the longest run of clearing angles. None when no run is wide enough."""
    best = None
    for pull in pulls:
        angles = list(range(360))
        results = list(pool.map(lambda a, pull=pull: clears(pelto, stage, [(a, pull)]), angles))
        for start in angles:
            length = 0
            while length < 360 and results[(start + length) % 360]:
                length += 1
            if length >= 3 and (best is None or length > best[0]):
                best = (length, (start + (length - 1) / 2) % 360, pull)
    if best is None or best[0] - 1 < 2 * margin:
        return None
    return [(round(best[1], 1), best[2])]


def chosen_stages(args):
    if args.map:
        return [("event" if args.event else "normal", args.stage, os.path.abspath(args.map))]
    found = all_stages()
    if args.stages:
        wanted = set(args.stages)
        found = [s for s in found if f"{s[0]}/{s[1]}" in wanted]
    return found


def stored_shots(args, stage):
    if args.shots:
        return parse_shots(args.shots)
    path = stage[2][:-len(".tmx")] + ".solution"
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as handle:
        return parse_shots(handle.read())


search_pulls = []


def store_fitted(pelto, stage, shots, margin, pool):
    """Writes the fitted solution when it holds; returns what still fails (empty: stored)."""
    name = f"{stage[0]}/{stage[1]}"
    fitted = fit(pelto, stage, shots, margin, pool)
    if fitted is None and len(shots) == 1 and search_pulls:
        fitted = search(pelto, stage, search_pulls, margin, pool)
    bad = check(pelto, stage, fitted, margin, pool) if fitted else ["no clearing range wide enough"]
    if bad:
        print(f"{name}: no fit: {', '.join(bad)}", flush=True)
        return bad
    with open(stage[2][:-len(".tmx")] + ".solution", "w", encoding="utf-8") as handle:
        handle.write(fmt(fitted) + "\n")
    print(f"{name}: stored {fmt(fitted)}, holds ±{margin:g}°", flush=True)
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("stages", nargs="*", metavar="KIND/ID", help="normal/42 event/12 (default: all)")
    parser.add_argument("--pelto", default=os.path.join(ROOT, "build", "pelto"))
    parser.add_argument("--jobs", type=int, default=3, help="runs at a time (1-4)")
    parser.add_argument("--margin", type=float, default=1.0, help="degrees each angle moves")
    parser.add_argument("--window", action="store_true", help="print each shot's clearing angles")
    parser.add_argument("--fit", action="store_true",
                        help="for a stage that fails, move its angles to the middle of their clearing ranges and, when that holds, store it")
    parser.add_argument("--search", nargs="+", type=float, metavar="PULL",
                        help="with --fit: a one-shot solution that cannot be moved is searched anew at these pulls")
    parser.add_argument("--map", help="a map file instead of the stored stages")
    parser.add_argument("--stage", type=int, default=99, help="with --map: its stage number")
    parser.add_argument("--event", action="store_true", help="with --map: an event stage")
    parser.add_argument("--shots", help="shots instead of the stored solution")
    args = parser.parse_args()
    pelto = os.path.abspath(args.pelto)
    if not os.access(pelto, os.X_OK):
        print(f"{pelto}: build the game first (make build), or name it with --pelto", file=sys.stderr)
        return 2
    search_pulls.extend(args.search or [])
    stages = chosen_stages(args)
    if not stages:
        print("no such stage", file=sys.stderr)
        return 2
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, max(1, args.jobs))) as pool:
        for stage in stages:
            name = f"{stage[0]}/{stage[1]}"
            shots = stored_shots(args, stage)
            if not shots:
                print(f"{name}: no solution")
                failed += 1
                continue
            bad = check(pelto, stage, shots, args.margin, pool)
            print(f"{name}: {'fails: ' + ', '.join(bad) if bad else f'holds ±{args.margin:g}°'} ({fmt(shots)})", flush=True)
            if bad and args.fit and not args.map:
                bad = store_fitted(pelto, stage, shots, args.margin, pool)
            failed += 1 if bad else 0
            if args.window:
                print("\n".join(window(pelto, stage, shots, pool)), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
