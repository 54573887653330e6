"""Reads the readable master sources into rows: one TSV per table, stage files, banner pictures.

Every problem becomes a PackError naming the file, the line and the column, so a designer can go
straight to the cell.
"""
import base64
import json
import os
import re
import xml.etree.ElementTree as ElementTree

from schema import STAGE_TABLES, TABLES, MAY_BE_EMPTY

_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", "r": "\r"}
_INT = re.compile(r"-?[0-9]+")
_REAL = re.compile(r"-?[0-9]+(\.[0-9]+)?")
_PNG_MAGIC = b"\x89PNG\r\n\x1a\n"


class PackError(Exception):
    """One problem in a source, with where it is."""

    def __init__(self, where, message):
        super().__init__(f"{where}: {message}")


class Row(dict):
    """A record with the place it came from, for messages."""

    def __init__(self, values, where):
        super().__init__(values)
        self.where = where


def unescape(text, where):
    """Cells spell newline, tab and backslash as \\n, \\t and \\\\ so a row stays one line."""
    out, i = [], 0
    while i < len(text):
        ch = text[i]
        if ch != "\\":
            out.append(ch)
            i += 1
            continue
        if i + 1 >= len(text) or text[i + 1] not in _ESCAPES:
            raise PackError(where, f"unknown escape in {text!r} (use \\n, \\t or \\\\)")
        out.append(_ESCAPES[text[i + 1]])
        i += 2
    return "".join(out)


def convert(table, column, kind, text, where):
    """A cell's text -> the value the document carries (int, float or str)."""
    where = f'{where}: column "{column}"'
    if kind == "TEXT":
        value = unescape(text, where)
        if value == "" and (table, column) not in MAY_BE_EMPTY:
            raise PackError(where, "must not be empty")
        return value
    if text == "":
        raise PackError(where, "must not be empty")
    if kind in ("PK", "INT"):
        if not _INT.fullmatch(text):
            raise PackError(where, f"{text!r} is not an integer")
        return int(text)
    if not _REAL.fullmatch(text):
        raise PackError(where, f"{text!r} is not a number")
    number = float(text)
    return int(number) if number.is_integer() else number


def read_tsv(table, path, label):
    """One table file: a header row with the column names, then one record per line.

    Lines starting with '#' and blank lines are skipped.
    """
    columns = TABLES[table]
    with open(path, encoding="utf-8", newline="") as handle:
        lines = handle.read().split("\n")
    numbered = [(n, line.rstrip("\r")) for n, line in enumerate(lines, 1)]
    numbered = [(n, line) for n, line in numbered if line.strip() and not line.startswith("#")]
    if not numbered:
        raise PackError(label, "no header row")
    header_line, header = numbered[0][0], numbered[0][1].split("\t")
    expected = [name for name, _ in columns]
    if header != expected:
        raise PackError(f"{label}:{header_line}",
                        f"header must be exactly {' | '.join(expected)} (got {' | '.join(header)})")
    rows = []
    for number, line in numbered[1:]:
        where = f"{label}:{number}"
        cells = line.split("\t")
        if len(cells) != len(columns):
            raise PackError(where, f"{len(cells)} cells, the header has {len(columns)}")
        values = {name: convert(table, name, kind, cell, where)
                  for (name, kind), cell in zip(columns, cells)}
        rows.append(Row(values, where))
    return rows


def check_tmx(path, label):
    """A stage layout must at least be a well-formed Tiled map."""
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        raise PackError(label, f"not well-formed XML: {error}") from None
    if root.tag != "map":
        raise PackError(label, f"root element is <{root.tag}>, a Tiled map has <map>")


def read_stage_folder(folder, label, event):
    """assets/stages/<normal|event>/<id>.tmx with its row file <id>.json.

    Returns (stage rows, layout rows). A layout without a row file, or the reverse, is an error.
    """
    if not os.path.isdir(folder):
        return [], []
    names = sorted(os.listdir(folder))
    stems = {}
    for name in names:
        stem, ext = os.path.splitext(name)
        if ext in (".tmx", ".json"):
            if not stem.isdigit() or int(stem) < 1:
                raise PackError(f"{label}/{name}", "stage files are named by the stage id (1.tmx or 001.tmx)")
            stems.setdefault(int(stem), {})[ext] = name
    stage_rows, layout_rows = [], []
    for stage_id in sorted(stems):
        files = stems[stage_id]
        for ext in (".tmx", ".json"):
            if ext not in files:
                other = next(iter(files.values()))
                raise PackError(f"{label}/{other}", f"stage {stage_id} has no {ext} file beside it")
        stage_rows.append(_stage_row(folder, files[".json"], label, stage_id, event))
        tmx_label = f"{label}/{files['.tmx']}"
        check_tmx(os.path.join(folder, files[".tmx"]), tmx_label)
        with open(os.path.join(folder, files[".tmx"]), encoding="utf-8") as handle:
            layout_rows.append(Row({"id": stage_id, "tmx": handle.read()}, tmx_label))
    return stage_rows, layout_rows


def _stage_row(folder, name, label, stage_id, event):
    """The row file holds the stage row's other columns; "areaId" defaults to the stage's area."""
    where = f"{label}/{name}"
    try:
        with open(os.path.join(folder, name), encoding="utf-8") as handle:
            data = json.load(handle)
    except (OSError, ValueError) as error:
        raise PackError(where, f"unreadable row file: {error}") from None
    if not isinstance(data, dict):
        raise PackError(where, "the row file must hold one JSON object")
    table = "stage_event" if event else "stage"
    if data.get("id", stage_id) != stage_id:
        raise PackError(f'{where}: column "id"', f"{data['id']!r} differs from the file name's id {stage_id}")
    values = {"id": stage_id}
    if "areaId" not in data and not event:
        data = dict(data, areaId=(stage_id - 1) // 8 + 1)
    for column, kind in TABLES[table][1:]:
        value = data.get(column)
        if not isinstance(value, int) or isinstance(value, bool):
            raise PackError(f'{where}: column "{column}"', f"needs an integer, got {value!r}")
        values[column] = value
    unknown = sorted(set(data) - {name for name, _ in TABLES[table]})
    if unknown:
        raise PackError(where, f"unknown member(s) {', '.join(unknown)}")
    return Row(values, where)


def read_picture(root, relative, where):
    """A banner picture named by path from the repository root -> its Base64 text."""
    path = os.path.join(root, relative)
    try:
        with open(path, "rb") as handle:
            data = handle.read()
    except OSError:
        raise PackError(where, f"picture {relative} not found") from None
    if not data.startswith(_PNG_MAGIC):
        raise PackError(where, f"{relative} is not a PNG file")
    return base64.b64encode(data).decode("ascii")


def read_all(root):
    """Every table's rows, keyed by table name."""
    master = os.path.join(root, "assets", "master")
    tables = {}
    for table in TABLES:
        if table in STAGE_TABLES:
            continue
        label = f"assets/master/{table}.tsv"
        path = os.path.join(master, f"{table}.tsv")
        if not os.path.isfile(path):
            raise PackError(label, "missing (every table needs its file, even with no rows)")
        tables[table] = read_tsv(table, path, label)
    stages = os.path.join(root, "assets", "stages")
    tables["stage"], tables["tiled"] = read_stage_folder(
        os.path.join(stages, "normal"), "assets/stages/normal", False)
    tables["stage_event"], tables["tiled_event"] = read_stage_folder(
        os.path.join(stages, "event"), "assets/stages/event", True)
    for row in tables["banner_image"]:
        row["image"] = read_picture(root, row["image"], f'{row.where}: column "image"')
    return tables
