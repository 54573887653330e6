#!/usr/bin/env python3
"""CPU time pelto spends on a still screen in a real window: starts it (under an X display; run
it through tests/display/with-xvfb.sh), waits for the screen, then reads utime + stime from
/proc/PID/stat over a number of seconds and prints CPU-seconds per second, one line a screen:

  idle: title 0.012 CPU-s/s over 10 s
  idle: stage-select-badge 1.0 CPU-s/s over 10 s
  idle: stage-select 0.015 CPU-s/s over 10 s

Usage: idle_cpu.py PELTO [SECONDS]. The stage select is reached with a click on スタート in a
data folder past the tutorial (made first by a headless run of stage 3). While a free video is on
offer its 無料 badge rocks without end, so the screen is not still ("stage-select-badge"); the
still one is measured after the video is watched and its heart popup closed (the button then
counts its cool-down in minutes)."""
import os
import subprocess
import sys
import tempfile
import time

START_BUTTON = (480, 590)  # design units, y up
VIDEO_BUTTON = (589, 253)
VIDEO_CLOSE = (480, 402)
HEART_POPUP_OK = (480, 655)


def cpu_seconds(pid):
    fields = open('/proc/%d/stat' % pid).read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def wait_for_line(path, text, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if os.path.exists(path) and text in open(path, errors='replace').read():
            return True
        time.sleep(0.1)
    return False


def xdo(*args):
    return subprocess.run(['xdotool', *map(str, args)], capture_output=True, text=True).stdout


def click(pid, x, y):
    window = xdo('search', '--sync', '--pid', pid).split()[0]
    size = xdo('getwindowgeometry', window).split('Geometry:')[1].split()[0]
    w, h = map(int, size.split('x'))
    s = min(w / 960, h / 1704)
    xdo('mousemove', '--window', window, int((w - 960 * s) / 2 + x * s), int((h - 1704 * s) / 2 + (1704 - y) * s))
    xdo('click', 1)


def measure(pid, seconds):
    before, start = cpu_seconds(pid), time.time()
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / (time.time() - start)


def main():
    pelto = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    data = tempfile.mkdtemp(prefix='pelto-idle-')
    env = dict(os.environ, SDL_AUDIODRIVER='dummy')
    subprocess.run([pelto, '--headless', '--data-dir', data, '--stage', '3', '--autoplay'], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    log = data + '.log'
    with open(log, 'w') as out:
        game = subprocess.Popen([pelto, '--data-dir', data, '--profile'], env=env, stdout=out, stderr=subprocess.STDOUT)
    try:
        if not wait_for_line(log, 'title shown', 60):
            sys.exit('idle: the title never showed (%s)' % log)
        time.sleep(3)  # the title's entrance
        print('idle: title %.3f CPU-s/s over %.0f s' % (measure(game.pid, seconds), seconds), flush=True)
        click(game.pid, *START_BUTTON)
        time.sleep(4)  # the stage select's entrance and its cells' pictures
        print('idle: stage-select-badge %.3f CPU-s/s over %.0f s' % (measure(game.pid, seconds), seconds), flush=True)
        for button, pause in ((VIDEO_BUTTON, 7), (VIDEO_CLOSE, 2), (HEART_POPUP_OK, 3)):
            click(game.pid, *button)
            time.sleep(pause)
        print('idle: stage-select %.3f CPU-s/s over %.0f s' % (measure(game.pid, seconds), seconds), flush=True)
    finally:
        game.terminate()
        game.wait(timeout=30)
    # What each screen drew and kept (the frames of the whole run).
    for line in open(log, errors='replace'):
        if line.startswith('profile: '):
            print(line.strip())


if __name__ == '__main__':
    main()
