#include "core/GameManager.h"

#include <cstdio>
#include <cstdlib>

#include "core/GameSettings.h"
#include "core/Log.h"
#include "core/AdstirUtil.h"
#include "core/SoundManager.h"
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

int number(const sqliteDAO::Row& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? 0 : std::atoi(it->second.c_str());
}

bool flag(const sqliteDAO::Row& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->second == "1";
}

sqliteDAO* table(sqliteDAO::kTable kind) { return sqliteDAO::getInstance(kind); }

std::string format(const char* fmt, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

}  // namespace

GameManager* GameManager::sharedGameManager() {
    if (!m_mySingleton) m_mySingleton = new GameManager();
    return m_mySingleton;
}

void GameManager::resetForTests() { *this = GameManager(); }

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

void GameManager::initialize() {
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
    auto rows = table(sqliteDAO::kUserCharacter)->getAllData();
    if (rows.empty()) {
        // The starting character, written by the next save.
        userCharacters[1] = UserCharacter{1, true, 1, false};
        return;
    }
    for (const auto& row : rows) {
        int id = number(row, "id");
        userCharacters[id] = UserCharacter{id, flag(row, "isNew"), number(row, "count"), true};
    }
}

void GameManager::loadUserData() {
    for (const auto& row : table(sqliteDAO::kUserData)->getAllData()) {
        int progress = number(row, "tutorialProgress");
        // A tutorial left half way starts again.
        m_tutorialProgress = static_cast<TutorialProgress>(progress <= 1 ? 0 : progress);
        m_heart = number(row, "heart");
        m_currentCharaId = number(row, "myCharaId") == 0 ? 1 : number(row, "myCharaId");
        m_titleAdCount = number(row, "titleAdCount");
        m_menuAdCount = number(row, "menuAdCount");
        m_nextAdCount = number(row, "nextAdCount");
        m_isDailyShare = flag(row, "isDailyShare");
        m_dailyShareRecoverTime = std::atol(row.count("dailyShareRecoverTime") ? row.at("dailyShareRecoverTime").c_str() : "0");
        m_isMovieEnable = flag(row, "isMovieEnable");
        m_movieRecoverTime = std::atol(row.count("movieRecoverTime") ? row.at("movieRecoverTime").c_str() : "0");
        m_version = number(row, "versionNumber");
    }
}

void GameManager::loadUserStages() {
    for (const auto& row : table(sqliteDAO::kUserStage)->getAllData()) {
        int id = number(row, "id");
        userStages[id] = UserStage{id, true};
    }
}

