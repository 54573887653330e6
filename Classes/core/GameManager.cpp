/*
 * Keeps the player's state in memory, fills it from the database at start and writes changed
 * records back, either at once through saveData or on the save thread after a cleared stage. A
 * clear is paid into memory first and taken back from a snapshot if it cannot be stored, so the
 * saving methods finish a pending save before they take a snapshot or write. The remaining methods
 * work out from the stage, area, event and reward tables what the screens need: the current stage,
 * the newest open area, the reward due. In event mode the stage number, progress and rewards come
 * from the event ranking whose term covers the present time.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/GameSettings.h"
#include "core/Log.h"
#include "core/AdstirUtil.h"
#include "core/SoundManager.h"
#include "data/DatabaseStatus.h"
#include "data/SaveWorker.h"
#include "data/StringUtil.h"
#include "data/TimeUtil.h"
#include "data/sqliteDAO.h"
#include "host/AdNativeBridge.h"
#include "host/CommonNativeBridge.h"
#include "host/NotificationNativeBridge.h"
#include "layout/ActionTimeline.h"
#include "layout/CSLoader.h"
#include "ui/Text.h"
#include "ui/Widget.h"

GameManager* GameManager::m_mySingleton = nullptr;

namespace {

// An interval beyond this many turns is a mistake in the data, not a wish for no adverts.
constexpr int kMaxAdInterval = 100000;

// An absent column reads as 0, and so does text that does not start with a number.
int number(const sqliteDAO::Row& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? 0 : std::atoi(it->second.c_str());
}

// Only the exact text "1" counts as true; an absent column is false.
bool flag(const sqliteDAO::Row& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->second == "1";
}

sqliteDAO* table(sqliteDAO::kTable kind) { return sqliteDAO::getInstance(kind); }

// A C-style variadic with the format attribute, so the compiler checks every call's arguments.
[[gnu::format(printf, 1, 2)]] std::string format(const char* fmt, ...) {
    // vsnprintf would cut longer text, but the longest row built here is twelve numbers, well
    // below this size.
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

}  // namespace

// Created on first use; resetForTests assigns over the same object, so pointers already handed out
// stay valid.
GameManager* GameManager::sharedGameManager() {
    if (!m_mySingleton) m_mySingleton = new GameManager();
    return m_mySingleton;
}

void GameManager::resetForTests() {
    // A save still in flight belongs to the state being thrown away.
    finishPendingSave();
    *this = GameManager();
}

// Scores are held in memory XORed with this mask, and applying it a second time gives the score
// back: with a mask of 5, a score of 100 is held as 97, and 97 ^ 5 is 100 again.
unsigned int GameManager::scoreMask() { return GameSettings::getInstance().scoreMask; }

void GameManager::setStageNumber(int stage) {
    if (stage < 1) return;
    m_stageNumber = stage;
    m_pageNumber = stage / 16;
}

void GameManager::setPageNumber(int page) {
    if (page >= 0) m_pageNumber = page;
}

void GameManager::setEventPageNumber(int page) {
    if (page >= 0) m_eventPageNumber = page;
}

void GameManager::setTutorialProgress(TutorialProgress progress) {
    // Just these two steps may be set from outside; another value is logged and the old progress
    // stays.
    if (progress != kTutorialFirstClear && progress != kTutorialDone) {
        engine::log("error : inputed invalid tutorial progress.");
        return;
    }
    m_tutorialProgress = progress;
}

bool GameManager::getIsEnableShowInterstitial() {
    // Reading uses the flag up: a second call returns false until the flag is set again.
    bool due = m_isEnableShowInterstitial;
    m_isEnableShowInterstitial = false;
    return due;
}

// --- loading and saving ---

namespace {
// The player's rows; a table that cannot be read whole marks the database unusable, so the
// defaults that stand in for it are never saved over the player's data.
sqliteDAO::Rows userRows(sqliteDAO::kTable kind) {
    sqliteDAO::Rows rows;
    // After an error the rows read so far are still returned and the game runs on them, but
    // saveData then refuses to write.
    int rc = table(kind)->readAllData(rows);
    if (rc != 0)
        DatabaseStatus::markUnusable(table(kind)->tableName + " cannot be read: " + sqliteDAO::describe(rc));
    return rows;
}
}  // namespace

// The settings must be loaded before the volumes and the notification set-up, which read them. The
// flag set at the end is what lets setLocalPush register reminders.
void GameManager::initialize() {
    // The save thread starts now rather than on the winning hit's frame.
    SaveWorker::instance();
    loadUserCharacters();
    loadUserData();
    loadUserStages();
    loadUserRankings();
    loadUserConfig();
    SoundManager::getInstance()->setBackgroundMusicVolume(m_userConfig.isBGMOn ? 1.0f : 0.0f);
    SoundManager::getInstance()->setVolumeSE(m_userConfig.isSEOn ? 1.0f : 0.0f);
    if (m_userConfig.isNotiOn) {
        NativeExt::NotificationNativeBridge::initNotification();
        NativeExt::CommonNativeBridge::registerRemoteNoti();
    }
    m_hasFinishedInitialization = true;
}

void GameManager::loadUserCharacters() {
    auto rows = userRows(sqliteDAO::kUserCharacter);
    if (rows.empty()) {
        // The starting character, written by the next save; not "new": nobody drew it.
        userCharacters[1] = UserCharacter{1, false, 1, false};
        return;
    }
    for (const auto& row : rows) {
        int id = number(row, "id");
        // The last field marks the record as saved, so pendingWrites leaves it out until a change
        // clears the mark.
        userCharacters[id] = UserCharacter{id, flag(row, "isNew"), number(row, "count"), true};
    }
}

void GameManager::loadUserData() {
    for (const auto& row : userRows(sqliteDAO::kUserData)) {
        int progress = number(row, "tutorialProgress");
        // A tutorial left half way starts again.
        m_tutorialProgress = static_cast<TutorialProgress>(progress <= 1 ? 0 : progress);
        m_heart = number(row, "heart");
        // A missing or zero id falls back to character 1, the starting one.
        m_currentCharaId = number(row, "myCharaId") == 0 ? 1 : number(row, "myCharaId");
        m_titleAdCount = number(row, "titleAdCount");
        m_menuAdCount = number(row, "menuAdCount");
        m_nextAdCount = number(row, "nextAdCount");
        m_isDailyShare = flag(row, "isDailyShare");
        m_dailyShareRecoverTime = std::atol(row.count("dailyShareRecoverTime") ? row.at("dailyShareRecoverTime").c_str() : "0");
        m_isMovieEnable = flag(row, "isMovieEnable");
        m_movieRecoverTime = std::atol(row.count("movieRecoverTime") ? row.at("movieRecoverTime").c_str() : "0");
        // A master version is any whole number the document carries, past an int's range too.
        m_version = std::strtoll(row.count("versionNumber") ? row.at("versionNumber").c_str() : "0", nullptr, 10);
    }
}

void GameManager::loadUserStages() {
    for (const auto& row : userRows(sqliteDAO::kUserStage)) {
        int id = number(row, "id");
        userStages[id] = UserStage{id, true};
    }
}

void GameManager::loadUserRankings() {
    for (const auto& row : userRows(sqliteDAO::kUserRanking)) {
        int id = number(row, "id");
        UserRanking record;
        // The file holds the plain score and memory the masked one, so the mask goes on here and
        // comes off again in getRankingScore when the row is written.
        record.score = static_cast<int>(static_cast<unsigned>(number(row, "score")) ^ scoreMask());
        record.id = id;
        record.rank = number(row, "rank");
        record.hasAwarded = flag(row, "hasAwarded");
        record.progress = number(row, "progress");
        record.loopCount = number(row, "loopCount");
        record.saved = true;
        userRankings[id] = record;
    }
}

void GameManager::loadUserConfig() {
    for (const auto& row : userRows(sqliteDAO::kUserConfig)) {
        // Loaded as not saved, so the next save writes the settings row again even if nothing
        // changed.
        m_userConfig = UserConfig{number(row, "id"), flag(row, "isBGMOn"), flag(row, "isSEOn"), flag(row, "isNotiOn"), false};
    }
}

// Builds the rows of one save: the single user data row goes in each time, the other records only
// while they are marked unsaved. The values must stand in the same order as the column names
// beside them, since nothing else links the two.
std::vector<sqliteDAO::Replace> GameManager::pendingWrites() {
    std::vector<sqliteDAO::Replace> writes;
    writes.push_back({table(sqliteDAO::kUserData),
                      "id, heart, myCharaId, tutorialProgress, titleAdCount, menuAdCount, nextAdCount, "
                      "isDailyShare, dailyShareRecoverTime, isMovieEnable, movieRecoverTime, versionNumber",
                      format("1, %d, %d, %d, %d, %d, %d, %d, %ld, %d, %ld, %lld", m_heart, m_currentCharaId,
                             static_cast<int>(m_tutorialProgress), m_titleAdCount, m_menuAdCount, m_nextAdCount,
                             m_isDailyShare ? 1 : 0, m_dailyShareRecoverTime, m_isMovieEnable ? 1 : 0,
                             m_movieRecoverTime, static_cast<long long>(m_version))});
    for (const auto& [id, record] : userCharacters) {
        // Records without a positive id are placeholders, not something the player owns, and stay
        // out of the file.
        if (id <= 0 || record.id <= 0 || record.saved) continue;
        writes.push_back({table(sqliteDAO::kUserCharacter), "id, isNew, count",
                          format("%d,%d,%d", record.id, record.isNew ? 1 : 0, record.count)});
    }
    for (const auto& [id, record] : userStages) {
        if (id <= 0 || record.id <= 0 || record.saved) continue;
        writes.push_back({table(sqliteDAO::kUserStage), "id", format("%d", record.id)});
    }
    if (m_userConfig.id > 0 && !m_userConfig.saved) {
        writes.push_back({table(sqliteDAO::kUserConfig), "id, isBGMOn, isSEOn, isNotiOn",
                          format("%d, %d, %d, %d", m_userConfig.id, m_userConfig.isBGMOn ? 1 : 0,
                                 m_userConfig.isSEOn ? 1 : 0, m_userConfig.isNotiOn ? 1 : 0)});
    }
    for (const auto& [id, record] : userRankings) {
        if (id <= 0 || record.id <= 0 || record.saved) continue;
        // getRankingScore takes the mask off, so this column gets the plain number that
        // loadUserRankings expects.
        writes.push_back({table(sqliteDAO::kUserRanking), "id, rank, progress, hasAwarded, score, loopCount",
                          format("%d, %d, %d, %d, %d, %d", record.id, record.rank, record.progress,
                                 record.hasAwarded ? 1 : 0, getRankingScore(id), record.loopCount)});
    }
    return writes;
}

// Applies the same tests as pendingWrites, so the ids listed are those the save stores. Rankings
// and settings are not listed; they keep their unsaved mark and go into later saves again.
GameManager::Written GameManager::unsavedRecords() const {
    Written written;
    for (const auto& [id, record] : userCharacters)
        if (id > 0 && record.id > 0 && !record.saved) written.characters.push_back(id);
    for (const auto& [id, record] : userStages)
        if (id > 0 && record.id > 0 && !record.saved) written.stages.push_back(id);
    return written;
}

// Only once the whole save is stored do the records it wrote count as saved.
void GameManager::markWritten(const Written& written) {
    // The count test keeps operator[] from creating an empty record for an id that has gone since
    // the save was queued.
    for (int id : written.characters)
        if (userCharacters.count(id)) userCharacters[id].saved = true;
    for (int id : written.stages)
        if (userStages.count(id)) userStages[id].saved = true;
}

GameManager::Records GameManager::records() const { return Records{m_heart, userStages, userRankings, userCharacters}; }

// Puts back hearts, stages, rankings and characters only. Advert counters, tutorial progress and
// the other single values keep whatever a failed change made of them.
void GameManager::restore(const Records& before) {
    m_heart = before.heart;
    userStages = before.stages;
    userRankings = before.rankings;
    userCharacters = before.characters;
}

bool GameManager::saveData() {
    // A trial run reports success without writing, so callers go on as after a real save.
    if (m_isTrialRun) return true;
    // In the order they were made: a clear's save in flight is over before this one starts.
    finishPendingSave();
    // Never written over: the file is the player's, even when this run cannot use it.
    if (!DatabaseStatus::isUsable()) return false;
    Written written = unsavedRecords();
    std::string error;
    // A failure here also blocks later saves, because the database is then marked unusable, and
    // the records keep their unsaved marks.
    if (sqliteDAO::replaceAllBySentence(pendingWrites(), &error) != 0) {
        DatabaseStatus::markUnusable("saving failed: " + error);
        return false;
    }
    markWritten(written);
    return true;
}

// The blocking form of startRecordClear: it waits for the save thread, after which m_lastClear
// holds this clear's result.
bool GameManager::recordClear(int hearts) {
    startRecordClear(hearts);
    finishPendingSave();
    return m_lastClear.stored;
}

// Pays the clear into memory at once and queues the save, so hearts and progress already show the
// new values while the file is still being written. The result arrives in completeClearSave.
void GameManager::startRecordClear(int hearts) {
    // An earlier clear must be settled first: if its save failed later, its restore would wipe out
    // this clear as well.
    finishPendingSave();
    ClearPayout payout;
    // One above the last settled clear, so a reader of m_lastClear can tell this result from the
    // previous one.
    payout.serial = m_lastClear.serial + 1;
    // Has to be taken before the payment, as it is what a failed save goes back to.
    const Records before = records();
    if (m_isEventStage) payEventClear(payout);
    else payNormalClear(hearts, payout);
    if (m_isTrialRun || !DatabaseStatus::isUsable()) {
        // A trial stores nothing and counts as stored; an unusable file is never written over.
        completeClearSave(payout, before, Written{}, m_isTrialRun, "the database cannot be used");
        return;
    }
    std::vector<std::string> statements;
    // The rows become plain text here, so the queued job carries its own copy and does not read
    // the maps while play goes on.
    for (const sqliteDAO::Replace& write : pendingWrites()) statements.push_back(sqliteDAO::replaceStatement(write));
    Written written = unsavedRecords();
    const std::string path = table(sqliteDAO::kUserData)->getDBPath();
    // The winning hit's frame only queues it: the commit's fdatasync calls run on the save thread.
    SaveWorker::instance().submit(path, GameSettings::getInstance().dbPassphrase, std::move(statements),
                                  [payout, before, written](bool stored, const std::string& error) {
                                      sharedGameManager()->completeClearSave(payout, before, written, stored, error);
                                  });
}

// Settles a clear whether it was stored, failed or never queued. The error text is used only if
// the database was still usable, so an earlier reason is not replaced.
void GameManager::completeClearSave(ClearPayout payout, const Records& before, const Written& written, bool stored,
                                    const std::string& error) {
    payout.stored = stored;
    m_lastClear = payout;
    if (stored) {
        markWritten(written);
        return;
    }
    // Nothing of the clear is shown as paid that is not in the file; the clear screen tells.
    if (DatabaseStatus::isUsable() && !m_isTrialRun) DatabaseStatus::markUnusable("saving failed: " + error);
    // m_lastClear still lists the amounts of the clear that was taken back, so a reader has to
    // look at its stored field before showing them as paid.
    restore(before);
}

bool GameManager::isSaveInFlight() const { return SaveWorker::instance().busy(); }

void GameManager::finishPendingSave() { SaveWorker::instance().finish(); }

// Runs a change and keeps it only if it can be saved; a null moment fails silently, otherwise the
// player is told. The change should touch just what records() covers, since nothing else is rolled
// back.
bool GameManager::storeChange(const std::function<void()>& change, const char* moment) {
    // Must precede the snapshot: finishing a failed clear restores older records, and a snapshot
    // taken earlier would bring the unpaid clear back.
    finishPendingSave();
    const Records before = records();
    change();
    if (moment ? saveDataOrTell(moment) : saveData()) return true;
    restore(before);
    return false;
}

// The 999 cap limits what a reward pays; it never takes away hearts held above it.
void GameManager::payHearts(int hearts) {
    // From 990, a reward of 20 gives 999, not 1010; a holder of 1200 keeps 1200, and a negative
    // reward pays nothing.
    if (m_heart < 999) m_heart = std::min(999, m_heart + std::max(0, hearts));
}

void GameManager::payNormalClear(int hearts, ClearPayout& payout) {
    // Asked before the clear is added: does this clear complete the quota that opens the next area?
    // The count of clears still needed is refreshed first (it is only as new as its last caller).
    getNewestUnlockStage();
    // Has to be asked before the stage is recorded on the next line, because isUnlockArea is true
    // only for a stage not yet cleared.
    payout.areaOpened = isUnlockArea();
    // A stage cleared earlier keeps its record, so a replay does not mark it as unsaved.
    if (getUserStage(m_stageNumber).id <= 0) userStages[m_stageNumber] = UserStage{m_stageNumber, false};
    payHearts(hearts);
    if (!payout.areaOpened) return;
    // The row is that of the area being opened, one after the stage's own: stages 1 to 8 give 2,
    // stages 9 to 16 give 3. A negative reward counts as 0.
    payout.areaReward = std::max(0, getAreaUnlock((m_stageNumber - 1) / 8 + 2).reward);
    payHearts(payout.areaReward);
}

// A clear moves the player on; the last stage of the loop starts the next loop and pays its reward.
void GameManager::payEventClear(ClearPayout& payout) {
    const int eventId = getEventRankingId();
    const Ranking event = getRanking(eventId);
    // A record made here holds its score masked, as every ranking record does.
    addUserRanking(eventId);
    UserRanking& record = userRankings[eventId];
    record.saved = false;
    record.progress += 1;
    // For an event from stage 101 to 110 the loop has ten stages, so the first nine clears end
    // here and the tenth goes on to the reward.
    if (record.progress != event.stageEnd - event.stageTop + 1) return;
    // Must come before loopCount is raised, because the lookup asks for loopCount + 1: during the
    // first loop the count is 0 and the reward for loop 1 is found.
    payout.loopReward = getCurrentRankingLoopReward();
    payout.loopCompleted = payout.loopReward.quantity > 0;
    // The next loop starts even if no reward was found for this one.
    record.loopCount += 1;
    record.progress = 0;
    if (payout.loopCompleted) payLoopReward(payout.loopReward);
}

void GameManager::payLoopReward(const RankingLoopReward& reward) {
    if (reward.heart_or_chara) {
        payHearts(reward.quantity);
        return;
    }
    if (reward.charaId <= 0) {
        engine::log("event loop reward %d names no character; nothing is given", reward.id);
        return;
    }
    UserCharacter& owned = userCharacters[reward.charaId];
    // A character the player did not have starts at count 0 and marked new; the next line makes it
    // 1. One already owned keeps its new mark as it is.
    if (owned.id <= 0) owned = UserCharacter{reward.charaId, true, 0, false};
    owned.count += 1;
    owned.saved = false;
}

bool GameManager::saveDataOrTell(const char* moment) {
    if (saveData()) return true;
    tellSaveFailed(moment);
    return false;
}

void GameManager::tellSaveFailed(const char* moment) {
    engine::log("%s: the save did not reach the file", moment);
    std::string text = getWord("saveFailed");
    // getWord returns an empty text if the word is not in the table, and the built-in message
    // makes sure the box still says something.
    NativeExt::CommonNativeBridge::showMsgBox(text.empty() ? "データを保存できませんでした。" : text);
}

// --- hearts, rankings, adverts, reminders ---

void GameManager::gainHearts(float amount) {
    if (!std::isfinite(amount) || amount <= 0 || m_heart >= 999) return;
    // The amount is limited before the cast, because a float too large for an int has no defined
    // conversion. Fractions are dropped, so 2.9 adds 2 hearts. Nothing is saved here.
    m_heart = std::min(999, m_heart + static_cast<int>(std::min(amount, 999.0f)));
}

// Adds an empty record if there is none. It is marked saved, so one that is only created is not
// written; callers that change it must clear the mark. The bare mask stands for a score of 0.
void GameManager::addUserRanking(int rankingId) {
    if (userRankings.count(rankingId)) return;
    UserRanking record;
    record.score = static_cast<int>(scoreMask());
    record.id = rankingId;
    record.saved = true;
    userRankings[rankingId] = record;
}

// Returns a copy and does not add to the map, so looking up a ranking never played leaves nothing
// behind to save.
UserRanking GameManager::getUserRanking(int id) const {
    auto it = userRankings.find(id);
    if (it != userRankings.end()) return it->second;
    UserRanking record;
    record.score = static_cast<int>(scoreMask());
    return record;
}

int GameManager::getRankingScore(int rankingId) {
    return static_cast<int>(static_cast<unsigned>(getUserRanking(rankingId).score) ^ scoreMask());
}

void GameManager::setRankingScore(int rankingId, int score) {
    // A writer: the record it writes is a real one (with its id), so the next save stores it.
    addUserRanking(rankingId);
    UserRanking& record = userRankings[rankingId];
    record.score = static_cast<int>(static_cast<unsigned>(score) ^ scoreMask());
    record.saved = false;
}

// Uses find, because operator[] would add the missing key and later lookups would then get 0, not
// their fallback.
float GameManager::getParameter(const std::string& key, float fallback) const {
    auto it = parameters.find(key);
    return it == parameters.end() ? fallback : it->second;
}

int GameManager::getParameterInt(const std::string& key, int fallback, int low, int high) const {
    auto it = parameters.find(key);
    if (it == parameters.end()) return fallback;
    // Compared as doubles: every int is exact there, so no value past `high` slips into the cast.
    double value = it->second;
    // A value out of range gives the fallback, not the nearest limit. With a range of 0 to 10, 2.7
    // passes and becomes 2, while 10.5 is refused.
    if (!std::isfinite(value) || value < low || value > high) {
        engine::log("parameter %s = %g is out of range [%d, %d]; %d is used", key.c_str(), value, low, high, fallback);
        return fallback;
    }
    return static_cast<int>(value);
}

std::string GameManager::getWord(const std::string& key) const {
    auto it = words.find(key);
    if (it != words.end()) return it->second;
    // The set remembers keys already reported, so a word asked for on each screen is logged once.
    if (m_missingWords.insert(key).second) engine::log("word \"%s\" is missing", key.c_str());
    return "";
}

// Counts down the counter of the given type, then tests all three: whichever has run out makes an
// advert due and is set to its interval again. With an interval of 3 the counter goes 3, 2, 1, and
// the third call is due. Before the tutorial is done no counter moves.
bool GameManager::isEnableShowAdAndCountdown(AdType type) {
    if (m_tutorialProgress < kTutorialDone) return false;
    if (type == kAdTitle) --m_titleAdCount;
    if (type == kAdMenu) --m_menuAdCount;
    if (type == kAdNext) --m_nextAdCount;
    bool due = false;
    auto rearm = [&](int& count, const char* key) {
        if (count > 0) return;
        // A missing or refused interval becomes 0, which leaves the counter run out and makes the
        // next call due as well.
        count = getParameterInt(key, 0, 0, kMaxAdInterval);
        due = true;
    };
    rearm(m_titleAdCount, "titleAdInterval");
    rearm(m_menuAdCount, "menuAdInterval");
    rearm(m_nextAdCount, "nextAdInterval");
    return due;
}

void GameManager::setLocalPush() {
    // Old reminders go first, before the checks, so switching notifications off also removes those
    // already planned, and repeated calls do not pile them up.
    NativeExt::NotificationNativeBridge::cancelAll();
    if (!m_hasFinishedInitialization) {
        engine::log("gamemaster has not initialized.");
        return;
    }
    if (localPushes.empty()) {
        engine::log("local push data is empty.");
        return;
    }
    if (!m_userConfig.isNotiOn) {
        engine::log("setting push NO.");
        return;
    }
    for (const auto& [id, push] : localPushes) {
        NativeExt::NotificationNativeBridge::registerNotificationOnce(static_cast<float>(push.seconds), push.text, id);
    }
}

void GameManager::createNativeAd(engine::Vec2 position, engine::Size size, engine::Size frame) {
    // The place and size are kept for remakeNativeAd. The frame is not, so a remade advert uses
    // its own size as the frame.
    nativeAdX = static_cast<int>(position.x);
    nativeAdY = static_cast<int>(position.y);
    nativeAdWidth = static_cast<int>(size.width);
    nativeAdHeight = static_cast<int>(size.height);
    NativeExt::AdNativeBridge::createNendNative(nativeAdX, nativeAdY, nativeAdWidth, nativeAdHeight,
                                                static_cast<int>(frame.width), static_cast<int>(frame.height));
}

void GameManager::remakeNativeAd() {
    // A zero size means createNativeAd has not stored a usable place yet, so there is nothing to
    // make again.
    if (nativeAdWidth == 0 || nativeAdHeight == 0) return;
    NativeExt::AdNativeBridge::createNendNative(nativeAdX, nativeAdY, nativeAdWidth, nativeAdHeight, nativeAdWidth,
                                                nativeAdHeight);
}

void GameManager::showNativeAd() {
    m_isNativeAdShow = true;
    NativeExt::AdNativeBridge::showNendNative();
}

void GameManager::hideNativeAd() {
    m_isNativeAdShow = false;
    NativeExt::AdNativeBridge::hideNendNative();
}

namespace {

engine::Node* childNamed(engine::Node* parent, const char* name) {
    // Null passes through, so lookups can be nested and a missing layer simply gives null at the
    // end.
    return parent ? parent->getChildByName(name) : nullptr;
}

void setButtonEnabled(engine::Node* node, const char* name, bool enabled) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(childNamed(node, name));
    if (widget) widget->setEnabled(enabled);
}

void setMinutesText(engine::Node* node, const char* group, int minutes) {
    auto* text = dynamic_cast<engine::ui::Text*>(childNamed(childNamed(node, group), "Text_time"));
    if (!text) return;
    text->setString(std::to_string(minutes));
    text->setTextHorizontalAlignment(engine::TextHAlignment::Center);
}

}  // namespace

// Sets up the reward button in its open or waiting state. Layouts may lack some of the named
// children; the helpers skip those, so one method serves several screens.
void GameManager::initRewardButton(engine::Node* node, bool small) {
    if (!node) return;
    // This call may itself end a cool-down that has run out, so it is made once and its answer
    // used for the animation, the buttons and the minutes alike.
    bool enabled = MLUtil::AdstirUtil::getAdstirEnable();
    if (auto* timeline = engine::CSLoader::createTimeline("res/reward.csb")) {
        node->runAction(timeline);
        // The animation name is put together from state and size: "on_S" for an open small button,
        // "off_L" for a waiting large one.
        timeline->play(std::string(enabled ? "on_" : "off_") + (small ? "S" : "L"), false);
    }
    setButtonEnabled(node, "btn_reward", enabled);
    setButtonEnabled(node, "btn_reward2", enabled);
    if (!enabled) {
        int minutes = MLUtil::AdstirUtil::getAdstirRemainTime();
        setMinutesText(node, "Clear_btm_reward4_9", minutes);
        setMinutesText(node, "Clear_btm_reward3_8", minutes);
        return;
    }
    for (const char* name : {"btn_reward", "btn_reward2"}) {
        engine::Node* pop = childNamed(childNamed(node, name), "clear_reward_pop");
        auto* timeline = pop ? engine::CSLoader::createTimeline("res/clear_btm_reward.csb") : nullptr;
        if (!timeline) continue;
        pop->runAction(timeline);
        timeline->play("reward_pop", true);
    }
}

// --- master data and stage lookups ---

int GameManager::getAreaIdByStageId(int stage) const { return (stage - 1) / 8 + 1; }

// Takes the area from the stage's row, whereas getAreaIdByStageId works it out as eight stages to
// an area. The two agree only if the table is laid out that way.
int GameManager::getAreaId(int stage) { return number(table(sqliteDAO::kStage)->getDataById(stage), "areaId"); }

int GameManager::getAreaColorId(int stage) {
    return number(table(sqliteDAO::kArea)->getDataById(getAreaId(stage)), "areaColorId");
}

// A stage counts as existing once its row names a map.
bool GameManager::isExistsStageById(int stage) {
    return !table(sqliteDAO::kTiled)->getOneDataById(stage, "tmx").empty();
}

// In event mode this also overwrites m_stageNumber, so methods that read the field directly see
// the event stage only after this has run.
int GameManager::currentStageId() {
    if (!m_isEventStage) return m_stageNumber;
    // The page number stays: the event page keeps its own.
    const int eventId = getEventRankingId();
    // Progress counts the clears in this loop, so with a first stage of 101, progress 0 is stage
    // 101 and progress 3 is stage 104.
    m_stageNumber = getUserRanking(eventId).progress + getRanking(eventId).stageTop;
    return m_stageNumber;
}

// Picks one of four tables by mode and kind, and goes through currentStageId, so it also refreshes
// the stage number during an event.
std::string GameManager::currentStageColumn(const std::string& column, bool tiled) {
    int id = currentStageId();
    sqliteDAO::kTable kind = tiled ? (m_isEventStage ? sqliteDAO::kTiledEvent : sqliteDAO::kTiled)
                                   : (m_isEventStage ? sqliteDAO::kStageEvent : sqliteDAO::kStage);
    return table(kind)->getOneDataById(id, column);
}

int GameManager::currentAreaId() { return std::atoi(currentStageColumn("areaId", false).c_str()); }

std::string GameManager::getCurrentStageTmx() { return currentStageColumn("tmx", true); }

std::string GameManager::getCurrentBgPath() {
    std::string key = getArea(currentAreaId()).bgKey;
    // The key comes from downloaded data: it may name a picture, never a path.
    if (!MLUtil::StringUtil::isPlainName(key)) {
        engine::log("area background key \"%s\" is not a plain name; using the default", key.c_str());
        key = Area().bgKey;
    }
    return "res/images/BG_" + key + ".jpg";
}

void GameManager::initWallColor() {
    const Area area = getArea(currentAreaId());
    m_wallColor = engine::Color4B(static_cast<uint8_t>(area.red), static_cast<uint8_t>(area.green),
                                  static_cast<uint8_t>(area.blue), 255);
}

int GameManager::getCurrentStageHeart() {
    // Event stages pay no hearts per clear; their reward comes at the end of a loop.
    if (m_isEventStage) return 0;
    auto row = table(sqliteDAO::kStage)->getDataById(m_stageNumber);
    // The column depends on whether the stage has a record, so this must be read before the clear
    // is recorded to get the first-clear amount.
    return getUserStage(m_stageNumber).id > 0 ? number(row, "cleardHeart") : number(row, "heart");
}

// Gives the first gap in the cleared stages, or the number of records if there is none below it:
// stages 1, 3 and 4 give 2, stages 1 to 3 give 3, and no stages give 0.
int GameManager::getNewestCleardStage() {
    int count = static_cast<int>(userStages.size());
    for (int i = 1; i < count; ++i) {
        auto it = userStages.find(i);
        if (it == userStages.end() || it->second.id <= 0) return i;
    }
    return count;
}

int GameManager::getStageCount(bool event) {
    return table(event ? sqliteDAO::kTiledEvent : sqliteDAO::kTiled)->countAlldata();
}

// Returns the last stage the player may enter and leaves in m_requireClearCount how many clears
// the next area still needs. With a quota of 6 for area 1 and five of stages 1 to 8 cleared, it
// returns 8 and leaves 1; a sixth clear moves the search on to area 2.
int GameManager::getNewestUnlockStage() {
    // This early answer, the first area only, leaves m_requireClearCount as it was.
    if (areaUnlocks.empty() || userStages.empty()) return 8;
    std::map<int, int> cleared;
    for (const auto& [id, record] : userStages) {
        // Groups of eight counted from 0: stage 8 falls in group 0, stage 9 in group 1. Area i is
        // therefore group i - 1 below.
        if (record.id > 0) ++cleared[(record.id - 1) / 8];
    }
    int unlockCount = static_cast<int>(areaUnlocks.size());
    int stages = getStageCount(false);
    for (int i = 1; i < unlockCount; ++i) {
        // An area row may come before its stages: an area without its first stage opens nothing.
        if (stages > 0 && !isExistsStageById(8 * i + 1)) break;
        int quota = getAreaUnlock(i).clearCount;
        if (cleared[i - 1] < quota) {
            m_requireClearCount = quota - cleared[i - 1];
            return 8 * i;
        }
    }
    // Every quota met: the highest stage there is (all areas open), and no clear left to count
    // down, so no later clear announces an area.
    m_requireClearCount = 0;
    return stages > 0 ? stages : 8 * unlockCount;
}

// True if clearing the current stage now would meet the quota: one clear is missing, the stage
// lies in the newest open area, and it has not been cleared before. The count is tested before
// getNewestUnlockStage refreshes it, so callers run that method first.
bool GameManager::isUnlockArea() {
    if (m_isEventStage || m_requireClearCount != 1) return false;
    return getAreaIdByStageId(getNewestUnlockStage()) == getAreaIdByStageId(m_stageNumber) &&
           getUserStage(m_stageNumber).id <= 0;
}

bool GameManager::isEnableEvent() {
    const Ranking event = getRanking(getEventRankingId());
    if (event.id < 0) return false;
    // The term is tested again because getEventRankingId names a ranking even when none is
    // running.
    return MLUtil::TimeUtil::isDuringTheTerm(event.start, event.end);
}

// Takes the first ranking whose term covers the present time. With none running it falls back to
// the first in the table, and to 1 if the table is empty, so callers get an id but not proof of a
// live event.
int GameManager::getEventRankingId() {
    for (const auto& [id, ranking] : rankings) {
        if (MLUtil::TimeUtil::isDuringTheTerm(ranking.start, ranking.end)) return id;
    }
    return rankings.empty() ? 1 : rankings.begin()->first;
}

// Returns 0 if the event has no loop reward.
int GameManager::getEventFirstLoopRewardId() {
    const int eventId = getEventRankingId();
    for (const auto& [id, reward] : rankingLoopRewards) {
        if (reward.ranking_id == eventId) return id;
    }
    return 0;
}

std::string GameManager::getCharaCsbPath(int charaId) {
    // An id of 0 or less asks for the player's current character, and character 1 stands in if
    // that is unset too.
    if (charaId <= 0) charaId = m_currentCharaId;
    if (charaId <= 0) charaId = 1;
    std::string name = getCharacter(charaId).csbName;
    if (name.empty()) name = "01_01";
    // The name comes from downloaded data: it may pick a layout, never a path.
    if (!MLUtil::StringUtil::isPlainName(name)) {
        engine::log("character %d: layout name \"%s\" is not a plain name; using 01_01", charaId, name.c_str());
        name = "01_01";
    }
    return "res/chara_" + name + ".csb";
}

// Returns how many more copies the next evolution needs, or -1 if no step is left or none exists.
// With steps needing 3 and 6 copies, owning 2 gives 1, owning 3 gives 0, owning 4 gives 2 and
// owning 7 gives -1.
int GameManager::getRequiredCharaCount(int materialId) {
    std::map<int, Character> evolutions;
    for (const auto& [id, character] : characters) {
        // Keyed by unlockNum to walk the steps in order; the loop below relies on these numbers
        // running from 1 without gaps.
        if (character.materialId == materialId) evolutions[character.unlockNum] = character;
    }
    int owned = getUserCharacter(materialId).count;
    int steps = static_cast<int>(evolutions.size());
    for (int n = 1; n <= steps; ++n) {
        int needed = evolutions[n].materialCount;
        if (owned <= needed) return needed - owned;
    }
    return -1;
}

std::string GameManager::getPresentStringByRank(int rank) {
    if (rank <= 0) return "なし";
    const int eventId = getEventRankingId();
    for (const auto& [id, present] : rankingPresents) {
        if (present.ranking_id != eventId) continue;
        // Both ends of the range belong to it, and the first matching row wins if ranges overlap.
        if (present.rank_top > rank || rank > present.rank_bottom) continue;
        if (present.heart_or_chara) return "ハート × " + std::to_string(present.quantity);
        return getCharacter(present.charaId).name + " × " + std::to_string(present.quantity);
    }
    return "なし";
}

// Looks up the reward for the loop being played, which is one more than the loops finished. With
// rows for loops 1 to 2 and 3 to 5, loop 4 finds the second row, and loop 9 gets it too as the
// last one seen.
RankingLoopReward GameManager::getCurrentRankingLoopReward() {
    const int eventId = getEventRankingId();
    int loop = getUserRanking(eventId).loopCount + 1;
    const RankingLoopReward* last = nullptr;
    for (const auto& [id, reward] : rankingLoopRewards) {
        if (reward.ranking_id != eventId) continue;
        if (reward.loop_start <= loop && loop <= reward.loop_end) return reward;
        last = &reward;
    }
    // Past the last range: the last reward keeps being paid, so a long event still rewards.
    if (last) return *last;
    return RankingLoopReward();
}

int GameManager::getBannerId() {
    // Cumulative weights: each banner's chance is its share of the total, whatever the weights' size.
    WeightedPool pool;
    for (const auto& [id, banner] : banners) pool.add(id, banner.probability);
    // Also keeps an empty pool away from the remainder taken below.
    if (pool.empty()) return 1;
    // lrand48 gives 31 bits; a larger total takes a second draw for the high bits.
    uint64_t random = static_cast<uint64_t>(lrand48());
    if (pool.total() > (uint64_t{1} << 31)) random = random << 31 | static_cast<uint64_t>(lrand48());
    // With weights 10, 30 and 60 the remainder runs from 0 to 99, which gives the banners 10, 30
    // and 60 chances in a hundred.
    int drawn = pool.at(random % pool.total());
    int count = static_cast<int>(banners.size());
    // Callers get a number from 1 to the banner count; an id outside that range is replaced by 1.
    return drawn < 1 || drawn > count ? 1 : drawn;
}

std::string GameManager::getShareText(bool isClear) {
    std::string text;
    if (m_isEventStage) {
        const int eventId = getEventRankingId();
        const Ranking event = getRanking(eventId);
        // The event text carries the unmasked score and is the same for a clear and a failure;
        // isClear matters only for normal stages.
        text = event.rankingName + "で" + std::to_string(getRankingScore(eventId)) + "人の" + getGirl(event.targetId).girlName +
               "を射抜きました！";
    } else {
        text = "ステージ" + std::to_string(m_stageNumber) + getWord(isClear ? "shareClear" : "shareFailed");
    }
    // The result is a format text, not a finished message: its three string places are left for
    // the caller to fill.
    return text + "%s %s \n %s";
}
