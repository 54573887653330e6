#!/usr/bin/env python3
"""Measures pelto and writes the figures of docs/performance.md from this one run: the machine,
the date, and beside each figure the command that made it and the goal it answers.

  scripts/perf_report.py BUILD_DIR DOC        (make perf-report)

Runs, one after the other: the tour with --profile headless and in a window under Xvfb (draw and
update per screen), the headless tour as it runs (its time), stage 19 headless with --profile (update), the idle CPU of
a still title and stage select in a window under Xvfb (scripts/idle_cpu.py), a whole window
session's peak memory, and the frame benchmarks. Only the part of DOC between the two
"perf-report" marks is replaced."""
import datetime
import json
import os
import platform
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
XVFB = os.path.join(ROOT, 'tests/display/with-xvfb.sh')
BEGIN, END = '<!-- perf-report: begin -->', '<!-- perf-report: end -->'
PROFILE = re.compile(r'^profile: (?:(\S+) )?frames (\d+), skipped (\d+), update median (\d+) µs p99 (\d+) µs, '
                     r'draw median (\d+) µs p99 (\d+) µs$')
ENV = dict(os.environ, SDL_AUDIODRIVER='dummy')


def run(args, timeout=900, env=None):
    start = time.time()
    done = subprocess.run(args, capture_output=True, text=True, errors='replace', timeout=timeout, env=env or ENV)
    return done.stdout + done.stderr, time.time() - start


def profiles(text):
    """Per scene (the worst of its visits) and the whole run."""
    scenes, total = {}, None
    for line in text.splitlines():
        m = PROFILE.match(line.strip())
        if not m:
            continue
        name, numbers = m.group(1), [int(g) for g in m.groups()[1:]]
        if name is None:
            total = numbers
        elif name not in scenes or numbers[5] > scenes[name][5]:
            scenes[name] = numbers
    return scenes, total


def machine():
    cpu = 'unknown CPU'
    for line in open('/proc/cpuinfo'):
        if line.startswith('model name'):
            cpu = line.split(':', 1)[1].strip()
            break
    load = os.getloadavg()[0]
    return '%s, %d cores, %s, load %.1f at the start' % (cpu, os.cpu_count(), platform.platform(), load)


# Screens the draw goal does not name (shown with their figures all the same).
OUTSIDE_DRAW_GOAL = {'LoadingScene'}

def ms(us):
    return '%.1f ms' % (us / 1000.0)


