#include "state/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "data/DatabaseStatus.h"
#include "data/GameSettings.h"
#include "data/RowReader.h"
#include "data/SaveWorker.h"
#include "data/StringUtil.h"
#include "data/TimeUtil.h"
#include "data/sqliteDAO.h"
#include "engine/core/Log.h"
#include "native/AdNativeBridge.h"
#include "native/CommonNativeBridge.h"
#include "native/NotificationNativeBridge.h"
#include "state/RankingManager.h"
#include "state/SoundManager.h"

GameManager* GameManager::m_mySingleton = nullptr;

namespace {

// An interval beyond this many turns is a mistake in the data, not a wish for no adverts.
constexpr int kMaxAdInterval = 100000;


sqliteDAO* table(sqliteDAO::kTable kind) { return sqliteDAO::getInstance(kind); }

}  // namespace

GameManager* GameManager::sharedGameManager() {
    if (!m_mySingleton) m_mySingleton = new GameManager();
    return m_mySingleton;
}

void GameManager::resetForTests() {
    // A save still in flight belongs to the state being thrown away.
    finishPendingSave();
    *this = GameManager();
}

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
    if (progress != kTutorialFirstClear && progress != kTutorialDone) {
        engine::log("error : inputed invalid tutorial progress.");
        return;
    }
    m_tutorialProgress = progress;
}

bool GameManager::getIsEnableShowInterstitial() {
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
    int rc = table(kind)->readAllData(rows);
    if (rc != 0)
        DatabaseStatus::markUnusable(table(kind)->tableName + " cannot be read: " + sqliteDAO::describe(rc));
    return rows;
}
}  // namespace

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
        int id = RowReader::number(row, "id");
        userCharacters[id] = UserCharacter{id, RowReader::flag(row, "isNew"), RowReader::number(row, "count"), true};
    }
}

void GameManager::loadUserData() {
    for (const auto& row : userRows(sqliteDAO::kUserData)) {
        int progress = RowReader::number(row, "tutorialProgress");
        // A tutorial left half way starts again.
        m_tutorialProgress = static_cast<TutorialProgress>(progress <= 1 ? 0 : progress);
        m_heart = RowReader::number(row, "heart");
        m_currentCharaId = RowReader::number(row, "myCharaId") == 0 ? 1 : RowReader::number(row, "myCharaId");
        m_titleAdCount = RowReader::number(row, "titleAdCount");
        m_menuAdCount = RowReader::number(row, "menuAdCount");
        m_nextAdCount = RowReader::number(row, "nextAdCount");
        m_isDailyShare = RowReader::flag(row, "isDailyShare");
        m_dailyShareRecoverTime = static_cast<long>(RowReader::wholeNumber(row, "dailyShareRecoverTime"));
        m_isMovieEnable = RowReader::flag(row, "isMovieEnable");
        m_movieRecoverTime = static_cast<long>(RowReader::wholeNumber(row, "movieRecoverTime"));
        // A master version is any whole number the document carries, past an int's range too.
        m_version = RowReader::wholeNumber(row, "versionNumber");
    }
}

void GameManager::loadUserStages() {
    for (const auto& row : userRows(sqliteDAO::kUserStage)) {
        int id = RowReader::number(row, "id");
        userStages[id] = UserStage{id, true};
    }
}

void GameManager::loadUserRankings() {
    for (const auto& row : userRows(sqliteDAO::kUserRanking)) {
        int id = RowReader::number(row, "id");
        UserRanking record;
        record.score = static_cast<int>(static_cast<unsigned>(RowReader::number(row, "score")) ^ scoreMask());
        record.id = id;
        record.rank = RowReader::number(row, "rank");
        record.hasAwarded = RowReader::flag(row, "hasAwarded");
        record.progress = RowReader::number(row, "progress");
        record.loopCount = RowReader::number(row, "loopCount");
        record.saved = true;
        userRankings[id] = record;
    }
}

void GameManager::loadUserConfig() {
    for (const auto& row : userRows(sqliteDAO::kUserConfig)) {
        m_userConfig = UserConfig{RowReader::number(row, "id"), RowReader::flag(row, "isBGMOn"), RowReader::flag(row, "isSEOn"), RowReader::flag(row, "isNotiOn"), false};
    }
}

