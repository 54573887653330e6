/*
 * Copies the master tables from the database into in-memory maps and answers parameter and word
 * lookups from those copies. load() empties the whole set and then runs the loaders, which each
 * read full tables through sqliteDAO, convert columns with RowReader and store records under their
 * id or text key. In the maps a later row with the same key replaces the earlier one, while the
 * gacha pool takes one addition for each row. Lookups search without inserting, so a miss leaves
 * the tables as they were.
 */
#include "data/MasterCache.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "data/RowReader.h"
#include "data/sqliteDAO.h"
#include "engine/core/Log.h"

namespace {

// The rows come back by value, so a loop can range over the call directly and the result lives
// until the loop ends.
sqliteDAO::Rows allRows(sqliteDAO::kTable kind) { return sqliteDAO::getInstance(kind)->getAllData(); }

int num(const sqliteDAO::Row& row, const char* key) { return RowReader::number(row, key); }
std::string text(const sqliteDAO::Row& row, const char* key) { return RowReader::text(row, key); }

// A double past the float range has no float value (the cast would be undefined): it becomes
// the infinity of its sign, which every reader of a parameter refuses.
float narrowed(double value) {
    // The magnitude is tested before the cast: 1e39 is finite as a double but above the float
    // maximum of about 3.4e38, so it becomes infinity. A value already infinite or NaN skips this
    // branch and keeps its kind through the cast.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

}  // namespace

void MasterCache::load() {
    // Filled afresh: the pool and the lists append, so a second fill must not double them.
    m_tables = MasterTables();
    // Each loader fills its own tables from the database and reads nothing another loader has
    // cached, so these calls do not depend on their order.
    loadParameters();
    loadAreas();
    loadCharacters();
    loadGirls();
    loadJammers();
    loadBanners();
    loadRankings();
    loadRankingRewards();
    loadWords();
}

void MasterCache::loadParameters() {
    // strtod gives 0 for text that starts with no number, so such a row still counts as present
    // and reads as 0, not as the caller's fallback.
    for (const auto& row : allRows(sqliteDAO::kParameter))
        m_tables.parameters[text(row, "key")] = narrowed(std::strtod(text(row, "value").c_str(), nullptr));
}

void MasterCache::loadAreas() {
    for (const auto& row : allRows(sqliteDAO::kArea)) {
        Area area{num(row, "id"), text(row, "bgKey"), num(row, "areaColorId"), num(row, "red"), num(row, "green"), num(row, "blue")};
        // An area without a background key gets a default one here, so no cached area from the
        // database has an empty bgKey.
        if (area.bgKey.empty()) area.bgKey = "school";
        m_tables.areas[area.id] = area;
    }
    for (const auto& row : allRows(sqliteDAO::kAreaUnlock))
        m_tables.areaUnlocks[num(row, "id")] = AreaUnlock{num(row, "id"), num(row, "clearCount"), num(row, "reward")};
}

void MasterCache::loadCharacters() {
    for (const auto& row : allRows(sqliteDAO::kCharacter)) {
        // The values are matched to the fields by position. Reordering the fields of Character
        // without reordering this list would swap neighbours of the same type with no compile
        // error.
        m_tables.characters[num(row, "id")] =
            Character{num(row, "id"), text(row, "name"), text(row, "feel"), text(row, "description"), text(row, "csbName"),
                      num(row, "materialId"), num(row, "materialCount"), num(row, "unlockNum")};
    }
    // The pool is not keyed by id: a characterId that stands in two gacha rows is added twice,
    // each time with that row's probability.
    for (const auto& row : allRows(sqliteDAO::kGacha)) m_tables.gachaPool.add(num(row, "characterId"), num(row, "probability"));
}

void MasterCache::loadGirls() {
    for (const auto& row : allRows(sqliteDAO::kGirl)) {
        Girl girl{num(row, "id"), num(row, "heart"), num(row, "csbId"), text(row, "girlName")};
        // A csbId of 0 is replaced by 1, and an empty name by the one a default-constructed Girl
        // carries, so that default is kept in one place.
        if (girl.csbId == 0) girl.csbId = 1;
        if (girl.girlName.empty()) girl.girlName = Girl().girlName;
        m_tables.girls[girl.id] = girl;
    }
}

void MasterCache::loadJammers() {
    // The link table is read once, before the loop, because it is scanned again for each jammer.
    auto links = allRows(sqliteDAO::kJammerSerif);
    sqliteDAO* serifs = sqliteDAO::getInstance(sqliteDAO::kSerif);
    for (const auto& row : allRows(sqliteDAO::kJammer)) {
        ObstacleInfo info;
        info.csbName = text(row, "csbName");
        info.imageName = text(row, "imageName");
        info.plistName = text(row, "plistName");
        info.width = num(row, "width");
        info.height = num(row, "height");
        int id = num(row, "id");
        for (const auto& link : links) {
            // Links join a jammer to its serifs by the numeric id. With links 1 to 5, 2 to 6 and 1
            // to 7, jammer 1 receives the image names of serifs 5 and 7, in link order, and a
            // repeated link gives a repeated entry.
            if (num(link, "gimmickId") != id) continue;
            info.serifs.push_back(serifs->getOneDataById(num(link, "serifId"), "imageName"));
        }
        // The cache is keyed by the text key, not by the id used for the join; the obsType of a
        // map object is checked against the same key column in MasterReferences.
        m_tables.jammers[text(row, "key")] = info;
    }
}

void MasterCache::loadBanners() {
    for (const auto& row : allRows(sqliteDAO::kLocalPush))
        m_tables.localPushes[num(row, "id")] = LocalPush{num(row, "id"), num(row, "seconds"), text(row, "text")};
    // Pictures and banners stay in separate maps that share ids: the picture of banner 3 is
    // bannerImages entry 3. MasterReferences::checkBanners tests that pairing.
    for (const auto& row : allRows(sqliteDAO::kBannerImage))
        m_tables.bannerImages[num(row, "id")] = BannerImage{num(row, "id"), text(row, "image")};
    for (const auto& row : allRows(sqliteDAO::kBanner))
        m_tables.banners[num(row, "id")] = Banner{num(row, "id"), text(row, "url"), num(row, "probability")};
}

void MasterCache::loadRankings() {
    for (const auto& row : allRows(sqliteDAO::kRanking)) {
        // Filled by field name because many neighbouring fields are texts that a positional list
        // could easily swap. The start and end times stay as text here; nothing parses them.
        Ranking r;
        r.id = num(row, "id");
        r.lobiId = text(row, "lobiId");
        r.rankingName = text(row, "rankingName");
        r.start = text(row, "start");
        r.end = text(row, "end");
        r.afterRankingStart = text(row, "afterRankingStart");
        r.afterRankingEnd = text(row, "afterRankingEnd");
        r.text1 = text(row, "text1");
        r.text2 = text(row, "text2");
        r.text3 = text(row, "text3");
        r.targetId = num(row, "targetId");
        r.stageTop = num(row, "stageTop");
        r.stageEnd = num(row, "stageEnd");
        r.charaId = num(row, "charaId");
        r.rewardPopText = text(row, "rewardPopText");
        m_tables.rankings[r.id] = r;
    }
}

void MasterCache::loadRankingRewards() {
    // The reward kind becomes a flag that is true for the exact text "heart" and false for
    // anything else, which makes the row a character reward. MasterReferences::checkRewards splits
    // the rows by the same comparison, so the two must change together.
    for (const auto& row : allRows(sqliteDAO::kRankingPresent)) {
        m_tables.rankingPresents[num(row, "id")] =
            RankingPresent{num(row, "id"), num(row, "ranking_id"), num(row, "rank_top"), num(row, "rank_bottom"),
                           text(row, "heart_or_chara") == "heart", num(row, "quantity"), num(row, "charaId")};
    }
    for (const auto& row : allRows(sqliteDAO::kRankingLoopReward)) {
        m_tables.rankingLoopRewards[num(row, "id")] =
            RankingLoopReward{num(row, "id"), num(row, "ranking_id"), num(row, "loop_start"), num(row, "loop_end"),
                              text(row, "heart_or_chara") == "heart", num(row, "quantity"), num(row, "charaId")};
    }
}

void MasterCache::loadWords() {
    for (const auto& row : allRows(sqliteDAO::kWord)) m_tables.words[text(row, "key")] = text(row, "value");
}

float MasterCache::getParameter(const std::string& key, float fallback) const {
    auto it = m_tables.parameters.find(key);
    return it == m_tables.parameters.end() ? fallback : it->second;
}

int MasterCache::getParameterInt(const std::string& key, int fallback, int low, int high) const {
    auto it = m_tables.parameters.find(key);
    // Absence is settled first and silently; only a value that is present but unusable is logged
    // below.
    if (it == m_tables.parameters.end()) return fallback;
    // Compared as doubles: every int is exact there, so no value past `high` slips into the cast.
    double value = it->second;
    // NaN compares false with both limits, so it needs the finiteness test. With limits 1 and 10,
    // a stored 10.5 is refused although it would truncate to 10. The fallback is returned as
    // given, without being held to the limits.
    if (!std::isfinite(value) || value < low || value > high) {
        engine::log("parameter %s = %g is out of range [%d, %d]; %d is used", key.c_str(), value, low, high, fallback);
        return fallback;
    }
    // The cast drops the fraction, so 2.9 reads as 2.
    return static_cast<int>(value);
}

std::string MasterCache::getWord(const std::string& key) const {
    auto it = m_tables.words.find(key);
    if (it != m_tables.words.end()) return it->second;
    // insert reports true only for a key not yet in the set, which limits the log to one line per
    // key. load() does not clear this set, so a key already reported stays quiet after a reload.
    if (m_missingWords.insert(key).second) engine::log("word \"%s\" is missing", key.c_str());
    return "";
}
