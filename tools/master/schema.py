"""Tables of the master documents: column names and kinds, in the order the game declares them.

Kinds: PK (the integer id), INT, TEXT, REAL. The document carries the import's type texts, which
the game uses to re-create each table, so they are the plain NOT NULL forms without defaults.
"""

DOC_TYPES = {
    "PK": "INTEGER PRIMARY KEY NOT NULL",
    "INT": "INTEGER NOT NULL",
    "TEXT": "TEXT NOT NULL",
    "REAL": "REAL NOT NULL",
}


def _cols(text):
    """'id PK, name TEXT' -> [('id', 'PK'), ('name', 'TEXT')]"""
    return [tuple(piece.split()) for piece in text.split(",")]


# Every table of the master document. "jammer" also carries "isCommon", which the game's built-in
# table leaves out but a downloaded structure may add.
TABLES = {
    "area": _cols("id PK, bgKey TEXT, areaColorId INT, red INT, green INT, blue INT"),
    "area_unlock": _cols("id PK, clearCount INT, reward INT"),
    "banner": _cols("id PK, url TEXT, probability INT"),
    "banner_image": _cols("id PK, image TEXT"),
    "character": _cols("id PK, name TEXT, feel TEXT, description TEXT, csbName TEXT, "
                       "materialId INT, materialCount INT, unlockNum INT"),
    "gacha": _cols("id PK, characterId INT, probability INT"),
    "girl": _cols("id PK, heart INT, csbId INT, girlName TEXT"),
    "jammer": _cols("id PK, key TEXT, csbName TEXT, imageName TEXT, plistName TEXT, "
                    "width INT, height INT, isCommon INT"),
    "jammer_serif": _cols("id PK, gimmickId INT, serifId INT"),
    "local_push": _cols("id PK, seconds INT, text TEXT"),
    "parameter": _cols("id PK, key TEXT, value REAL"),
    "ranking": _cols("id PK, lobiId TEXT, rankingName TEXT, start TEXT, end TEXT, "
                     "afterRankingStart TEXT, afterRankingEnd TEXT, text1 TEXT, text2 TEXT, "
                     "text3 TEXT, targetId INT, stageTop INT, stageEnd INT, charaId INT, "
                     "rewardPopText TEXT"),
    "ranking_loop_reward": _cols("id PK, ranking_id INT, loop_start INT, loop_end INT, "
                                 "heart_or_chara TEXT, quantity INT, charaId INT"),
    "ranking_present": _cols("id PK, ranking_id INT, rank_top INT, rank_bottom INT, "
                             "heart_or_chara TEXT, quantity INT, charaId INT"),
    "serif": _cols("id PK, imageName TEXT"),
    "stage": _cols("id PK, heart INT, cleardHeart INT, areaId INT"),
    "stage_event": _cols("id PK, areaId INT"),
    "tiled": _cols("id PK, tmx TEXT"),
    "tiled_event": _cols("id PK, tmx TEXT"),
    "word": _cols("id PK, key TEXT, value TEXT"),
    "version_master": _cols("id PK, versionNumber INT"),
}

# Tables built from assets/stages/ instead of a file under assets/master/.
STAGE_TABLES = ("stage", "stage_event", "tiled", "tiled_event")

# The version document carries this table alone; the master document carries all of them (the
# game's import reads the first twenty and passes over the version row).
VERSION_TABLE = "version_master"

# Text columns that may legitimately be empty (everything else must hold a value).
MAY_BE_EMPTY = {
    ("jammer", "imageName"),
    ("jammer", "plistName"),
    ("ranking", "text2"),
    ("ranking", "text3"),
}

# Keys the game reads from "parameter" and "word"; a missing one is a packing error.
PARAMETER_KEYS = (
    "gachaCost", "continueCost", "defHeart", "defArrow", "eyeBrow", "startHeart",
    "titleAdInterval", "menuAdInterval", "nextAdInterval", "enableTitleInstiStageCount",
    "nativeAdReload", "adReward", "shareReward", "movieRewardInterval", "pushStartStage",
    "pushEndStage", "fuguNormal", "fuguBig",
)
WORD_KEYS = (
    "tutorial1", "tutorial2", "tutorial3", "tutorial4", "tutorial5", "tutorial6", "tutorial7",
    "tutorial8", "defFailedJammer", "nonparticipate", "popupStageLockedNoRelease",
    "popupTextRewardMovie", "popupTextRewardShare", "popupShareText", "popupShareGacha",
    "shareGet", "shareClear", "shareFailed", "androidStoreUrl", "hashTag", "vineUrl1",
    "vineUrl2", "vineUrl3", "gachaCostString", "gachaEventPop1", "gachaEventPop2",
    "policyUrl", "licenceUrl", "videoFailed", "monthText", "dayText",
)
# Words that end up inside a printf-style share format: a "%" in them would eat the format's
# own arguments.
FORMAT_WORDS = ("shareGet", "shareClear", "shareFailed")
# Columns whose texts are pasted into the same share formats.
FORMAT_COLUMNS = (("character", "name"), ("girl", "girlName"), ("ranking", "rankingName"))