std::vector<sqliteDAO::Replace> GameManager::pendingWrites() {
    std::vector<sqliteDAO::Replace> writes;
    writes.push_back({table(sqliteDAO::kUserData),
                      "id, heart, myCharaId, tutorialProgress, titleAdCount, menuAdCount, nextAdCount, "
                      "isDailyShare, dailyShareRecoverTime, isMovieEnable, movieRecoverTime, versionNumber",
                      MLUtil::StringUtil::formatText(
                          "1, %d, %d, %d, %d, %d, %d, %d, %ld, %d, %ld, %lld", m_heart, m_currentCharaId,
                          static_cast<int>(m_tutorialProgress), m_titleAdCount, m_menuAdCount, m_nextAdCount,
                          m_isDailyShare ? 1 : 0, m_dailyShareRecoverTime, m_isMovieEnable ? 1 : 0,
                          m_movieRecoverTime, static_cast<long long>(m_version))});
    for (const auto& [id, record] : userCharacters) {
        if (id <= 0 || record.id <= 0 || record.saved) continue;
        writes.push_back({table(sqliteDAO::kUserCharacter), "id, isNew, count",
                          MLUtil::StringUtil::formatText("%d,%d,%d", record.id, record.isNew ? 1 : 0, record.count)});
    }
    for (const auto& [id, record] : userStages) {
        if (id <= 0 || record.id <= 0 || record.saved) continue;
        writes.push_back({table(sqliteDAO::kUserStage), "id", MLUtil::StringUtil::formatText("%d", record.id)});
    }
    if (m_userConfig.id > 0 && !m_userConfig.saved) {
        writes.push_back({table(sqliteDAO::kUserConfig), "id, isBGMOn, isSEOn, isNotiOn",
                          MLUtil::StringUtil::formatText("%d, %d, %d, %d", m_userConfig.id, m_userConfig.isBGMOn ? 1 : 0,
                                                         m_userConfig.isSEOn ? 1 : 0, m_userConfig.isNotiOn ? 1 : 0)});
    }
    for (const auto& [id, record] : userRankings) {
        if (id <= 0 || record.id <= 0 || record.saved) continue;
        writes.push_back({table(sqliteDAO::kUserRanking), "id, rank, progress, hasAwarded, score, loopCount",
                          MLUtil::StringUtil::formatText("%d, %d, %d, %d, %d, %d", record.id, record.rank,
                                                         record.progress, record.hasAwarded ? 1 : 0,
                                                         getRankingScore(id), record.loopCount)});
    }
    return writes;
}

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
    for (int id : written.characters)
        if (userCharacters.count(id)) userCharacters[id].saved = true;
    for (int id : written.stages)
        if (userStages.count(id)) userStages[id].saved = true;
}

GameManager::Records GameManager::records() const { return Records{m_heart, userStages, userRankings, userCharacters}; }

void GameManager::restore(const Records& before) {
    m_heart = before.heart;
    userStages = before.stages;
    userRankings = before.rankings;
    userCharacters = before.characters;
}

bool GameManager::saveData() {
    if (m_isTrialRun) return true;
    // In the order they were made: a clear's save in flight is over before this one starts.
    finishPendingSave();
    // Never written over: the file is the player's, even when this run cannot use it.
    if (!DatabaseStatus::isUsable()) return false;
    Written written = unsavedRecords();
    std::string error;
    if (sqliteDAO::replaceAllBySentence(pendingWrites(), &error) != 0) {
        DatabaseStatus::markUnusable("saving failed: " + error);
        return false;
    }
    markWritten(written);
    return true;
}

bool GameManager::recordClear(int hearts, int eventPoints) {
    startRecordClear(hearts, eventPoints);
    finishPendingSave();
    return m_lastClear.stored;
}

