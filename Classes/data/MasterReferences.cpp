/*
 * Checks that a parsed master document is consistent in itself: ids and keys that point at another
 * table must find a row there, banner pictures must decode and stage maps must be playable. It
 * works on the parsed texts alone and does not read the database. check() collects the shared id
 * sets once and then runs the tests in sequence, stopping at the first failure, which refuse()
 * logs with its table and row id. The sequence matters, because the evolution test relies on
 * material ids already known to exist.
 */
#include "data/MasterReferences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/StageDocument.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"

using Parsed = DataCenter<sqliteDAO*>::Parsed;

namespace {
// Null means the document has no such entry. The pointer leads into the parsed document, so it
// holds only as long as that document lives unchanged.
const std::vector<std::vector<std::string>>* rowsOf(const Parsed& parsed, const std::string& key) {
    auto it = parsed.find(key);
    return it == parsed.end() ? nullptr : &it->second;
}

// The bytes of a banner picture: Base64 of a PNG or JPEG the title can show.
bool isPicture(const std::string& base64) {
    std::vector<uint8_t> bytes;
    if (base64.empty() || !engine::Base64::decode(base64, bytes) || bytes.empty()) return false;
    // Valid Base64 is not enough: the bytes must also initialise an image. adopt takes over the
    // reference that new created, so the image is released on return.
    auto image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
    return image->initWithImageData(bytes.data(), bytes.size());
}
}  // namespace

// The names are copied but the rows are only pointed to, so the parsed document must outlive the
// Table. A missing or empty structure leaves the names empty.
MasterReferences::Table::Table(const Parsed& parsed, const std::string& tableName) : name(tableName) {
    const auto* structure = rowsOf(parsed, tableName + "Structure");
    if (structure && !structure->empty()) m_names = structure->front();
    m_rows = rowsOf(parsed, tableName + "Detail");
}

const std::string& MasterReferences::Table::text(size_t row, const std::string& column) const {
    // The function returns a reference, so the empty result needs storage that outlives the call.
    static const std::string kEmpty;
    // The position of the name in the structure is the position of the value in each record. A
    // missing table, a row past the end or a record too short for that position reads as empty
    // text.
    size_t index = std::find(m_names.begin(), m_names.end(), column) - m_names.begin();
    if (!m_rows || row >= m_rows->size() || index >= (*m_rows)[row].size()) return kEmpty;
    return (*m_rows)[row][index];
}

long long MasterReferences::Table::number(size_t row, const std::string& column) const {
    // Whole numbers arrive as "%lf" texts; the column types were checked before.
    double value = std::strtod(text(row, column).c_str(), nullptr);
    // The limit lies just below 2^63, about 9.223e18, so the cast stays in range. "12.000000"
    // gives 12, while empty, infinite or oversized text gives 0.
    return std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<long long>(value) : 0;
}

std::set<long long> MasterReferences::Table::ids() const {
    std::set<long long> ids;
    for (size_t r = 0; r < size(); ++r) ids.insert(number(r, "id"));
    return ids;
}

// Girl ids and jammer keys are gathered once because problemOfMap tests the objects of every map
// against them. The character table is kept because several checks read it.
MasterReferences::MasterReferences(const Parsed& parsed, const char* label)
    : m_parsed(parsed), m_label(label), m_characters(parsed, "character") {
    m_girlIds = Table(parsed, "girl").ids();
    Table jammers(parsed, "jammer");
    for (size_t r = 0; r < jammers.size(); ++r) m_jammerKeys.insert(jammers.text(r, "key"));
}

bool MasterReferences::check(const Parsed& parsed, const char* label) {
    MasterReferences refs(parsed, label);
    Table rankings(parsed, "ranking");
    // The && chain stops at the first false, so one problem is logged per run. The materialId test
    // must stay ahead of checkEvolutions, which follows those ids from row to row.
    return refs.mustName(Table(parsed, "gacha"), "characterId", refs.m_characters, false) &&
           refs.mustName(refs.m_characters, "materialId", refs.m_characters, true) && refs.checkEvolutions() &&
           refs.mustName(Table(parsed, "ranking_present"), "ranking_id", rankings, false) &&
           refs.mustName(Table(parsed, "ranking_loop_reward"), "ranking_id", rankings, false) &&
           refs.checkRewards(Table(parsed, "ranking_present")) &&
           refs.checkRewards(Table(parsed, "ranking_loop_reward")) && refs.checkBanners() &&
           refs.checkStagesHaveMaps(Table(parsed, "stage"), Table(parsed, "tiled")) &&
           refs.checkStagesHaveMaps(Table(parsed, "stage_event"), Table(parsed, "tiled_event")) &&
           refs.checkMaps(Table(parsed, "tiled")) && refs.checkMaps(Table(parsed, "tiled_event"));
}

// The result is false in every case, so a check can log and fail in one return statement. The row
// is named by its id, not by its position in the table.
bool MasterReferences::refuse(const Table& table, size_t row, const std::string& problem) const {
    engine::log("%s: \"%s\" row id %lld: %s; nothing imported", m_label, table.name.c_str(), table.number(row, "id"),
                problem.c_str());
    return false;
}

