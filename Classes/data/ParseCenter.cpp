/*
 * Turns the JSON text of a downloaded document into rows of texts, all or nothing. The constructor
 * fills the registry with the tables the document must carry, and dataParse walks it in name
 * order, handing each array to parseTable. There the structure is checked before it is read, then
 * each record passes its shape and type checks before it is stored, and the weights are checked
 * last on the stored texts. Only when all tables are in parsed can the references between them be
 * checked. A failure at any step empties parsed and returns false.
 */
#include "data/ParseCenter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/MasterReferences.h"
#include "data/StringUtil.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace {

// Each name is both the key looked up in "gameMaster" and the prefix of the rows in parsed. A
// master document that lacks one of them is refused, so an entry added here makes that table
// mandatory.
constexpr std::pair<const char*, sqliteDAO::kTable> kMasterTables[] = {
    {"character", sqliteDAO::kCharacter},       {"stage", sqliteDAO::kStage},
    {"stage_event", sqliteDAO::kStageEvent},    {"area", sqliteDAO::kArea},
    {"area_unlock", sqliteDAO::kAreaUnlock},    {"gacha", sqliteDAO::kGacha},
    {"ranking", sqliteDAO::kRanking},           {"ranking_present", sqliteDAO::kRankingPresent},
    {"ranking_loop_reward", sqliteDAO::kRankingLoopReward}, {"girl", sqliteDAO::kGirl},
    {"jammer", sqliteDAO::kJammer},             {"jammer_serif", sqliteDAO::kJammerSerif},
    {"parameter", sqliteDAO::kParameter},       {"word", sqliteDAO::kWord},
    {"local_push", sqliteDAO::kLocalPush},      {"banner_image", sqliteDAO::kBannerImage},
    {"banner", sqliteDAO::kBanner},             {"serif", sqliteDAO::kSerif},
    {"tiled", sqliteDAO::kTiled},               {"tiled_event", sqliteDAO::kTiledEvent},
};

// Columns the game draws by (cumulative weights): a weight must be a finite number in 0 … INT_MAX.
constexpr std::pair<const char*, const char*> kWeightColumns[] = {{"gacha", "probability"}, {"banner", "probability"}};

// A text that reads as no number at all counts as weight 0, as everywhere else in the tables.
bool isUsableWeight(const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod leaves end at the start when it reads no number, so "" and "abc" pass as 0. "-1" and
    // "nan" do read as numbers and are refused below.
    if (end == text.c_str()) return true;
    return std::isfinite(value) && value >= 0 && value <= static_cast<double>(INT_MAX);
}

// Keys count from 0: key_0 is the first column in the names, the types and every record.
std::string keyOf(size_t i) {
    return MLUtil::StringUtil::formatText("key_%d", static_cast<int>(i));
}

// Prints without an exponent and with six decimals: 3 becomes "3.000000".
std::string numberText(double value) {
    return MLUtil::StringUtil::formatText("%lf", value);
}

// The pointer leads into the object itself, so it is valid only while the parsed document lives.
const picojson::value* find(const picojson::object& object, const std::string& key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}

// How the database stores a column, by the words of its declared type (as SQLite decides it).
enum class Affinity { kInteger, kText, kReal, kOther };

Affinity affinityOf(std::string type) {
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    auto has = [&type](const char* word) { return type.find(word) != std::string::npos; };
    // The order of the tests decides: a type containing INT is an integer even when it also
    // contains CHAR. Types that match nothing, such as BLOB or NUMERIC, end as kOther, which
    // typeProblem does not restrict.
    if (has("INT")) return Affinity::kInteger;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::kText;
    if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::kReal;
    return Affinity::kOther;
}

// A whole number a 64-bit integer holds: the database would clamp 1e300 to 2^63 - 1 and keep
// 1.5 as a real in silence.
bool isWholeNumber(double value) {
    // The bounds differ on purpose: -2^63 fits in 64 bits, while 2^63 is one past the largest
    // value and must be excluded.
    return std::isfinite(value) && std::trunc(value) == value && value >= -9223372036854775808.0 &&
           value < 9223372036854775808.0;
}

// Digits with an optional sign, within 64 bits ("3" is a whole number as much as 3 is).
bool isIntegerText(const std::string& text) {
    size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // Refuses an empty text and a lone sign: for "+" both size and start are 1.
    if (text.size() <= start || text.find_first_not_of("0123456789", start) != std::string::npos) return false;
    // strtoll reports overflow only through errno and does not clear it on success, so an older
    // error would otherwise refuse a good number.
    errno = 0;
    std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0;
}

