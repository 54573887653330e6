#!/usr/bin/env python3
"""Plays pelto in a real window with the mouse only: synthetic clicks and drags through xdotool,
in design coordinates (960 x 1704, y up), converted to the window's show-all scale.
Run it under xvfb (see tests/window/README.md):

  xvfb-run -a -s "-screen 0 1280x1800x24" tests/window/play.py build/pelto DATA_DIR OUT.png FRAMES SCRIPT

SCRIPT lines: 'wait SECONDS', 'click X Y', 'drag X1 Y1 X2 Y2', 'shot ANGLE PULL' (a drag away
from the bow, as the stages' stored solutions give it), 'helpers MAX' (at most MAX page helpers
run under the game now). '#' starts a comment. The program ends by itself after FRAMES frames and
leaves its last frame in OUT.png; its log goes to DATA_DIR/window.log. The run fails when a check
fails, or when a page process of the game is still running after it ended."""
import os
import math
import subprocess
import sys
import time

BOW = (480, 852)


def processes():
    """(pid, parent pid, name) of every process."""
    found = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            stat = open(f'/proc/{entry}/stat').read()
        except OSError:
            continue
        name = stat[stat.index('(') + 1:stat.rindex(')')]
        found.append((int(entry), int(stat[stat.rindex(')') + 2:].split()[1]), name))
    return found


def descendants(root):
    tree = processes()
    family, grew = {root}, True
    while grew:
        grew = False
        for pid, parent, _ in tree:
            if parent in family and pid not in family:
                family.add(pid)
                grew = True
    return {pid: name for pid, _, name in tree if pid in family and pid != root}


def main():
    pelto, data, shot, frames, script = sys.argv[1:6]
    log = open(data.rstrip('/') + '.window.log', 'w')
    game = subprocess.Popen([pelto, '--data-dir', data, '--frames', frames, '--screenshot', shot],
                            stdout=log, stderr=subprocess.STDOUT)

    def xdo(*args):
        return subprocess.run(['xdotool', *map(str, args)], capture_output=True, text=True).stdout

    time.sleep(1.5)
    window = xdo('search', '--sync', '--pid', game.pid).split()[0]

    def to_window(x, y):
        size = xdo('getwindowgeometry', window).split('Geometry:')[1].split()[0]
        w, h = map(int, size.split('x'))
        s = min(w / 960, h / 1704)
        return int((w - 960 * s) / 2 + x * s), int((h - 1704 * s) / 2 + (1704 - y) * s)

    def move(x, y):
        xdo('mousemove', '--window', window, *to_window(x, y))

    def drag(x1, y1, x2, y2, steps=12):
        move(x1, y1)
        xdo('mousedown', 1)
        for i in range(1, steps + 1):
            time.sleep(0.03)
            move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps)
        time.sleep(0.1)
        xdo('mouseup', 1)

    failures = []
    seen = {}
    for line in open(script, encoding='utf-8'):
        words = line.split('#')[0].split()
        if not words:
            continue
        command, args = words[0], [float(w) for w in words[1:]]
        print(time.strftime('%H:%M:%S'), line.strip(), flush=True)
        if command == 'wait':
            time.sleep(args[0])
        elif command == 'click':
            move(*args)
            xdo('click', 1)
        elif command == 'drag':
            drag(*args)
        elif command == 'shot':
            angle = math.radians(args[0])
            drag(*BOW, BOW[0] - args[1] * math.cos(angle), BOW[1] - args[1] * math.sin(angle))
        elif command == 'helpers':
            family = descendants(game.pid)
            seen.update(family)
            helpers = [pid for pid, name in family.items() if name == 'pelto-webview']
            print(f'  page helpers: {len(helpers)}', flush=True)
            if len(helpers) > args[0]:
                failures.append(f'{len(helpers)} page helpers run, at most {int(args[0])} wanted')
    code = game.wait()
    time.sleep(2)
    alive = {pid for pid, _, _ in processes()}
    left = [f'{name} ({pid})' for pid, name in seen.items() if pid in alive]
    if left:
        failures.append('still running after the game: ' + ', '.join(left))
    for failure in failures:
        print('FAIL:', failure, flush=True)
    return code if not failures else 1


if __name__ == '__main__':
    sys.exit(main())
