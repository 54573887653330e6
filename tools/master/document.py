"""The "gameMaster" JSON shape and its byte scrambling.

Each table is an array: element 0 names the columns ("num" and "key_0" …), element 1 gives their
type texts in the same shape, and every further element is one record, values under "key_%d" in
column order. Texts stay texts and numbers numbers, so a text such as "01" is never read back as
a number.
"""
import json

from schema import DOC_TYPES, TABLES


def _text(value):
    return json.dumps(value, ensure_ascii=False)


def _object(values):
    """{"key_0":…,"key_1":…} with a fixed member order, so the bytes never move."""
    return "{" + ",".join(f'"key_{i}":{_text(v)}' for i, v in enumerate(values)) + "}"


def table_array(table, rows):
    columns = TABLES[table]
    names = "{" + f'"num":{len(columns)},' + _object([n for n, _ in columns])[1:]
    types = "{" + f'"num":{len(columns)},' + _object([DOC_TYPES[k] for _, k in columns])[1:]
    records = [_object([row[n] for n, _ in columns]) for row in sorted(rows, key=lambda r: r["id"])]
    return "[" + ",\n".join([names, types] + records) + "]"


def build(tables):
    """The document text for the given tables, one table after another in name order."""
    members = [f'{_text(name)}:{table_array(name, tables[name])}' for name in sorted(tables)]
    return '{"gameMaster":{\n' + ",\n".join(members) + "\n}}\n"


def scramble(data, key):
    """Every byte combined with the one-byte key by exclusive-or; the same call undoes it."""
    return data.translate(bytes(i ^ key for i in range(256)))