void GameManager::startRecordClear(int hearts, int eventPoints) {
    finishPendingSave();
    ClearPayout payout;
    payout.serial = m_lastClear.serial + 1;
    const Records before = records();
    if (m_isEventStage) payEventClear(eventPoints, payout);
    else payNormalClear(hearts, payout);
    if (m_isTrialRun || !DatabaseStatus::isUsable()) {
        // A trial stores nothing and counts as stored; an unusable file is never written over.
        completeClearSave(payout, before, Written{}, m_isTrialRun, "the database cannot be used");
        return;
    }
    std::vector<std::string> statements;
    for (const sqliteDAO::Replace& write : pendingWrites()) statements.push_back(sqliteDAO::replaceStatement(write));
    Written written = unsavedRecords();
    const std::string path = table(sqliteDAO::kUserData)->getDBPath();
    // The winning hit's frame only queues it: the commit's fdatasync calls run on the save thread.
    SaveWorker::instance().submit(path, GameSettings::getInstance().dbPassphrase, std::move(statements),
                                  [payout, before, written](bool stored, const std::string& error) {
                                      sharedGameManager()->completeClearSave(payout, before, written, stored, error);
                                  });
}

void GameManager::completeClearSave(ClearPayout payout, const Records& before, const Written& written, bool stored,
                                    const std::string& error) {
    payout.stored = stored;
    m_lastClear = payout;
    if (stored) {
        markWritten(written);
        // Sent only now: the service never holds points the file does not.
        if (payout.event) RankingManager::getInstance()->sendRanking();
        return;
    }
    // Nothing of the clear is shown as paid that is not in the file; the clear screen tells.
    if (DatabaseStatus::isUsable() && !m_isTrialRun) DatabaseStatus::markUnusable("saving failed: " + error);
    restore(before);
}

bool GameManager::isSaveInFlight() const { return SaveWorker::instance().busy(); }

void GameManager::finishPendingSave() { SaveWorker::instance().finish(); }

bool GameManager::storeChange(const std::function<void()>& change, const char* moment) {
    finishPendingSave();
    const Records before = records();
    change();
    if (moment ? saveDataOrTell(moment) : saveData()) return true;
    restore(before);
    return false;
}

// The 999 cap limits what a reward pays; it never takes away hearts held above it.
void GameManager::payHearts(int hearts) {
    if (m_heart < 999) m_heart = std::min(999, m_heart + std::max(0, hearts));
}

void GameManager::payNormalClear(int hearts, ClearPayout& payout) {
    // Asked before the clear is added: does this clear complete the quota that opens the next area?
    // The count of clears still needed is refreshed first (it is only as new as its last caller).
    getNewestUnlockStage();
    payout.areaOpened = isUnlockArea();
    if (getUserStage(m_stageNumber).id <= 0) userStages[m_stageNumber] = UserStage{m_stageNumber, false};
    payHearts(hearts);
    if (!payout.areaOpened) return;
    payout.areaReward = std::max(0, getAreaUnlock((m_stageNumber - 1) / 8 + 2).reward);
    payHearts(payout.areaReward);
}

// A clear moves the player on; the last stage of the loop starts the next loop and pays its reward.
void GameManager::payEventClear(int points, ClearPayout& payout) {
    payout.event = true;
    addEventPoints(points);
    const int eventId = getEventRankingId();
    const Ranking event = getRanking(eventId);
    // A record made here holds its score masked, as every ranking record does.
    addUserRanking(eventId);
    UserRanking& record = userRankings[eventId];
    record.saved = false;
    record.progress += 1;
    if (record.progress != event.stageEnd - event.stageTop + 1) return;
    payout.loopReward = getCurrentRankingLoopReward();
    payout.loopCompleted = payout.loopReward.quantity > 0;
    record.loopCount += 1;
    record.progress = 0;
    if (payout.loopCompleted) payLoopReward(payout.loopReward);
}

// Every ranking counts the points, as the ranking service's scores do.
void GameManager::addEventPoints(int points) {
    for (const auto& [id, ranking] : getRankings()) setRankingScore(id, getRankingScore(id) + points);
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
    NativeExt::CommonNativeBridge::showMsgBox(text.empty() ? "データを保存できませんでした。" : text);
}

// --- hearts, rankings, adverts, reminders ---

