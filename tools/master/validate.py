"""Cross-table checks: ids, references and the rules the game's readers count on.

Each check returns a list of messages; the packer writes nothing while any is left. Warnings
(missing layouts still to be made) are reported but do not stop the pack.
"""
import os
import time

from schema import FORMAT_COLUMNS, FORMAT_WORDS, PARAMETER_KEYS, WORD_KEYS

DATE_FORMAT = "%Y-%m-%d %H:%M:%S"
REWARD_KINDS = ("heart", "chara")


def _by_id(rows):
    return {row["id"]: row for row in rows}


def check_ids(tables):
    errors = []
    for table, rows in tables.items():
        seen = {}
        for row in rows:
            if row["id"] < 1:
                errors.append(f'{row.where}: column "id": ids start at 1 (got {row["id"]})')
            elif row["id"] in seen:
                errors.append(f'{row.where}: column "id": {row["id"]} already used at {seen[row["id"]]}')
            else:
                seen[row["id"]] = row.where
    return errors


def _ref(row, column, targets, target_table, allow_zero=False):
    value = row[column]
    if allow_zero and value == 0:
        return []
    if value in targets:
        return []
    return [f'{row.where}: column "{column}": no {target_table} row with id {value}']


def check_keys(tables):
    """parameter and word: unique keys, every key the game reads present."""
    errors = []
    for table, required in (("parameter", PARAMETER_KEYS), ("word", WORD_KEYS)):
        seen = {}
        for row in tables[table]:
            if row["key"] in seen:
                errors.append(f'{row.where}: column "key": "{row["key"]}" already defined at {seen[row["key"]]}')
            seen.setdefault(row["key"], row.where)
        missing = [key for key in required if key not in seen]
        if missing:
            errors.append(f"assets/master/{table}.tsv: missing key(s) {', '.join(missing)}")
    for row in tables["word"]:
        if row["key"] in FORMAT_WORDS and "%" in row["value"]:
            errors.append(f'{row.where}: column "value": "%" is not allowed in {row["key"]} (it is part of a share format)')
    for table, column in FORMAT_COLUMNS:
        for row in tables[table]:
            if "%" in row[column]:
                errors.append(f'{row.where}: column "{column}": "%" is not allowed (it is part of a share format)')
    return errors + _check_cost_label(tables)


def _check_cost_label(tables):
    """The gacha's cost label is a word; it must show the cost the game charges."""
    cost = next((r for r in tables["parameter"] if r["key"] == "gachaCost"), None)
    label = next((r for r in tables["word"] if r["key"] == "gachaCostString"), None)
    if cost is None or label is None or str(int(cost["value"])) in label["value"]:
        return []
    return [f'{label.where}: column "value": "{label["value"]}" does not show gachaCost {int(cost["value"])}']


def check_characters(tables):
    """Ids run from 1 without gaps (the list stops at the first gap); each evolution line
    counts unlockNum 1, 2, … in id order with rising copy counts."""
    errors = []
    characters = _by_id(tables["character"])
    ids = sorted(characters)
    if ids != list(range(1, len(ids) + 1)):
        errors.append("assets/master/character.tsv: ids must run 1, 2, 3 … without gaps")
    lines = {}
    for row in (characters[i] for i in ids):
        if row["materialId"] < 1:
            if row["materialCount"] != 0:
                errors.append(f'{row.where}: column "materialCount": a gacha character needs 0')
            continue
        base = characters.get(row["materialId"])
        if base is None or base["materialId"] >= 1 or base["id"] == row["id"]:
            errors.append(f'{row.where}: column "materialId": {row["materialId"]} is not a base character')
            continue
        lines.setdefault(row["materialId"], []).append(row)
    for evolutions in lines.values():
        last = 0
        for step, row in enumerate(evolutions, 1):
            if row["unlockNum"] != step:
                errors.append(f'{row.where}: column "unlockNum": evolution {step} of character {row["materialId"]} needs {step}')
            if row["materialCount"] <= last:
                errors.append(f'{row.where}: column "materialCount": must be above {last}, the previous step')
            last = row["materialCount"]
    return errors


def check_gacha(tables):
    errors = []
    characters = _by_id(tables["character"])
    total = 0
    for row in tables["gacha"]:
        errors += _ref(row, "characterId", characters, "character")
        target = characters.get(row["characterId"])
        if target is not None and target["materialId"] >= 1:
            errors.append(f'{row.where}: column "characterId": character {target["id"]} comes from evolution, not the gacha')
        if row["probability"] < 0:
            errors.append(f'{row.where}: column "probability": must not be negative')
        total += max(row["probability"], 0)
    if total == 0:
        errors.append("assets/master/gacha.tsv: the gacha pool is empty (no positive probability)")
    return errors


