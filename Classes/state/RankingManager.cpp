/*
 * Moves event scores between the game state, which holds them, and the native ranking bridge.
 * Points are added to the stored score of every ranking in the master table before the scores are
 * sent from there. Reading a place back goes the other way: the bridge returns the service's list
 * as text, and the parser picks out the entries carrying the wanted ranking's service id. That
 * text is treated as unreliable, so an entry with a missing or wrongly typed field is dropped
 * without reaching the callback.
 */
#include "state/RankingManager.h"

#include <cctype>
#include <limits>

#include <picojson.h>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "native/LobiNativeBridge.h"
#include "state/GameManager.h"

RankingManager* RankingManager::m_mySingleton = nullptr;

// Created on first use; there is no lock around the check, so calls must stay on one thread.
RankingManager* RankingManager::getInstance() {
    if (!m_mySingleton) m_mySingleton = new RankingManager();
    return m_mySingleton;
}

// The empty table is tested here because getEventRankingId answers 1 when there is no ranking,
// which could not be told from a real id.
int RankingManager::getActiveRankingId() {
    GameManager* game = GameManager::sharedGameManager();
    return game->getRankings().empty() ? -1 : game->getEventRankingId();
}

// Accepts every id, so in sendRanking only the score test holds a ranking back.
bool RankingManager::canSatisfyRankingSendCondition(int) { return true; }

void RankingManager::addRankingScore(int points) {
    GameManager* game = GameManager::sharedGameManager();
    // A copy of the ids: sending may not change the collection, but the loop must not care.
    std::vector<int> ids;
    for (const auto& [id, ranking] : game->getRankings()) ids.push_back(id);
    for (int id : ids) {
        game->addUserRanking(id);
        // The game unmasks the score on reading and masks it again on writing, so this is plain
        // addition: 120 held and 30 points give 150.
        game->setRankingScore(id, game->getRankingScore(id) + points);
        sendRanking();
    }
}

// `done` is handed to each request, so with three rankings sent it can run three times; a caller
// must not count on a single call.
void RankingManager::sendRanking(const Done& done) {
    GameManager* game = GameManager::sharedGameManager();
    bool sent = false;
    for (const auto& [id, ranking] : game->getRankings()) {
        if (!canSatisfyRankingSendCondition(id)) continue;
        game->addUserRanking(id);
        int score = game->getRankingScore(id);
        // A score of 0 is still sent; only negative ones are held back.
        if (score < 0) continue;
        NativeExt::LobiNativeBridge::sendRanking(ranking.lobiId, score, [done](const std::string&) {
            if (done) done();
        });
        sent = true;
    }
    // With nothing sent no request could report back, so the caller is answered here, before
    // sendRanking returns.
    if (!sent && done) done();
}

void RankingManager::getRank(int rankingId, const RankCallback& callback) {
    std::string serviceId = GameManager::sharedGameManager()->getRanking(rankingId).lobiId;
    // The service id and callback are captured by value, as the answer may arrive after this call
    // has returned.
    NativeExt::LobiNativeBridge::getRankingList([serviceId, callback](const std::string& text) {
        parseRankingList(text, serviceId, callback);
    });
}

namespace {

// Null for a missing key or a value that is not an object. The pointer refers into the parsed
// document and is valid only as long as that lives.
const picojson::value* member(const picojson::value& object, const char* key) {
    if (!object.is<picojson::object>()) return nullptr;
    const auto& map = object.get<picojson::object>();
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Accepts a null object, so lookups can be chained without a check at each level. A JSON number is
// not text and gives null.
const std::string* textMember(const picojson::value* object, const char* key) {
    const picojson::value* value = object ? member(*object, key) : nullptr;
    return value && value->is<std::string>() ? &value->get<std::string>() : nullptr;
}

}  // namespace

bool RankingManager::parseCount(const std::string& text, int& value) {
    // The leading decimal integer, as the service writes it ("12", "5pt"; empty is 0). Ranks
    // and scores are never negative: a sign of minus is out of range like a number too long.
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) i = text.size();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // "-5" is refused, while a minus with no digit after it falls through and reads as 0.
        if (text[i] == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) return false;
        ++i;
    }
    long long n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        n = n * 10 + (text[i] - '0');
        // Checked after each digit, so n never exceeds the int maximum before the next
        // multiplication and cannot overflow long long: "2147483647" passes, "2147483648" is
        // refused. `value` is left untouched on refusal.
        if (n > std::numeric_limits<int>::max()) return false;
    }
    value = static_cast<int>(n);
    return true;
}

// The callback runs once per matching entry, and not at all when the text is no JSON, has no
// "rankings" array or holds no usable match.
void RankingManager::parseRankingList(const std::string& text, const std::string& serviceId,
                                      const RankCallback& callback) {
    picojson::value document;
    // Host text: a number beyond double's range must not end the game either.
    std::string error = engine::parseJson(text, document);
    if (!error.empty()) {
        engine::log("ranking list: not JSON (%s)", error.c_str());
        return;
    }
    const picojson::value* list = member(document, "rankings");
    if (!list || !list->is<picojson::array>()) return;
    for (const auto& entry : list->get<picojson::array>()) {
        const std::string* id = textMember(member(entry, "ranking"), "id");
        const picojson::value* order = member(entry, "order");
        // Entries of another shape are skipped, not guessed at.
        if (!id || *id != serviceId || !order || !order->is<picojson::object>()) continue;
        if (order->get<picojson::object>().empty()) continue;
        const std::string* rank = textMember(order, "rank");
        const std::string* name = textMember(order, "name");
        const std::string* score = textMember(order, "score");
        if (!rank || !name || !score || !callback) continue;
        int rankValue = 0, scoreValue = 0;
        if (!parseCount(*rank, rankValue) || !parseCount(*score, scoreValue)) {
            engine::log("ranking list: rank or score of %s out of range; entry skipped", serviceId.c_str());
            continue;
        }
        callback(rankValue, *name, scoreValue);
    }
}