class Report:
    def __init__(self, build):
        self.pelto = os.path.join(build, 'pelto')
        self.build = build
        self.lines = []

    def out(self, text=''):
        self.lines.append(text)
        print(text, flush=True)

    def tour_profile(self, window=False):
        cmd = [self.pelto, '--data-dir', tempfile.mkdtemp(), '--tour', tempfile.mkdtemp(), '--profile']
        if window:
            text, _ = run([XVFB] + cmd, env=dict(ENV, SDL_VIDEODRIVER='x11'))
            title, shown = 'in a window without a GPU (Xvfb)', '`tests/display/with-xvfb.sh pelto --tour DIR --profile`'
        else:
            text, _ = run(cmd[:1] + ['--headless'] + cmd[1:])
            title, shown = 'headless', '`pelto --headless --tour DIR --profile`'
        scenes, total = profiles(text)
        renderer = re.findall(r'^renderer: .*$', text, re.M)
        self.out('### Draw and update per screen, %s' % title)
        self.out()
        self.out('Command: %s (every frame that changes drawn; the worst visit of each screen%s). '
                 'Goal: draw p99 ≤ 8 ms on the title, the stage select, the stages in play (`GameScene` as a '
                 'stage starts, `StageDriver` while it is played, its clear and failed screens included), the '
                 'character select and the gacha. The loading screen is not among them: its worst visit draws '
                 'two frames, so its p99 is its first frame, the game\'s first, which copies every picture it '
                 'shows for the renderer.' % (shown, '; ' + '; '.join(renderer) if renderer else ''))
        self.out()
        if not scenes:
            return self.out('No profile lines (the run failed).\n')
        self.out('| Screen | Frames | Skipped | Update median / p99 | Draw median / p99 | Draw p99 ≤ 8 ms |')
        self.out('|---|---|---|---|---|---|')
        for name, n in scenes.items():
            met = '—' if name in OUTSIDE_DRAW_GOAL else 'yes' if n[5] <= 8000 else 'no'
            self.out('| %s | %d | %d | %d µs / %d µs | %s / %s | %s |' % (
                name, n[0], n[1], n[2], n[3], ms(n[4]), ms(n[5]), met))
        if total:
            self.out('| whole tour | %d | %d | %d µs / %d µs | %s / %s | |' % (
                total[0], total[1], total[2], total[3], ms(total[4]), ms(total[5])))
        self.out()

    def tour_time(self):
        cmd = [self.pelto, '--headless', '--data-dir', tempfile.mkdtemp(), '--tour', tempfile.mkdtemp()]
        text, seconds = run(cmd)
        pictures = text.count('\ntour: ') + text.startswith('tour: ')
        self.out('| The tour draws only what it pictures: `pelto --headless --tour DIR` ≤ 15 s | %.1f s for %d pictures '
                 '(of it the video, the silent server and the web page wait in real time) | %s |' % (
                     seconds, pictures, 'yes' if seconds <= 15 else 'no'))

    def stage19(self):
        cmd = [self.pelto, '--headless', '--data-dir', tempfile.mkdtemp(), '--stage', '19', '--autoplay', '--profile']
        text, _ = run(cmd)
        scenes, total = profiles(text)
        if not total:
            return self.out('| Update p99 ≤ 0.5 ms, stage 19 in play | no profile line | no |')
        # The whole run counts the loading's two frames (the master import) too: its p99 is the
        # third slowest frame, the winning hit's or a first shot's. The stage's own line beside it.
        play = scenes.get('StageDriver')
        in_play = '; the stage alone (`StageDriver`): p99 %d µs' % play[3] if play else ''
        self.out('| Update p99 ≤ 0.5 ms, stage 19 in play, the winning hit included: `pelto --headless --stage 19 '
                 '--autoplay --profile` | whole run: median %d µs, p99 %d µs%s | %s |' % (
                     total[2], total[3], in_play, 'yes' if total[3] <= 500 else 'no'))

    def idle(self):
        text, _ = run([XVFB, sys.executable, os.path.join(ROOT, 'scripts/idle_cpu.py'), self.pelto, '10'],
                      env=dict(ENV, SDL_VIDEODRIVER='x11'))
        for name, label in (('title', 'a still title'), ('stage-select', 'a still stage select'),
                            ('stage-select-badge', 'the stage select with its 無料 badge rocking (not still)')):
            m = re.search(r'^idle: %s ([\d.]+) CPU-s/s' % re.escape(name), text, re.M)
            value = float(m.group(1)) if m else None
            goal = name != 'stage-select-badge'
            self.out('| Idle in a window (Xvfb, `/proc/PID/stat`), %s%s: `tests/display/with-xvfb.sh '
                     'scripts/idle_cpu.py build/pelto 10` | %s | %s |' % (
                         label, ' ≤ 0.05 CPU-s/s' if goal else '', '%.3f CPU-s/s' % value if m else 'not measured',
                         ('yes' if value is not None and value <= 0.05 else 'no') if goal else '—'))

    def session_memory(self):
        cmd = [XVFB, '/usr/bin/time', '-f', 'peak %M KB', self.pelto, '--session', '--data-dir', tempfile.mkdtemp()]
        text, seconds = run(cmd, env=dict(ENV, SDL_VIDEODRIVER='x11'))
        m = re.search(r'peak (\d+) KB', text)
        renderer = re.findall(r'^renderer: .*$', text, re.M)
        peak = int(m.group(1)) / 1024 if m else None
        self.out('| A whole window session peaks ≤ 120 MB: `tests/display/with-xvfb.sh /usr/bin/time -v build/pelto '
                 '--session --data-dir DIR` | %s in %.0f s (%s) | %s |' % (
                     '%.0f MB' % peak if peak else 'not measured', seconds, '; '.join(renderer) or 'no renderer line',
                     'yes' if peak and peak <= 120 else 'no'))

    def benchmarks(self):
        self.out('### Benchmarks')
        self.out()
        self.out('| Benchmark | Real time | Command |')
        self.out('|---|---|---|')
        for name, filt in (('bench_frames', 'BM_Stage19FrameArrowsFlying'), ('bench_render', '.'),
                           ('bench_software_blit', '.')):
            path = os.path.join(self.build, name)
            if not os.path.exists(path):
                continue
            text, _ = run([path, '--benchmark_filter=' + filt, '--benchmark_format=json'])
            try:
                data = json.loads(text[text.index('{\n  "context"'):])
            except ValueError:
                self.out('| %s | unreadable output | `build/%s` |' % (name, name))
                continue
            for b in data.get('benchmarks', []):
                if b.get('run_type') == 'aggregate' and b.get('aggregate_name') != 'median':
                    continue
                extra = ', '.join('%s %.0f' % (k, v) for k, v in b.items()
                                  if k.endswith('_us') and isinstance(v, (int, float)))
                self.out('| %s | %.2f %s%s | `build/%s --benchmark_filter=%s` |' % (
                    b['name'], b['real_time'], b.get('time_unit', ''), (' (' + extra + ')') if extra else '', name, filt))
        self.out()

    def write(self):
        self.out('Written by `make perf-report` (scripts/perf_report.py) on %s. Machine: %s.' % (
            datetime.datetime.now().strftime('%Y-%m-%d %H:%M'), machine()))
        self.out('Other builds and tests share the machine, so the p99 figures are pessimistic.')
        self.out()
        self.out('### Goals')
        self.out()
        self.out('| Goal and command | Figure | Met |')
        self.out('|---|---|---|')
        self.idle()
        self.session_memory()
        self.tour_time()
        self.stage19()
        self.out()
        self.tour_profile()
        self.tour_profile(window=True)
        self.benchmarks()


def main():
    build, doc = sys.argv[1], sys.argv[2]
    report = Report(build)
    report.write()
    text = open(doc, encoding='utf-8').read() if os.path.exists(doc) else ''
    block = BEGIN + '\n' + '\n'.join(report.lines) + '\n' + END
    if BEGIN in text and END in text:
        text = text[:text.index(BEGIN)] + block + text[text.index(END) + len(END):]
    else:
        text = text.rstrip() + '\n\n' + block + '\n'
    open(doc, 'w', encoding='utf-8').write(text)


if __name__ == '__main__':
    main()