def _date(row, column):
    try:
        return time.mktime(time.strptime(row[column], DATE_FORMAT)), []
    except ValueError:
        return 0, [f'{row.where}: column "{column}": "{row[column]}" is not {DATE_FORMAT}']


def check_rankings(tables):
    errors = []
    rankings, girls = _by_id(tables["ranking"]), _by_id(tables["girl"])
    if 1 not in rankings:
        errors.append("assets/master/ranking.tsv: the event reads ranking 1, which is missing")
    terms = []
    for row in tables["ranking"]:
        dates, problems = {}, []
        for column in ("start", "end", "afterRankingStart", "afterRankingEnd"):
            dates[column], bad = _date(row, column)
            problems += bad
        if not problems and dates["start"] > dates["end"]:
            problems.append(f'{row.where}: column "end": the event ends before it starts')
        if not problems and dates["afterRankingStart"] > dates["afterRankingEnd"]:
            problems.append(f'{row.where}: column "afterRankingEnd": the after-term ends before it starts')
        errors += problems
        if not problems:
            terms.append((dates["start"], dates["end"], row))
        errors += _ref(row, "targetId", girls, "girl")
        girl = girls.get(row["targetId"])
        # The event scores girls by csbId but shows and shares them by id: both must agree.
        if girl is not None and girl["csbId"] != girl["id"]:
            errors.append(f'{row.where}: column "targetId": girl {girl["id"]} has csbId {girl["csbId"]}; the featured girl needs id = csbId')
        errors += _ref(row, "charaId", _by_id(tables["character"]), "character", allow_zero=True)
        if row["stageTop"] < 1 or row["stageEnd"] < row["stageTop"]:
            errors.append(f'{row.where}: column "stageEnd": needs 1 ≤ stageTop ≤ stageEnd')
    # The game plays the first event whose term holds the date: a later one inside it never runs.
    terms.sort(key=lambda term: term[2]["id"])
    for i, (start, end, row) in enumerate(terms):
        for other_start, other_end, other in terms[:i]:
            if start <= other_end and other_start <= end:
                errors.append(f'{row.where}: column "start": the term overlaps ranking {other["id"]}\'s ({other.where}); only one event runs at a time')
    errors += _check_rewards(tables, "ranking_present", "rank_top", "rank_bottom")
    errors += _check_rewards(tables, "ranking_loop_reward", "loop_start", "loop_end")
    return errors


def _check_rewards(tables, table, low, high):
    errors = []
    rankings, characters = _by_id(tables["ranking"]), _by_id(tables["character"])
    ranges = {}
    for row in tables[table]:
        errors += _ref(row, "ranking_id", rankings, "ranking")
        if row["heart_or_chara"] not in REWARD_KINDS:
            errors.append(f'{row.where}: column "heart_or_chara": must be "heart" or "chara"')
        elif row["heart_or_chara"] == "chara":
            errors += _ref(row, "charaId", characters, "character")
        if row[low] < 1 or row[high] < row[low]:
            errors.append(f'{row.where}: column "{high}": needs 1 ≤ {low} ≤ {high}')
            continue
        for other in ranges.get(row["ranking_id"], []):
            if row[low] <= other[high] and other[low] <= row[high]:
                errors.append(f'{row.where}: column "{low}": range overlaps {other.where}')
        ranges.setdefault(row["ranking_id"], []).append(row)
    return errors


def check_jammers(tables):
    errors = []
    jammers, serifs = _by_id(tables["jammer"]), _by_id(tables["serif"])
    keys = {}
    for row in tables["jammer"]:
        if row["key"] in keys:
            errors.append(f'{row.where}: column "key": "{row["key"]}" already used at {keys[row["key"]]}')
        keys.setdefault(row["key"], row.where)
        if row["width"] < 1 or row["height"] < 1:
            errors.append(f'{row.where}: column "width": size in cells must be at least 1 × 1')
    for row in tables["jammer_serif"]:
        errors += _ref(row, "gimmickId", jammers, "jammer")
        errors += _ref(row, "serifId", serifs, "serif")
    default = next((r for r in tables["word"] if r["key"] == "defFailedJammer"), None)
    if default is not None and default["value"] not in keys:
        errors.append(f'{default.where}: column "value": no jammer with key "{default["value"]}"')
    return errors


def check_areas_and_stages(tables):
    errors = []
    areas = _by_id(tables["area"])
    for row in tables["area_unlock"]:
        errors += _ref(row, "id", areas, "area")
        if not 0 <= row["clearCount"] <= 8:
            errors.append(f'{row.where}: column "clearCount": an area has 8 stages (0–8)')
    for row in tables["area"]:
        for column in ("red", "green", "blue"):
            if not 0 <= row[column] <= 255:
                errors.append(f'{row.where}: column "{column}": a colour byte is 0–255')
    for table in ("stage", "stage_event"):
        for row in tables[table]:
            errors += _ref(row, "areaId", areas, "area")
    for row in tables["stage"]:
        if (row["id"] - 1) // 8 + 1 not in areas:
            errors.append(f'{row.where}: stage {row["id"]} lies in area {(row["id"] - 1) // 8 + 1}, which has no area row')
    for row in tables["stage"]:
        for column in ("heart", "cleardHeart"):
            if row[column] < 0:
                errors.append(f'{row.where}: column "{column}": must not be negative')
    errors += _check_event_stages(tables)
    return errors


