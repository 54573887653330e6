#!/usr/bin/env python3
"""Packs the master data of assets/master (and the stages of assets/stages) into the bundled
asset folder res/assets/<env>/resource/: "version-master.json" and the scrambled
"game-master.json.encrypted".

Usage: pack_master.py [--root DIR] [--key BYTE] [--check] [--bump] [--dump FILE]
Nothing is written while any source has an error; the same sources always give the same bytes.
"""
import argparse
import os
import re
import sys

# Keep the source tree free of compiled caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import document  # noqa: E402
import sources  # noqa: E402
import validate  # noqa: E402
from schema import TABLES, VERSION_TABLE  # noqa: E402

ENVIRONMENTS = ("prd", "dev")
VERSION_FILE = "version-master.json"
MASTER_FILE = "game-master.json.encrypted"


def parse_key(text, where):
    """One byte, decimal or 0xNN, as the game's settings accept it."""
    text = text.strip()
    try:
        value = int(text, 16) if text.lower().startswith("0x") else int(text, 10)
    except ValueError:
        value = -1
    if not 0 <= value <= 255:
        raise sources.PackError(where, f"scramble key {text!r} is not one byte (0–255 or 0x00–0xFF)")
    return value


def settings_key(root):
    """scramble_key of res/settings.conf, the same default the game uses."""
    path = os.path.join(root, "res", "settings.conf")
    try:
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                match = re.match(r"\s*scramble_key\s*=\s*(\S+)", line.split("#", 1)[0])
                if match:
                    return parse_key(match.group(1), "res/settings.conf")
    except OSError:
        pass
    raise sources.PackError("res/settings.conf", "no scramble_key (give --key)")


def resolve_key(args, root):
    if args.key is not None:
        return parse_key(args.key, "--key")
    if os.environ.get("PELTO_SCRAMBLE_KEY"):
        return parse_key(os.environ["PELTO_SCRAMBLE_KEY"], "PELTO_SCRAMBLE_KEY")
    return settings_key(root)


def bump_version(root):
    """Raises versionNumber in assets/master/version_master.tsv by one, keeping the file's other lines."""
    path = os.path.join(root, "assets", "master", "version_master.tsv")
    rows = sources.read_tsv(VERSION_TABLE, path, "assets/master/version_master.tsv")
    if len(rows) != 1:
        raise sources.PackError("assets/master/version_master.tsv", "needs exactly one row to bump")
    old = rows[0]
    with open(path, encoding="utf-8") as handle:
        lines = handle.read().split("\n")
    target = f'{old["id"]}\t{old["versionNumber"]}'
    index = next((i for i, line in enumerate(lines) if line.rstrip("\r") == target), None)
    if index is None:
        raise sources.PackError(old.where, "cannot find the version row to bump")
    lines[index] = f'{old["id"]}\t{old["versionNumber"] + 1}'
    with open(path, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines))
    return old["versionNumber"] + 1


def build_documents(tables, key):
    version = document.build({VERSION_TABLE: tables[VERSION_TABLE]}).encode("utf-8")
    master = document.build(tables).encode("utf-8")
    return version, document.scramble(master, key)


def write_if_changed(path, data):
    """Writes through a temporary file so a reader never sees half a document."""
    if os.path.isfile(path):
        with open(path, "rb") as handle:
            if handle.read() == data:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as handle:
        handle.write(data)
    os.replace(temporary, path)
    return True


def stale_version_warning(out, master, tables):
    """Installed games only download when the number rises: changed content needs a bump."""
    old_master = os.path.join(out, "prd", "resource", MASTER_FILE)
    old_version = os.path.join(out, "prd", "resource", VERSION_FILE)
    if not (os.path.isfile(old_master) and os.path.isfile(old_version)):
        return None
    with open(old_master, "rb") as handle:
        changed = handle.read() != master
    with open(old_version, "rb") as handle:
        same = handle.read() == document.build({VERSION_TABLE: tables[VERSION_TABLE]}).encode("utf-8")
    if changed and same:
        return "warning: master content changed but versionNumber did not: installed games will not download it (use --bump)"
    return None


def dump(path, key):
    with open(path, "rb") as handle:
        data = handle.read()
    if path.endswith(".encrypted"):
        data = document.scramble(data, key)
    sys.stdout.write(data.decode("utf-8"))


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Pack pelto's master data into res/assets.")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(here)),
                        help="repository root (default: the one holding this tool)")
    parser.add_argument("--key", help="scrambling key, one byte (default: res/settings.conf)")
    parser.add_argument("--out", help="asset folder to write (default: ROOT/res/assets)")
    parser.add_argument("--check", action="store_true", help="validate only, write nothing")
    parser.add_argument("--bump", action="store_true", help="raise versionNumber by one, then pack")
    parser.add_argument("--dump", metavar="FILE", help="print a packed document in clear text")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    out = os.path.abspath(args.out or os.path.join(root, "res", "assets"))
    try:
        key = resolve_key(args, root)
        if args.dump:
            dump(args.dump, key)
            return 0
        return pack(root, out, key, args)
    except sources.PackError as error:
        print(f"error: {error}", file=sys.stderr)
        print("nothing written", file=sys.stderr)
        return 1


def pack(root, out, key, args):
    tables = sources.read_all(root)
    errors = validate.validate(tables, root)
    if errors:
        for message in errors:
            print(f"error: {message}", file=sys.stderr)
        print(f"{len(errors)} error(s); nothing written", file=sys.stderr)
        return 1
    for message in validate.layout_warnings(tables, root):
        print(f"note: {message}", file=sys.stderr)
    if args.check:
        print("master data is valid")
        return 0
    if args.bump:
        bump_version(root)
        tables[VERSION_TABLE] = sources.read_tsv(
            VERSION_TABLE, os.path.join(root, "assets", "master", "version_master.tsv"),
            "assets/master/version_master.tsv")
    version, master = build_documents(tables, key)
    warning = stale_version_warning(out, master, tables)
    if warning:
        print(warning, file=sys.stderr)
    for env in ENVIRONMENTS:
        folder = os.path.join(out, env, "resource")
        write_if_changed(os.path.join(folder, VERSION_FILE), version)
        write_if_changed(os.path.join(folder, MASTER_FILE), master)
    counts = ", ".join(f"{name} {len(tables[name])}" for name in sorted(TABLES))
    print(f"packed version {tables[VERSION_TABLE][0]['versionNumber']} into {out}: {counts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
