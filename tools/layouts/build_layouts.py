#!/usr/bin/env python3
"""Builds the layout files res/**/*.csb from their sources in assets/layouts/.

A source is a layout document (docs/layout-format.md) with two authoring extras:
  "use": "kit/name"   merges the preset assets/layouts/kit/name.json under the node's own keys
                      (the node wins; presets may "use" other presets);
  keys starting with "#" are comments and are dropped.
Output is written only when it changes, so the build is byte-stable.
  build_layouts.py            build every layout
  build_layouts.py --check    exit 1 if any output in res/ is missing or stale
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SRC = ROOT / "assets" / "layouts"
KIT = SRC / "kit"
KINDS = {"node", "sprite", "image", "button", "text", "textfield", "panel", "list", "page", "particle", "layout"}


class LayoutError(Exception):
    pass


def load_json(path):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except (OSError, json.JSONDecodeError) as e:
        raise LayoutError(f"{path.relative_to(ROOT)}: {e}")


def preset(name, seen):
    if name in seen:
        raise LayoutError(f"preset {name} uses itself")
    path = SRC / (name + ".json")
    if not path.is_file():
        raise LayoutError(f"unknown preset {name}")
    return expand(load_json(path), seen | {name}, f"preset {name}")


def expand(node, seen, where):
    if not isinstance(node, dict):
        raise LayoutError(f"{where}: a node must be an object")
    out = {}
    if "use" in node:
        out.update(preset(node["use"], seen))
    for key, value in node.items():
        if key == "use" or key.startswith("#"):
            continue
        if key == "children":
            value = [expand(c, seen, f"{where}/{i}") for i, c in enumerate(value)]
        out[key] = value
    kind = out.get("kind", "node")
    if kind not in KINDS:
        raise LayoutError(f"{where}: unknown kind {kind!r}")
    if kind == "layout" and "file" not in out:
        raise LayoutError(f"{where}: a nested layout needs \"file\"")
    return out


def build(source):
    doc = load_json(source)
    rel = source.relative_to(SRC)
    if "root" not in doc:
        raise LayoutError(f"{rel}: no root")
    out = {"layout": 1, "root": expand(doc["root"], frozenset(), str(rel))}
    if "timeline" in doc:
        out["timeline"] = {k: v for k, v in doc["timeline"].items() if not k.startswith("#")}
    target = ROOT / "res" / rel.with_suffix(".csb")
    return target, json.dumps(out, ensure_ascii=False, indent=1) + "\n"


def main(argv):
    check = "--check" in argv
    stale, errors = [], []
    for source in sorted(SRC.rglob("*.json")):
        if KIT in source.parents:
            continue
        try:
            target, text = build(source)
        except LayoutError as e:
            errors.append(str(e))
            continue
        old = target.read_text(encoding="utf-8") if target.is_file() else None
        if old == text:
            continue
        if check:
            stale.append(str(target.relative_to(ROOT)))
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text, encoding="utf-8")
            print(f"wrote {target.relative_to(ROOT)}")
    for e in errors:
        print(f"error: {e}", file=sys.stderr)
    for s in stale:
        print(f"stale: {s}", file=sys.stderr)
    return 1 if errors or stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
