#!/usr/bin/env python3
"""Checks that every dot of an aim line lies near the traced flight of the same shot.

    aim_within.py AIM_OUTPUT TRACE_OUTPUT LIMIT

AIM_OUTPUT holds the "aim: x,y x,y ..." line of `pelto --aim`, TRACE_OUTPUT the "trace: F x,y"
lines of `pelto --shots ... --trace`. Prints the farthest dot and exits 1 when it is farther than
LIMIT design units from the polyline of the traced centres (or when either output is empty).
"""
import math
import sys


def points_of(text, prefix):
    for line in text.splitlines():
        if line.startswith(prefix):
            yield line[len(prefix):].split()


def distance_to_segment(p, a, b):
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / length))
    return math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy)


def main():
    aim_text, trace_text = (open(path).read() for path in sys.argv[1:3])
    limit = float(sys.argv[3])
    dots = [tuple(map(float, p.split(","))) for fields in points_of(aim_text, "aim:") for p in fields]
    trace = [tuple(map(float, fields[1].split(","))) for fields in points_of(trace_text, "trace: ")]
    if not dots or len(trace) < 2:
        print("no dots (%d) or no trace (%d points)" % (len(dots), len(trace)))
        return 1
    worst, at = 0.0, None
    for dot in dots:
        d = min(distance_to_segment(dot, trace[i], trace[i + 1]) for i in range(len(trace) - 1))
        if d > worst:
            worst, at = d, dot
    print("%d dots, %d traced frames, farthest dot %.1f from the flight%s" %
          (len(dots), len(trace), worst, " at %.1f,%.1f" % at if at else ""))
    return 0 if worst <= limit else 1


if __name__ == "__main__":
    sys.exit(main())