void GameManager::gainHearts(float amount) {
    if (!std::isfinite(amount) || amount <= 0 || m_heart >= 999) return;
    m_heart = std::min(999, m_heart + static_cast<int>(std::min(amount, 999.0f)));
}

void GameManager::addUserRanking(int rankingId) {
    if (userRankings.count(rankingId)) return;
    UserRanking record;
    record.score = static_cast<int>(scoreMask());
    record.id = rankingId;
    record.saved = true;
    userRankings[rankingId] = record;
}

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

bool GameManager::isEnableShowAdAndCountdown(AdType type) {
    if (m_tutorialProgress < kTutorialDone) return false;
    if (type == kAdTitle) --m_titleAdCount;
    if (type == kAdMenu) --m_menuAdCount;
    if (type == kAdNext) --m_nextAdCount;
    bool due = false;
    auto rearm = [&](int& count, const char* key) {
        if (count > 0) return;
        count = getParameterInt(key, 0, 0, kMaxAdInterval);
        due = true;
    };
    rearm(m_titleAdCount, "titleAdInterval");
    rearm(m_menuAdCount, "menuAdInterval");
    rearm(m_nextAdCount, "nextAdInterval");
    return due;
}

void GameManager::setLocalPush() {
    NativeExt::NotificationNativeBridge::cancelAll();
    if (!m_hasFinishedInitialization) {
        engine::log("gamemaster has not initialized.");
        return;
    }
    if (getLocalPushes().empty()) {
        engine::log("local push data is empty.");
        return;
    }
    if (!m_userConfig.isNotiOn) {
        engine::log("setting push NO.");
        return;
    }
    for (const auto& [id, push] : getLocalPushes()) {
        NativeExt::NotificationNativeBridge::registerNotificationOnce(static_cast<float>(push.seconds), push.text, id);
    }
}

void GameManager::createNativeAd(engine::Vec2 position, engine::Size size, engine::Size frame) {
    nativeAdX = static_cast<int>(position.x);
    nativeAdY = static_cast<int>(position.y);
    nativeAdWidth = static_cast<int>(size.width);
    nativeAdHeight = static_cast<int>(size.height);
    NativeExt::AdNativeBridge::createNendNative(nativeAdX, nativeAdY, nativeAdWidth, nativeAdHeight,
                                                static_cast<int>(frame.width), static_cast<int>(frame.height));
}

void GameManager::remakeNativeAd() {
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

// --- master data and stage lookups ---

namespace {
// Bounds of the whole-number parameters: hearts a draw or a continue costs, hearts or arrows a
// stage gives, and the gacha's percent chance.
constexpr int kMaxCost = 99999;
constexpr int kMaxCount = 999;
constexpr int kMaxPercent = 100;
}  // namespace

void GameManager::loadMaster() {
    m_master.load();
    // Downloaded numbers: a NaN or 1e30 must not reach the cast. An absent key reads as 0; a bad
    // value keeps what the game held (getParameterInt logs it).
    struct Whole {
        const char* key;
        int low, high;
        int GameManager::*member;
    };
    const Whole wholes[] = {
        {"gachaCost", 0, kMaxCost, &GameManager::m_gachaCost},
        {"continueCost", 0, kMaxCost, &GameManager::m_continueCost},
        {"defHeart", 0, kMaxCount, &GameManager::m_defHeart},
        {"defArrow", 0, kMaxCount, &GameManager::m_defArrow},
        {"eyeBrow", 0, kMaxPercent, &GameManager::m_eyeBrow},
    };
    for (const Whole& w : wholes) {
        int fallback = getParameters().count(w.key) ? this->*w.member : 0;
        this->*w.member = getParameterInt(w.key, fallback, w.low, w.high);
    }
}

int GameManager::getAreaIdByStageId(int stage) const { return (stage - 1) / 8 + 1; }

int GameManager::getAreaId(int stage) { return RowReader::number(table(sqliteDAO::kStage)->getDataById(stage), "areaId"); }

int GameManager::getAreaColorId(int stage) {
    return RowReader::number(table(sqliteDAO::kArea)->getDataById(getAreaId(stage)), "areaColorId");
}

bool GameManager::isExistsStageById(int stage) {
    return !table(sqliteDAO::kTiled)->getOneDataById(stage, "tmx").empty();
}

int GameManager::currentStageId() {
    if (!m_isEventStage) return m_stageNumber;
    // The page number stays: the event page keeps its own.
    const int eventId = getEventRankingId();
    m_stageNumber = getUserRanking(eventId).progress + getRanking(eventId).stageTop;
    return m_stageNumber;
}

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
    if (m_isEventStage) return 0;
    auto row = table(sqliteDAO::kStage)->getDataById(m_stageNumber);
    return getUserStage(m_stageNumber).id > 0 ? RowReader::number(row, "cleardHeart") : RowReader::number(row, "heart");
}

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