def _check_event_stages(tables):
    """When event stages exist, every event's range must be covered by them."""
    event_ids = {row["id"] for row in tables["stage_event"]}
    if not event_ids:
        return []
    errors = []
    for ranking in tables["ranking"]:
        missing = [i for i in range(ranking["stageTop"], ranking["stageEnd"] + 1) if i not in event_ids]
        if missing:
            errors.append(f'{ranking.where}: columns "stageTop"/"stageEnd": no event stage {", ".join(map(str, missing))} in assets/stages/event')
    return errors


def check_banners_and_pushes(tables):
    errors = []
    images = _by_id(tables["banner_image"])
    for row in tables["banner"]:
        errors += _ref(row, "id", images, "banner_image")
        if row["probability"] < 0:
            errors.append(f'{row.where}: column "probability": must not be negative')
    for row in tables["local_push"]:
        if row["seconds"] < 1:
            errors.append(f'{row.where}: column "seconds": a reminder fires at least 1 second later')
    versions = tables["version_master"]
    if len(versions) != 1:
        errors.append("assets/master/version_master.tsv: needs exactly one row")
    elif versions[0]["versionNumber"] < 1:
        errors.append(f'{versions[0].where}: column "versionNumber": must be 1 or more')
    return errors


def check_pictures(tables, root):
    """Pictures the master rows name must exist in res/images (the game builds these paths)."""
    errors, images = [], os.path.join(root, "res", "images")
    have = lambda name: os.path.isfile(os.path.join(images, name))
    colours = sorted({row["areaColorId"] for row in tables["area"]})
    used = _areas_with_stages(tables)
    for row in tables["area"]:
        if row["id"] in used and not have(f'BG_{row["bgKey"]}.jpg'):
            errors.append(f'{row.where}: column "bgKey": res/images/BG_{row["bgKey"]}.jpg does not exist')
    serifs = _by_id(tables["serif"])
    for jammer in tables["jammer"]:
        lines = [serifs[r["serifId"]] for r in tables["jammer_serif"]
                 if r["gimmickId"] == jammer["id"] and r["serifId"] in serifs]
        suffixes = [f"{c:02d}" for c in colours] if jammer["imageName"] else [""]
        if jammer["plistName"] and not have(f'{jammer["plistName"]}.plist'):
            errors.append(f'{jammer.where}: column "plistName": res/images/{jammer["plistName"]}.plist does not exist')
        for suffix in suffixes:
            names = [serif["imageName"] + suffix + ".png" for serif in lines]
            if jammer["imageName"] and not jammer["plistName"] and lines:
                names.append(jammer["imageName"] + suffix + ".png")
            errors += [f'{jammer.where}: res/images/{name} does not exist' for name in names if not have(name)]
    return errors


def _areas_with_stages(tables):
    """The areas a stage plays in: only their backgrounds are ever shown."""
    return {row["areaId"] for table in ("stage", "stage_event") for row in tables[table]}


def layout_warnings(tables, root):
    """Layouts are made by another pipeline; list the ones still missing without failing. An area
    row may come before its stages and its background: that is a note until a stage uses it."""
    res = os.path.join(root, "res")
    used = _areas_with_stages(tables)
    notes = [f'area {row["id"]}: res/images/BG_{row["bgKey"]}.jpg does not exist yet (no stage plays there)'
             for row in tables["area"]
             if row["id"] not in used and not os.path.isfile(os.path.join(res, "images", f'BG_{row["bgKey"]}.jpg'))]
    wanted = {f'chara_{row["csbName"]}.csb' for row in tables["character"]}
    wanted |= {f'girl_{row["csbId"]:02d}.csb' for row in tables["girl"]}
    wanted |= {f'{row["csbName"]}.csb' for row in tables["jammer"]}
    missing = sorted(name for name in wanted if not os.path.isfile(os.path.join(res, name)))
    return notes + [f"layout res/{name} named by master data does not exist yet" for name in missing]


CHECKS = (check_ids, check_keys, check_characters, check_gacha, check_rankings, check_jammers,
          check_areas_and_stages, check_banners_and_pushes)


def validate(tables, root):
    """All errors, in a stable order."""
    errors = []
    for check in CHECKS:
        errors += check(tables)
    errors += check_pictures(tables, root)
    return errors