bool isRealText(const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "1.5" passes, "1.5x" and "" do not, and "1e999" fails
    // because it reads as infinite.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

// Why a value does not fit its column, or empty when it does. TEXT columns take anything.
std::string typeProblem(Affinity affinity, const picojson::value& value) {
    bool number = value.is<double>();
    if (affinity == Affinity::kInteger && (number ? !isWholeNumber(value.get<double>()) : !isIntegerText(value.get<std::string>())))
        return "is not a whole number of 64 bits";
    if (affinity == Affinity::kReal && !number && !isRealText(value.get<std::string>())) return "is not a number";
    return "";
}

std::string shown(const picojson::value& value) {
    if (value.is<double>()) return MLUtil::StringUtil::formatText("%g", value.get<double>());
    std::string text = "\"";
    // At most 40 bytes of the text are quoted, which keeps the log line short.
    text.append(value.get<std::string>(), 0, 40);
    return text.append("\"");
}

}  // namespace

ParseCenter::ParseCenter(int kind) : m_kind(kind), m_label(kind == kVersion ? "version document" : "master document") {
    if (kind == kVersion) {
        registry["version_master"] = sqliteDAO::getInstance(sqliteDAO::kVersionMaster);
        return;
    }
    for (const auto& [name, table] : kMasterTables) registry[name] = sqliteDAO::getInstance(table);
}

bool ParseCenter::dataParse(const std::string& text) {
    parsed.clear();
    picojson::value document;
    // Outside text: a number such as 1e999 is refused like any other malformed document.
    std::string error = engine::parseJson(text, document);
    if (!error.empty()) {
        engine::log("error");
        engine::log("%s: not JSON (%s); nothing imported", m_label, error.c_str());
        return false;
    }
    const picojson::value* master = document.is<picojson::object>() ? find(document.get<picojson::object>(), "gameMaster") : nullptr;
    if (!master || !master->is<picojson::object>()) {
        engine::log("%s: no \"gameMaster\" object; nothing imported", m_label);
        return false;
    }
    // The registry is ordered by name, so with several bad tables the log names the alphabetically
    // first. parseTable logs its own failures; only a missing table is logged here.
    for (const auto& [name, dao] : registry) {
        const picojson::value* array = find(master->get<picojson::object>(), name);
        if (!array || !parseTable(name, *array)) {
            if (!array) engine::log("%s: table \"%s\" is missing; nothing imported", m_label, name.c_str());
            parsed.clear();
            return false;
        }
    }
    // Every table is read: now what the rows refer to must be among them.
    if (m_kind == kMaster && !MasterReferences::check(parsed, m_label)) {
        parsed.clear();
        return false;
    }
    return true;
}

bool ParseCenter::parseTable(const std::string& name, const picojson::value& array) {
    // Element 0 holds the names, element 1 the types and the rest the records, so an array of
    // exactly two is a valid table without records.
    if (!array.is<picojson::array>() || array.get<picojson::array>().size() < 2) {
        engine::log("%s: \"%s\" needs an array of names, types and records; nothing imported", m_label, name.c_str());
        return false;
    }
    const auto& elements = array.get<picojson::array>();
    if (!checkStructure(name, elements[0], elements[1])) return false;
    auto& structure = parsed[name + "Structure"];
    structure.push_back(parseStructureData(elements[0].get<picojson::object>()));
    // Only as many types as there are names: extra type entries carry nothing.
    auto types = parseStructureData(elements[1].get<picojson::object>());
    types.resize(structure[0].size());
    // Names go in at index 0 and types at index 1; checkTypes and parseInsertData rely on that
    // order.
    structure.push_back(types);
    auto& detail = parsed[name + "Detail"];
    for (size_t i = 2; i < elements.size(); ++i) {
        // checkRecord must come first: it proves that the element is an object and that its values
        // are numbers or texts, which the two calls after it take for granted.
        if (!checkRecord(name, i, elements[i], structure[0].size())) return false;
        if (!checkTypes(name, i, elements[i].get<picojson::object>(), structure)) return false;
        detail.push_back(parseInsertData(structure, elements[i].get<picojson::object>()));
    }
    return checkWeights(name);
}

bool ParseCenter::checkWeights(const std::string& name) {
    for (const auto& [table, column] : kWeightColumns) {
        if (name != table) continue;
        const auto& names = parsed[name + "Structure"][0];
        // For a table without the weight column, index equals the number of names. Records have
        // exactly that many values, so the test below skips each of them.
        size_t index = std::find(names.begin(), names.end(), column) - names.begin();
        const auto& records = parsed[name + "Detail"];
        for (size_t r = 0; r < records.size(); ++r) {
            if (index >= records[r].size() || isUsableWeight(records[r][index])) continue;
            engine::log("%s: \"%s\" record %d has a %s that is negative, not finite or beyond %d; nothing imported",
                        m_label, name.c_str(), static_cast<int>(r), column, INT_MAX);
            return false;
        }
    }
    return true;
}