bool MasterReferences::mustName(const Table& table, const std::string& column, const Table& target,
                                bool zeroIsNone) const {
    std::set<long long> ids = target.ids();
    for (size_t r = 0; r < table.size(); ++r) {
        long long id = table.number(r, column);
        // With zeroIsNone, 0 stands for no reference, as for a character without a material.
        // Without it, 0 must name a row like any other id: a gacha row with characterId 7 and
        // characters 1 and 2 is refused.
        if ((zeroIsNone && id == 0) || ids.count(id)) continue;
        return refuse(table, r, column + " " + std::to_string(id) + " is no \"" + target.name + "\" row");
    }
    return true;
}

bool MasterReferences::checkEvolutions() const {
    // Maps each character to its material, so a chain can be followed without searching the table
    // at each step.
    std::map<long long, long long> materialOf;
    for (size_t r = 0; r < m_characters.size(); ++r)
        materialOf[m_characters.number(r, "id")] = m_characters.number(r, "materialId");
    for (size_t r = 0; r < m_characters.size(); ++r) {
        long long start = m_characters.number(r, "id");
        // Every material names a character (checked before), so the walk ends at 0 or loops.
        long long at = materialOf[start];
        // With materials 1 to 2, 2 to 3 and 3 to 1, the walk from 1 visits 2 and 3, then meets 1
        // and is refused. A character 4 that leads into that loop never meets itself; the step
        // limit ends its walk, and the loop is caught from one of its own members. A chain without
        // a loop reaches 0 within the limit.
        for (size_t steps = 0; at != 0 && steps <= materialOf.size(); ++steps) {
            if (at == start) return refuse(m_characters, r, "its materialId chain comes back to itself");
            at = materialOf[at];
        }
    }
    return true;
}

bool MasterReferences::checkRewards(const Table& rewards) const {
    // Collected once before the loop, as each reward row that is not a heart looks its character
    // up here.
    std::set<long long> ids = m_characters.ids();
    for (size_t r = 0; r < rewards.size(); ++r) {
        // A heart reward carries no character; any other kind gives the character of charaId.
        if (rewards.text(r, "heart_or_chara") == "heart" || ids.count(rewards.number(r, "charaId"))) continue;
        return refuse(rewards, r, "charaId " + std::to_string(rewards.number(r, "charaId")) + " is no \"character\" row");
    }
    return true;
}

bool MasterReferences::checkBanners() const {
    Table banners(m_parsed, "banner"), images(m_parsed, "banner_image");
    std::map<long long, size_t> imageRows;
    // Remembers the row position for each image id, so that the picture can be read and a fault
    // reported against its own row. If an id occurs twice, the later row is used.
    for (size_t r = 0; r < images.size(); ++r) imageRows[images.number(r, "id")] = r;
    for (size_t r = 0; r < banners.size(); ++r) {
        auto image = imageRows.find(banners.number(r, "id"));
        // Only pictures that a banner refers to are decoded; an image row without a banner is not
        // examined.
        if (image == imageRows.end()) return refuse(banners, r, "it has no \"banner_image\" row of its id");
        if (!isPicture(images.text(image->second, "image")))
            return refuse(images, image->second, "its image is no Base64 PNG or JPEG picture");
    }
    return true;
}

bool MasterReferences::checkStagesHaveMaps(const Table& stages, const Table& maps) const {
    // A map row with an empty tmx does not count as a map, so its stage is refused as if the row
    // were absent. A map without a stage passes this test, though checkMaps still reads it.
    std::set<long long> withMap;
    for (size_t r = 0; r < maps.size(); ++r)
        if (!maps.text(r, "tmx").empty()) withMap.insert(maps.number(r, "id"));
    for (size_t r = 0; r < stages.size(); ++r)
        if (!withMap.count(stages.number(r, "id"))) return refuse(stages, r, "it has no map in \"" + maps.name + "\"");
    return true;
}

bool MasterReferences::checkMaps(const Table& maps) const {
    for (size_t r = 0; r < maps.size(); ++r) {
        long long id = maps.number(r, "id");
        // The stage number is passed as an int, so the id is brought into range first: 5000000000
        // becomes 1073741824 and -7 becomes -1. The message below keeps the unclamped id.
        std::string problem = problemOfMap(maps.text(r, "tmx"), static_cast<int>(std::clamp<long long>(id, -1, 1 << 30)));
        if (!problem.empty()) return refuse(maps, r, "stage " + std::to_string(id) + ": " + problem);
    }
    return true;
}

// Returns the first problem found, or empty text when there is none; checkMaps adds the table and
// stage to the message.
std::string MasterReferences::problemOfMap(const std::string& tmx, int stage) const {
    StageDocument document = StageDocument::read(tmx, stage);
    std::string problem = document.getPlayProblem();
    // A map that cannot be played is reported before its objects are looked at.
    if (!problem.empty()) return problem;
    for (const engine::ValueMap& object : document.getObjects()) {
        const std::string type = object["type"].asString();
        const std::string number = "object " + std::to_string(object["tiledId"].asInt());
        // Looked up with find so that a Girl object without an id can be told apart and passed
        // over; only an id that is given must name a girl row.
        const engine::Value* girl = object.find("id");
        if (type == "Girl" && girl && !m_girlIds.count(girl->asInt()))
            return number + " is girl " + std::to_string(girl->asInt()) + ", no \"girl\" row";
        // The obsType must equal a jammer key exactly. The message quotes at most 40 characters of
        // it, which keeps a long value from flooding the log.
        if (type == "Obstacle" && !m_jammerKeys.count(object["obsType"].asString()))
            return number + " has the obsType \"" + object["obsType"].asString().substr(0, 40) + "\", no \"jammer\" key";
    }
    return "";
}
