/*
 * Turns the scrambled master document into a list of rankings, each with a term and a score
 * ceiling. load() reads and unscrambles the file, then fromDocument() parses it, counts the girls
 * on each stage's map and sums them over each ranking's stage range. An unreadable file or a
 * missing table throws std::runtime_error, while a missing cell inside a row falls back to an
 * empty text or 0.
 */
#include "MasterCatalog.h"

#include <picojson.h>
#include <tinyxml2.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace server {
namespace {
using Row = std::map<std::string, picojson::value>;

// The records of one table of the document, each keyed by column name.
std::vector<Row> tableRows(const picojson::object& master, const char* table) {
    // The first element maps record keys to column names, the second is skipped and records start
    // at index 2. With names {"a":"id"}, a record {"a":5} becomes the row {"id":5}; keys without a
    // name are dropped.
    auto it = master.find(table);
    if (it == master.end() || !it->second.is<picojson::array>()) throw std::runtime_error(std::string("no table ") + table);
    const auto& array = it->second.get<picojson::array>();
    if (array.size() < 2 || !array[0].is<picojson::object>()) throw std::runtime_error(std::string("no columns in ") + table);
    const auto& names = array[0].get<picojson::object>();
    std::vector<Row> rows;
    for (size_t r = 2; r < array.size(); ++r) {
        if (!array[r].is<picojson::object>()) continue;
        const auto& record = array[r].get<picojson::object>();
        Row row;
        for (const auto& [key, name] : names) {
            auto value = record.find(key);
            if (name.is<std::string>() && value != record.end()) row[name.get<std::string>()] = value->second;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string textOf(const Row& row, const char* column) {
    auto it = row.find(column);
    return it != row.end() && it->second.is<std::string>() ? it->second.get<std::string>() : "";
}

int64_t numberOf(const Row& row, const char* column) {
    auto it = row.find(column);
    if (it == row.end()) return 0;
    if (it->second.is<double>()) {
        double v = it->second.get<double>();
        // Casting a double outside the range of int64_t is undefined, so NaN, infinities and
        // magnitudes from 1e15 up give 0.
        return std::isfinite(v) && std::fabs(v) < 1e15 ? static_cast<int64_t>(v) : 0;
    }
    return it->second.is<std::string>() ? std::atoll(it->second.get<std::string>().c_str()) : 0;
}

// The girls a Tiled map places: objects of type "Girl" in any object layer.
int64_t girlsOf(const std::string& tmx) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(tmx.data(), tmx.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return 0;
    int64_t girls = 0;
    for (auto* group = doc.RootElement()->FirstChildElement("objectgroup"); group; group = group->NextSiblingElement("objectgroup"))
        for (auto* object = group->FirstChildElement("object"); object; object = object->NextSiblingElement("object")) {
            const char* type = object->Attribute("type");
            // The attribute is looked up under both names because Tiled has written it as either.
            if (!type) type = object->Attribute("class");
            if (type && std::string(type) == "Girl") ++girls;
        }
    return girls;
}
}  // namespace

std::time_t MasterCatalog::convertDate(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
    if (!end || *end != '\0') return 0;
    // The text is taken as standard time, also on dates when summer time applies.
    tm.tm_isdst = 0;
    std::time_t t = std::mktime(&tm);
    return t == -1 ? 0 : t;
}

MasterCatalog MasterCatalog::fromDocument(const std::string& text, int loopAllowance) {
    picojson::value doc;
    std::string error;
    try {
        picojson::parse(doc, text.begin(), text.end(), &error);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("master document: ") + e.what());
    }
    if (!error.empty() || !doc.is<picojson::object>() || !doc.contains("gameMaster") || !doc.get("gameMaster").is<picojson::object>())
        throw std::runtime_error("master document: not a gameMaster document");
    const auto& master = doc.get("gameMaster").get<picojson::object>();
    std::map<int64_t, int64_t> girlsByStage;
    for (const Row& row : tableRows(master, "tiled_event")) girlsByStage[numberOf(row, "id")] = girlsOf(textOf(row, "tmx"));
    std::map<int64_t, RankingInfo> byId;
    for (const Row& row : tableRows(master, "ranking")) {
        RankingInfo info{textOf(row, "lobiId"), convertDate(textOf(row, "start")), convertDate(textOf(row, "end")), 0};
        // girlsByStage is ordered by id, so the walk covers just the stages that exist between
        // both ends, inclusive. Stages 3 to 5 with 10, 12 and 8 girls and an allowance of 2 give
        // 30 × 2 = 60.
        for (auto it = girlsByStage.lower_bound(numberOf(row, "stageTop")); it != girlsByStage.end() && it->first <= numberOf(row, "stageEnd"); ++it)
            info.maxScore += it->second;
        info.maxScore *= loopAllowance;
        // A row without a lobiId is left out; of two rows with the same id the later one wins.
        if (!info.serviceId.empty()) byId[numberOf(row, "id")] = info;
    }
    MasterCatalog catalog;
    for (auto& [id, info] : byId) catalog.m_rankings.push_back(std::move(info));
    return catalog;
}

MasterCatalog MasterCatalog::load(const std::string& contentFolder, const std::string& env, uint8_t key, int loopAllowance) {
    std::string path = contentFolder + "/" + env + "/resource/game-master.json.encrypted";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    // XOR with the same key undoes itself, so one pass restores the text.
    for (char& c : text) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
    return fromDocument(text, loopAllowance);
}

// The pointer leads into m_rankings, so it holds only while the catalogue lives and is not
// assigned to or moved from. An unknown id gives nullptr.
const RankingInfo* MasterCatalog::find(const std::string& serviceId) const {
    for (const auto& r : m_rankings)
        if (r.serviceId == serviceId) return &r;
    return nullptr;
}

}  // namespace server