// Guards parseStructureData, which converts "num" without a range check. Every name must be a
// text, but only as many types as there are names: with 3 names and 5 types, key_3 and key_4 of
// the types are not looked at.
bool ParseCenter::checkStructure(const std::string& name, const picojson::value& names, const picojson::value& types) {
    size_t width = 0;
    for (const picojson::value* part : {&names, &types}) {
        const picojson::value* num = part->is<picojson::object>() ? find(part->get<picojson::object>(), "num") : nullptr;
        // The range is tested before the cast to size_t, since converting a negative or huge
        // double would be undefined.
        if (!num || !num->is<double>() || num->get<double>() < 0 || num->get<double>() > 10000) {
            engine::log("%s: \"%s\" has no valid \"num\"; nothing imported", m_label, name.c_str());
            return false;
        }
        size_t count = static_cast<size_t>(num->get<double>());
        if (part == &names) width = count;
        if (part == &types && count < width) {
            engine::log("%s: \"%s\" has fewer types than names; nothing imported", m_label, name.c_str());
            return false;
        }
        for (size_t i = 0; i < (part == &names ? count : width); ++i) {
            const picojson::value* entry = find(part->get<picojson::object>(), keyOf(i));
            if (entry && entry->is<std::string>()) continue;
            engine::log("%s: \"%s\" %s %s is not a text; nothing imported", m_label, name.c_str(),
                        part == &names ? "name" : "type", keyOf(i).c_str());
            return false;
        }
    }
    return true;
}

bool ParseCenter::checkRecord(const std::string& name, size_t index, const picojson::value& record, size_t width) {
    if (!record.is<picojson::object>()) {
        // The logged number leaves out the names and types elements: element 2 is record 0, the
        // same numbering checkWeights uses.
        engine::log("%s: \"%s\" record %d is not an object; nothing imported", m_label, name.c_str(),
                    static_cast<int>(index - 2));
        return false;
    }
    for (size_t i = 0; i < width; ++i) {
        const picojson::value* value = find(record.get<picojson::object>(), keyOf(i));
        // An absent key is accepted, but a key that is present with null, true or a nested value
        // is refused.
        if (!value || value->is<std::string>() || value->is<double>()) continue;
        engine::log("%s: \"%s\" record %d %s is neither a number nor a text; nothing imported", m_label,
                    name.c_str(), static_cast<int>(index - 2), keyOf(i).c_str());
        return false;
    }
    return true;
}

bool ParseCenter::checkTypes(const std::string& name, size_t index, const picojson::object& record,
                             const std::vector<std::vector<std::string>>& structure) {
    for (size_t i = 0; i < structure[0].size(); ++i) {
        const picojson::value* value = find(record, keyOf(i));
        // An absent value reads as empty text or 0, as it always has.
        if (!value) continue;
        // An empty text is not the same as an absent key: "" in an INTEGER or REAL column is
        // refused here.
        std::string problem = typeProblem(affinityOf(structure[1][i]), *value);
        if (problem.empty()) continue;
        engine::log("%s: \"%s\" record %d, column \"%s\" (%s): %s %s; nothing imported", m_label, name.c_str(),
                    static_cast<int>(index - 2), structure[0][i].c_str(), structure[1][i].c_str(),
                    shown(*value).c_str(), problem.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> ParseCenter::parseStructureData(const picojson::object& object) {
    std::vector<std::string> texts;
    const picojson::value* num = find(object, "num");
    size_t count = num && num->is<double>() ? static_cast<size_t>(num->get<double>()) : 0;
    for (size_t i = 0; i < count; ++i) {
        const picojson::value* entry = find(object, keyOf(i));
        // An entry that is not a text still takes its place as "", so later texts keep their
        // column index.
        texts.push_back(entry && entry->is<std::string>() ? entry->get<std::string>() : "");
    }
    return texts;
}

std::vector<std::string> ParseCenter::parseInsertData(const std::vector<std::vector<std::string>>& structure,
                                                      const picojson::object& object) {
    std::vector<std::string> values;
    if (structure.size() < 2) return values;
    // Goes by the names, not by the record's own keys: with three columns, a record of key_0 = 3
    // and key_2 = "a" gives "3.000000", "" and "a". Keys beyond the last column are ignored.
    for (size_t i = 0; i < structure[0].size(); ++i) {
        const picojson::value* value = find(object, keyOf(i));
        if (!value) {
            values.emplace_back();
        } else if (value->is<double>()) {
            values.push_back(numberText(value->get<double>()));
        } else {
            values.push_back(value->is<std::string>() ? value->get<std::string>() : "");
        }
    }
    return values;
}