void GameManager::loadUserRankings() {
    for (const auto& row : table(sqliteDAO::kUserRanking)->getAllData()) {
        int id = number(row, "id");
        UserRanking record;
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
    for (const auto& row : table(sqliteDAO::kUserConfig)->getAllData()) {
        m_userConfig = UserConfig{number(row, "id"), flag(row, "isBGMOn"), flag(row, "isSEOn"), flag(row, "isNotiOn"), false};
    }
}

void GameManager::saveData() {
    table(sqliteDAO::kUserData)
        ->replaceBySentence("id, heart, myCharaId, tutorialProgress, titleAdCount, menuAdCount, nextAdCount, "
                            "isDailyShare, dailyShareRecoverTime, isMovieEnable, movieRecoverTime, versionNumber",
                            format("1, %d, %d, %d, %d, %d, %d, %d, %ld, %d, %ld, %d", m_heart, m_currentCharaId,
                                   static_cast<int>(m_tutorialProgress), m_titleAdCount, m_menuAdCount, m_nextAdCount,
                                   m_isDailyShare ? 1 : 0, m_dailyShareRecoverTime, m_isMovieEnable ? 1 : 0,
                                   m_movieRecoverTime, m_version));
    for (auto& [id, record] : userCharacters) {
        if (id <= 0 || record.id <= 0 || record.saved) continue;
        table(sqliteDAO::kUserCharacter)
            ->replaceBySentence("id, isNew, count", format("%d,%d,%d", record.id, record.isNew ? 1 : 0, record.count));
        record.saved = true;
    }
    for (auto& [id, record] : userStages) {
        if (id <= 0 || record.id <= 0 || record.saved) continue;
        table(sqliteDAO::kUserStage)->replaceBySentence("id", format("%d", record.id));
        record.saved = true;
    }
    if (m_userConfig.id > 0 && !m_userConfig.saved) {
        table(sqliteDAO::kUserConfig)
            ->replaceBySentence("id, isBGMOn, isSEOn, isNotiOn",
                                format("%d, %d, %d, %d", m_userConfig.id, m_userConfig.isBGMOn ? 1 : 0,
                                       m_userConfig.isSEOn ? 1 : 0, m_userConfig.isNotiOn ? 1 : 0));
    }
    for (auto& [id, record] : userRankings) {
        if (id <= 0 || record.id <= 0 || record.saved) continue;
        table(sqliteDAO::kUserRanking)
            ->replaceBySentence("id, rank, progress, hasAwarded, score, loopCount",
                                format("%d, %d, %d, %d, %d, %d", record.id, record.rank, record.progress,
                                       record.hasAwarded ? 1 : 0, getRankingScore(id), record.loopCount));
    }
}

// --- hearts, rankings, adverts, reminders ---

void GameManager::addUserRanking(int rankingId) {
    if (userRankings.count(rankingId)) return;
    UserRanking record;
    record.score = static_cast<int>(scoreMask());
    record.id = rankingId;
    record.saved = true;
    userRankings[rankingId] = record;
}

int GameManager::getRankingScore(int rankingId) {
    return static_cast<int>(static_cast<unsigned>(userRankings[rankingId].score) ^ scoreMask());
}

void GameManager::setRankingScore(int rankingId, int score) {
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
        count = static_cast<int>(parameters[key]);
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

namespace {

engine::Node* childNamed(engine::Node* parent, const char* name) {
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

void GameManager::initRewardButton(engine::Node* node, bool small) {
    if (!node) return;
    bool enabled = MLUtil::AdstirUtil::getAdstirEnable();
    if (auto* timeline = engine::CSLoader::createTimeline("res/reward.csb")) {
        node->runAction(timeline);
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

int GameManager::getAreaId(int stage) { return number(table(sqliteDAO::kStage)->getDataById(stage), "areaId"); }

int GameManager::getAreaColorId(int stage) {
    return number(table(sqliteDAO::kArea)->getDataById(getAreaId(stage)), "areaColorId");
}

bool GameManager::isExistsStageById(int stage) {
    return !table(sqliteDAO::kTiled)->getOneDataById(stage, "tmx").empty();
}

int GameManager::currentStageId() {
    if (!m_isEventStage) return m_stageNumber;
    int top = rankings.count(1) ? rankings[1].stageTop : 0;
    // The page number stays: the event page keeps its own.
    m_stageNumber = userRankings[1].progress + top;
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
    std::string key = areas[currentAreaId()].bgKey;
    // The key comes from downloaded data: it may name a picture, never a path.
    if (!MLUtil::StringUtil::isPlainName(key)) {
        engine::log("area background key \"%s\" is not a plain name; using the default", key.c_str());
        key = Area().bgKey;
    }
    return "res/images/BG_" + key + ".jpg";
}

void GameManager::initWallColor() {
    const Area& area = areas[currentAreaId()];
    m_wallColor = engine::Color4B(static_cast<uint8_t>(area.red), static_cast<uint8_t>(area.green),
                                  static_cast<uint8_t>(area.blue), 255);
}

int GameManager::getCurrentStageHeart() {
    if (m_isEventStage) return 0;
    auto row = table(sqliteDAO::kStage)->getDataById(m_stageNumber);
    return userStages[m_stageNumber].id > 0 ? number(row, "cleardHeart") : number(row, "heart");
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
    if (areaUnlocks.empty() || userStages.empty()) return 8;
    std::map<int, int> cleared;
    for (const auto& [id, record] : userStages) {
        if (record.id > 0) ++cleared[(record.id - 1) / 8];
    }
    int unlockCount = static_cast<int>(areaUnlocks.size());
    for (int i = 1; i < unlockCount; ++i) {
        int quota = areaUnlocks[i].clearCount;
        if (cleared[i - 1] < quota) {
            m_requireClearCount = quota - cleared[i - 1];
            return 8 * i;
        }
    }
    // Every quota met: the highest stage there is (all areas open).
    int stages = getStageCount(false);
    return stages > 0 ? stages : 8 * unlockCount;
}

bool GameManager::isUnlockArea() {
    if (m_isEventStage || m_requireClearCount != 1) return false;
    return getAreaIdByStageId(getNewestUnlockStage()) == getAreaIdByStageId(m_stageNumber) &&
           userStages[m_stageNumber].id <= 0;
}

bool GameManager::isEnableEvent() {
    const Ranking& event = rankings[1];
    if (event.id < 0) return false;
    return MLUtil::TimeUtil::isDuringTheTerm(event.start, event.end);
}

std::string GameManager::getCharaCsbPath(int charaId) {
    if (charaId <= 0) charaId = m_currentCharaId;
    if (charaId <= 0) charaId = 1;
    std::string name = characters[charaId].csbName;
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
    for (const auto& [id, character] : characters) {
        if (character.materialId == materialId) evolutions[character.unlockNum] = character;
    }
    int owned = userCharacters[materialId].count;
    int steps = static_cast<int>(evolutions.size());
    for (int n = 1; n <= steps; ++n) {
        int needed = evolutions[n].materialCount;
        if (owned <= needed) return needed - owned;
    }
    return -1;
}

std::string GameManager::getPresentStringByRank(int rank) {
    if (rank <= 0) return "なし";
    for (const auto& [id, present] : rankingPresents) {
        if (present.rank_top > rank || rank > present.rank_bottom) continue;
        if (present.heart_or_chara) return "ハート × " + std::to_string(present.quantity);
        return characters[present.charaId].name + " × " + std::to_string(present.quantity);
    }
    return "なし";
}

RankingLoopReward GameManager::getCurrentRankingLoopReward() {
    int loop = userRankings[1].loopCount + 1;
    for (const auto& [id, reward] : rankingLoopRewards) {
        if (reward.loop_start <= loop && loop <= reward.loop_end) return reward;
    }
    // Past the last range: the last reward keeps being paid, so a long event still rewards.
    if (!rankingLoopRewards.empty()) return rankingLoopRewards.rbegin()->second;
    return RankingLoopReward();
}

int GameManager::getBannerId() {
    // Cumulative weights: each banner's chance is its share of the total, whatever the weights' size.
    WeightedPool pool;
    for (const auto& [id, banner] : banners) pool.add(id, banner.probability);
    if (pool.empty()) return 1;
    // lrand48 gives 31 bits; a larger total takes a second draw for the high bits.
    uint64_t random = static_cast<uint64_t>(lrand48());
    if (pool.total() > (uint64_t{1} << 31)) random = random << 31 | static_cast<uint64_t>(lrand48());
    int drawn = pool.at(random % pool.total());
    int count = static_cast<int>(banners.size());
    return drawn < 1 || drawn > count ? 1 : drawn;
}

std::string GameManager::getShareText(bool isClear) {
    std::string text;
    if (m_isEventStage) {
        const Ranking& event = rankings[1];
        text = event.rankingName + "で" + std::to_string(getRankingScore(1)) + "人の" + girls[event.targetId].girlName +
               "を射抜きました！";
    } else {
        text = "ステージ" + std::to_string(m_stageNumber) + words[isClear ? "shareClear" : "shareFailed"];
    }
    return text + "%s %s \n %s";
}