int GameManager::getNewestUnlockStage() {
    if (getAreaUnlocks().empty() || userStages.empty()) return 8;
    std::map<int, int> cleared;
    for (const auto& [id, record] : userStages) {
        if (record.id > 0) ++cleared[(record.id - 1) / 8];
    }
    int unlockCount = static_cast<int>(getAreaUnlocks().size());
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

bool GameManager::isUnlockArea() {
    if (m_isEventStage || m_requireClearCount != 1) return false;
    return getAreaIdByStageId(getNewestUnlockStage()) == getAreaIdByStageId(m_stageNumber) &&
           getUserStage(m_stageNumber).id <= 0;
}

bool GameManager::isEnableEvent() {
    const Ranking event = getRanking(getEventRankingId());
    if (event.id < 0) return false;
    return MLUtil::TimeUtil::isDuringTheTerm(event.start, event.end);
}

int GameManager::getEventRankingId() {
    for (const auto& [id, ranking] : getRankings()) {
        if (MLUtil::TimeUtil::isDuringTheTerm(ranking.start, ranking.end)) return id;
    }
    return getRankings().empty() ? 1 : getRankings().begin()->first;
}

int GameManager::getEventFirstLoopRewardId() {
    const int eventId = getEventRankingId();
    for (const auto& [id, reward] : getRankingLoopRewards()) {
        if (reward.ranking_id == eventId) return id;
    }
    return 0;
}

std::string GameManager::getCharaCsbPath(int charaId) {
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

int GameManager::getRequiredCharaCount(int materialId) {
    std::map<int, Character> evolutions;
    for (const auto& [id, character] : getCharacters()) {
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
    for (const auto& [id, present] : getRankingPresents()) {
        if (present.ranking_id != eventId) continue;
        if (present.rank_top > rank || rank > present.rank_bottom) continue;
        if (present.heart_or_chara) return "ハート × " + std::to_string(present.quantity);
        return getCharacter(present.charaId).name + " × " + std::to_string(present.quantity);
    }
    return "なし";
}

RankingLoopReward GameManager::getCurrentRankingLoopReward() {
    const int eventId = getEventRankingId();
    int loop = getUserRanking(eventId).loopCount + 1;
    const RankingLoopReward* last = nullptr;
    for (const auto& [id, reward] : getRankingLoopRewards()) {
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
    for (const auto& [id, banner] : getBanners()) pool.add(id, banner.probability);
    if (pool.empty()) return 1;
    // lrand48 gives 31 bits; a larger total takes a second draw for the high bits.
    uint64_t random = static_cast<uint64_t>(lrand48());
    if (pool.total() > (uint64_t{1} << 31)) random = random << 31 | static_cast<uint64_t>(lrand48());
    int drawn = pool.at(random % pool.total());
    int count = static_cast<int>(getBanners().size());
    return drawn < 1 || drawn > count ? 1 : drawn;
}

std::string GameManager::getShareText(bool isClear) {
    std::string text;
    if (m_isEventStage) {
        const int eventId = getEventRankingId();
        const Ranking event = getRanking(eventId);
        text = event.rankingName + "で" + std::to_string(getRankingScore(eventId)) + "人の" + getGirl(event.targetId).girlName +
               "を射抜きました！";
    } else {
        text = "ステージ" + std::to_string(m_stageNumber) + getWord(isClear ? "shareClear" : "shareFailed");
    }
    return text + "%s %s \n %s";
}
