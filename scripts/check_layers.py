#!/usr/bin/env python3
"""Checks that the game's folders include only downwards (docs/layers.md).

Inside Classes/ a layer includes itself and the layers before it in LAYERS, the host layer
(host/) from `native` up, and the engine everywhere. Outside engine/ every engine header is
written "engine/...". Prints one line per include that breaks a rule; exits 1 if any does.
"""
import os
import re
import sys

LAYERS = ["data", "native", "state", "ui", "gameplay", "screens", "lifecycle", "designer"]
# Folders outside engine/ whose includes must name engine headers as "engine/...".
OUTSIDE = ["Classes", "app", "host", "helper", "tests", "bench", "tools"]
SOURCE = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def sources(root, folder):
    for top, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if name.endswith(SOURCE):
                yield os.path.join(top, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def layer_of(root, path):
    parts = os.path.relpath(path, os.path.join(root, "Classes")).split(os.sep)
    return parts[0] if parts[0] in LAYERS else None


def check_layer_include(root, path, inc):
    """The problem with one include of a file in Classes/, or None."""
    own = layer_of(root, path)
    if own is None:
        return "lies outside the layer folders " + ", ".join(LAYERS)
    if inc.startswith("engine/") or inc.startswith("../"):
        return "reaches out of its folder with ../" if inc.startswith("../") else None
    if os.path.exists(os.path.join(os.path.dirname(path), inc)) and "/" not in inc:
        return None
    first = inc.split("/")[0]
    if first in LAYERS and os.path.exists(os.path.join(root, "Classes", inc)):
        allowed = LAYERS[: LAYERS.index(own) + 1]
        if first in allowed:
            return None
        return f"{own} may include only engine, host, {', '.join(allowed)} (not {first})"
    host_name = inc[len("host/"):] if first == "host" else inc
    if os.path.exists(os.path.join(root, "host", host_name)):
        return None if LAYERS.index(own) >= LAYERS.index("native") else f"{own} lies below the host bridges (native)"
    return "names no file of the game, the host or the engine"


def check_engine_prefix(root, path, inc):
    if inc.startswith(("engine/", "../", "./")):
        return None
    if os.path.exists(os.path.join(os.path.dirname(path), inc)):
        return None
    if os.path.exists(os.path.join(root, "engine", inc)):
        return f'an engine header is written "engine/{inc}" outside engine/'
    return None


def problems(root):
    for folder in OUTSIDE:
        for path in sources(root, folder):
            for number, inc in includes(path):
                rel = os.path.relpath(path, root)
                problem = check_engine_prefix(root, path, inc)
                if problem is None and folder == "Classes":
                    problem = check_layer_include(root, path, inc)
                if problem:
                    yield f"{rel}:{number}: includes {inc}: {problem}"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(problems(os.path.abspath(root)))
    for line in found:
        print(line)
    if found:
        print(f"layers: {len(found)} include(s) break the layer order")
        return 1
    print("layers: every include runs down the order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
