// Local ranking file read and written with picojson.
#include "LocalRankingStore.h"

#include <picojson.h>

#include "engine/core/FileUtils.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace host {

namespace {
// The "rankings" array of the stored document; empty when the file is absent or malformed.
picojson::array readEntries(const std::string& path) {
    auto& files = engine::FileUtils::getInstance();
    // An absent file gives an empty list with no log line; only a file that is there but unusable
    // is reported.
    if (!files.isFileExist(path)) return {};
    picojson::value doc;
    // The file may have been damaged or edited: nothing in it may end the game.
    std::string err = engine::parseJson(files.getStringFromFile(path), doc);
    // The object test has to come before contains and get, which picojson allows only on an
    // object.
    if (!err.empty() || !doc.is<picojson::object>() || !doc.contains("rankings") ||
        !doc.get("rankings").is<picojson::array>()) {
        engine::log("LocalRankingStore: %s is not a ranking list; starting afresh", path.c_str());
        return {};
    }
    return doc.get("rankings").get<picojson::array>();
}

// An entry of another shape gives "" instead of failing, so one odd item does not stop the loop in
// submit.
std::string entryId(const picojson::value& entry) {
    if (!entry.is<picojson::object>() || !entry.contains("ranking")) return "";
    const picojson::value& ranking = entry.get("ranking");
    if (!ranking.is<picojson::object>() || !ranking.contains("id") || !ranking.get("id").is<std::string>()) return "";
    return ranking.get("id").get<std::string>();
}

// A match on a non-empty id in submit has already shown that the entry is an object. If "order" is
// missing, get yields a null value and the next test catches it. The result -1 for an unusable
// score lets a new score of 0 or more replace it.
int64_t entryScore(const picojson::value& entry) {
    const picojson::value& order = entry.get("order");
    if (!order.is<picojson::object>() || !order.contains("score") || !order.get("score").is<std::string>()) return -1;
    return std::strtoll(order.get("score").get<std::string>().c_str(), nullptr, 10);
}

// The score is stored as text because entryScore accepts nothing else; a JSON number there would
// read back as -1.
picojson::value makeEntry(const std::string& rankingId, int64_t score) {
    picojson::object ranking{{"id", picojson::value(rankingId)}};
    picojson::object order{{"rank", picojson::value("1")},
                           {"name", picojson::value(LocalRankingStore::kPlayerName)},
                           {"score", picojson::value(std::to_string(score))}};
    return picojson::value(picojson::object{{"ranking", picojson::value(ranking)}, {"order", picojson::value(order)}});
}

std::string serialise(const picojson::array& entries) {
    return picojson::value(picojson::object{{"rankings", picojson::value(entries)}}).serialize();
}
}  // namespace

// Nothing is cached: each call reads the whole list, changes it in memory and writes it all back,
// even when the kept score stands.
bool LocalRankingStore::submit(const std::string& rankingId, int64_t score) const {
    picojson::array entries = readEntries(m_path);
    bool found = false;
    for (auto& entry : entries) {
        if (entryId(entry) != rankingId) continue;
        found = true;
        // With "120" kept, 90 and 120 leave the entry alone, while 150 replaces the whole entry,
        // not just its score.
        if (score > entryScore(entry)) entry = makeEntry(rankingId, score);
    }
    if (!found) entries.push_back(makeEntry(rankingId, score));
    if (engine::FileUtils::getInstance().writeStringToFile(serialise(entries), m_path)) return true;
    engine::log("LocalRankingStore: cannot write %s", m_path.c_str());
    return false;
}

// Parsing and serialising again, rather than returning the raw text, turns a damaged file into
// {"rankings":[]}.
std::string LocalRankingStore::listDocument() const { return serialise(readEntries(m_path)); }

}  // namespace host
