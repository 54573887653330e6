// The one process-wide holder of the player's state and of the master tables every screen and
// stage object asks about. Main thread only: host callbacks are handed over to it first.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/MasterCache.h"
#include "data/ObstacleInfo.h"
#include "data/Records.h"
#include "data/WeightedPool.h"
#include "data/sqliteDAO.h"
#include "engine/core/Types.h"

// A fixed underlying type: a stored value beyond 2 is kept as it is.
enum TutorialProgress : int { kTutorialNone = 0, kTutorialFirstClear = 1, kTutorialDone = 2 };
enum AdType { kAdTitle = 0, kAdMenu = 1, kAdNext = 2 };

// A getter and a setter per plain property; the few that check their argument are written out.
#define GM_PROPERTY(Type, member, Stem, Default)      \
protected:                                            \
    Type member = Default;                            \
                                                      \
public:                                               \
    virtual Type get##Stem() const { return member; } \
    virtual void set##Stem(Type value) { member = std::move(value); }  // NOLINT(bugprone-macro-parentheses): a field

class GameManager {
public:
    static GameManager* sharedGameManager();
    virtual ~GameManager() = default;

    /// Puts every field back to its first-launch default (tests and a fresh start only).
    void resetForTests();

    // --- player state ---
    virtual int getStageNumber() const { return m_stageNumber; }
    /// Values below 1 are ignored; also turns to the stage-select page of that stage.
    virtual void setStageNumber(int stage);
    virtual int getPageNumber() const { return m_pageNumber; }
    virtual void setPageNumber(int page);
    virtual int getEventPageNumber() const { return m_eventPageNumber; }
    virtual void setEventPageNumber(int page);
    virtual TutorialProgress getTutorialProgress() const { return m_tutorialProgress; }
    /// Only 1 and 2 are accepted.
    virtual void setTutorialProgress(TutorialProgress progress);
    /// Any progress, 0 included: the designer tools replay stages as a given player.
    void resetTutorialProgress(TutorialProgress progress) { m_tutorialProgress = progress; }
    /// Returns the flag and clears it.
    virtual bool getIsEnableShowInterstitial();
    virtual void setIsEnableShowInterstitial(bool value) { m_isEnableShowInterstitial = value; }
    virtual const ObstacleInfo& getFailedObsInfo() const { return m_failedObsInfo; }
    virtual void setFailedObsInfo(const ObstacleInfo& info) { m_failedObsInfo = info; }
    virtual engine::Color4B getWallColor() const { return m_wallColor; }
    virtual void setWallColor(engine::Color4B color) { m_wallColor = color; }
    virtual UserConfig getUserConfig() const { return m_userConfig; }
    virtual void setUserConfig(const UserConfig& config) { m_userConfig = config; }

    GM_PROPERTY(bool, m_hasFinishedInitialization, HasFinishedInitialization, false)
    GM_PROPERTY(int, m_currentCharaId, CurrentCharaId, 1)
    GM_PROPERTY(int, m_viewCharaId, ViewCharaId, 1)
    GM_PROPERTY(int, m_heart, Heart, 0)
    GM_PROPERTY(int, m_gachaCost, GachaCost, 0)
    GM_PROPERTY(int, m_continueCost, ContinueCost, 0)
    GM_PROPERTY(bool, m_isPopShow, IsPopShow, false)
    GM_PROPERTY(int, m_defHeart, DefHeart, 2)
    GM_PROPERTY(int, m_defArrow, DefArrow, 5)
    GM_PROPERTY(int, m_requireClearCount, RequireClearCount, 4)
    GM_PROPERTY(int, m_eyeBrow, EyeBrow, 2)
    GM_PROPERTY(int, m_titleAdCount, TitleAdCount, 2)
    GM_PROPERTY(int, m_menuAdCount, MenuAdCount, 2)
    GM_PROPERTY(int, m_nextAdCount, NextAdCount, 2)
    GM_PROPERTY(bool, m_isEventStage, IsEventStage, false)
    GM_PROPERTY(bool, m_isResetGirl, IsResetGirl, true)
    GM_PROPERTY(bool, m_isDailyShare, IsDailyShare, true)
    GM_PROPERTY(long, m_dailyShareRecoverTime, DailyShareRecoverTime, -1)
    GM_PROPERTY(bool, m_isVideoSkipped, IsVideoSkipped, false)
    GM_PROPERTY(bool, m_isAdstirVideoPlaying, IsAdstirVideoPlaying, false)
    GM_PROPERTY(bool, m_isConversion, IsConversion, false)
    GM_PROPERTY(bool, m_isAdstirVideoInitialized, IsAdstirVideoInitialized, false)
    GM_PROPERTY(bool, m_isMovieEnable, IsMovieEnable, true)
    GM_PROPERTY(long, m_movieRecoverTime, MovieRecoverTime, -1)
    GM_PROPERTY(bool, m_isNewestStageShow, IsNewestStageShow, false)
    GM_PROPERTY(bool, m_isVerifiedTimeCorrect, IsVerifiedTimeCorrect, false)
    GM_PROPERTY(bool, m_isTutorialGacha, IsTutorialGacha, false)
    GM_PROPERTY(bool, m_isPushPopShow, IsPushPopShow, false)
    GM_PROPERTY(bool, m_isNativeAdShow, IsNativeAdShow, false)
    GM_PROPERTY(int, m_visibleRect, VisibleRect, 0)
    GM_PROPERTY(std::string, m_screenName, ScreenName, "")
    GM_PROPERTY(int64_t, m_version, Version, 0)
    /// Designer trials (the solver) replay a stage many times: their clears store nothing.
    GM_PROPERTY(bool, m_isTrialRun, IsTrialRun, false)

public:
    void initialize();
    /// Writes everything due in one transaction: all of it is stored or none. False when it
    /// could not be stored (the database is then marked unusable and later saves are refused).
    bool saveData();
    /// The current stage is cleared: records the clear and pays the stage's `hearts` and the
    /// reward of an area it opens (normal stages), or moves the event on and pays a completed
    /// loop's reward (event stages), then saves at once: a reward is never paid without its
    /// clear, nor lost when the game dies before the clear screen is over. The clear screen
    /// only shows it (getLastClear). When it cannot be stored nothing of it is kept in memory
    /// either, and false is returned.
    /// An event clear adds `eventPoints` to every ranking's score in the same save, so a save
    /// that fails takes the points back too; the scores are sent once the save is stored.
    /// Waits for the save (startRecordClear and finishPendingSave) and returns whether it stored.
    bool recordClear(int hearts, int eventPoints = 0);
    /// recordClear without the wait: the clear is paid in memory now and saved on the save
    /// thread; getLastClear tells the payout once the save is over (finishPendingSave, or the
    /// main-thread queue a frame later). A save that fails puts the change back then.
    void startRecordClear(int hearts, int eventPoints = 0);
    /// A clear's save is queued or running, or its completion has not run yet.
    bool isSaveInFlight() const;
    /// Waits for a clear's save in flight and runs its completion now. Every synchronous save,
    /// every reader of the file and every end of a run calls it first.
    void finishPendingSave();
    const ClearPayout& getLastClear() const { return m_lastClear; }
    /// saveData, and when it fails the player is told (one log line and a message box naming
    /// `moment`). The result of saveData.
    bool saveDataOrTell(const char* moment);
    /// Makes `change` to the player's records and stores it in one save. When the save fails,
    /// hearts, stages, rankings and characters are put back as they were and false comes back, so
    /// nothing is shown as paid that is not in the file. `moment` tells the player (saveDataOrTell);
    /// null leaves the telling to the caller.
    bool storeChange(const std::function<void()>& change, const char* moment);
    /// Tells the player that something could not be saved.
    void tellSaveFailed(const char* moment);
    void addHeart(int n) { m_heart += n; }
    /// A reward of `amount` hearts (a master parameter: truncated, refused when not finite or
    /// negative) up to the 999 the counter shows; hearts already held above it are kept.
    void gainHearts(float amount);
    int getShowHeart() const { return m_heart > 999 ? 999 : m_heart; }
    bool isEnableGacha() const { return m_heart >= m_gachaCost; }
    void addUserRanking(int rankingId);
    bool isEnableShowAdAndCountdown(AdType type);
    void setLocalPush();
    void createNativeAd(engine::Vec2 position, engine::Size size, engine::Size frame);
    void remakeNativeAd();
    void showNativeAd();
    void hideNativeAd();

    /// The ranking score of a record, unmasked; and its writer.
    int getRankingScore(int rankingId);
    void setRankingScore(int rankingId, int score);
    /// The mask scores are held under (a setting; the same on every install).
    static unsigned int scoreMask();

    // --- master data and stage lookups ---
    int getAreaIdByStageId(int stage) const;
    int getAreaId(int stage);
    int getAreaColorId(int stage);
    bool isExistsStageById(int stage);
    std::string getCurrentStageTmx();
    std::string getCurrentBgPath();
    void initWallColor();
    int getCurrentStageHeart();
    int getNewestCleardStage();
    int getNewestUnlockStage();
    bool isUnlockArea();
    bool isEnableEvent();
    /// The event: the first ranking in id order whose term holds the local time now; when none
    /// runs, the first ranking (1 when there is none).
    int getEventRankingId();
    /// The first loop reward id of the event (0 when it has none).
    int getEventFirstLoopRewardId();
    std::string getCharaCsbPath(int charaId);
    int getRequiredCharaCount(int materialId);
    std::string getPresentStringByRank(int rank);
    RankingLoopReward getCurrentRankingLoopReward();
    int getBannerId();
    std::string getShareText(bool isClear);
    /// The number of stages the tables hold (normal or event).
    int getStageCount(bool event);

    // Copies of single records: an absent id reads as the default record and inserts nothing.
    UserCharacter getUserCharacter(int id) const { return copyOf(userCharacters, id); }
    UserStage getUserStage(int id) const { return copyOf(userStages, id); }
    /// An absent record reads as score 0 (held masked, as a new record holds it).
    UserRanking getUserRanking(int id) const;
    Character getCharacter(int id) const { return copyOf(getCharacters(), id); }
    Girl getGirl(int id) const { return copyOf(getGirls(), id); }
    Ranking getRanking(int id) const { return copyOf(getRankings(), id); }
    Area getArea(int id) const { return copyOf(getAreas(), id); }
    AreaUnlock getAreaUnlock(int id) const { return copyOf(getAreaUnlocks(), id); }
    Banner getBanner(int id) const { return copyOf(getBanners(), id); }
    RankingLoopReward getRankingLoopReward(int id) const { return copyOf(getRankingLoopRewards(), id); }
    /// An absent key reads as the default record (no layout, no lines).
    ObstacleInfo getJammer(const std::string& key) const { return copyOf(getJammers(), key); }
    /// An absent key reads as `fallback` (0) and inserts nothing.
    float getParameter(const std::string& key, float fallback = 0) const { return m_master.getParameter(key, fallback); }
    /// A parameter as a whole number: `fallback` when absent, not finite or outside
    /// [low, high] (downloaded data: a NaN or 1e30 must never reach a cast to int).
    int getParameterInt(const std::string& key, int fallback, int low, int high) const {
        return m_master.getParameterInt(key, fallback, low, high);
    }
    /// An absent key reads as empty text; the first read of each absent key is logged.
    std::string getWord(const std::string& key) const { return m_master.getWord(key); }

    // Player records, read and updated directly by the screens.
    std::map<int, UserCharacter> userCharacters;
    std::map<int, UserStage> userStages;
    std::map<int, UserRanking> userRankings;

    // The master tables (read only; the loading scene fills them after its import).
    /// Fills the master cache from the tables and takes the whole-number parameters (costs,
    /// default hearts and arrows, the gacha's chance) from it.
    void loadMaster();
    /// The cache's tables to fill by hand (tests and the desktop's staged screens only).
    MasterTables& editMaster() { return m_master.editTables(); }
    const std::map<int, Character>& getCharacters() const { return m_master.tables().characters; }
    const std::map<int, Area>& getAreas() const { return m_master.tables().areas; }
    const std::map<int, AreaUnlock>& getAreaUnlocks() const { return m_master.tables().areaUnlocks; }
    const std::map<int, Girl>& getGirls() const { return m_master.tables().girls; }
    const WeightedPool& getGachaPool() const { return m_master.tables().gachaPool; }
    const std::map<int, Ranking>& getRankings() const { return m_master.tables().rankings; }
    const std::map<int, RankingPresent>& getRankingPresents() const { return m_master.tables().rankingPresents; }
    const std::map<int, RankingLoopReward>& getRankingLoopRewards() const { return m_master.tables().rankingLoopRewards; }
    const std::map<std::string, ObstacleInfo>& getJammers() const { return m_master.tables().jammers; }
    const std::map<int, LocalPush>& getLocalPushes() const { return m_master.tables().localPushes; }
    const std::map<int, BannerImage>& getBannerImages() const { return m_master.tables().bannerImages; }
    const std::map<int, Banner>& getBanners() const { return m_master.tables().banners; }
    const std::map<std::string, float>& getParameters() const { return m_master.tables().parameters; }
    const std::map<std::string, std::string>& getWords() const { return m_master.tables().words; }

    /// The girl record ids of the running stage's girls, in the order they were placed (ids, not
    /// nodes: the clear screen reads them after the stage's nodes may be gone), and the create
    /// numbers of those already hit.
    std::vector<int> stageGirls;
    std::vector<int> hitGirlNumbers;

    int nativeAdX = 0, nativeAdY = 0, nativeAdWidth = 0, nativeAdHeight = 0;

protected:
    GameManager() = default;

private:
    template <typename Key, typename Record>
    static Record copyOf(const std::map<Key, Record>& records, const Key& key) {
        auto it = records.find(key);
        return it == records.end() ? Record() : it->second;
    }
    std::vector<sqliteDAO::Replace> pendingWrites();
    void payHearts(int hearts);
    void payNormalClear(int hearts, ClearPayout& payout);
    void payEventClear(int points, ClearPayout& payout);
    void addEventPoints(int points);
    void payLoopReward(const RankingLoopReward& reward);
    /// What a save is about to write, to count as saved once it is stored.
    struct Written {
        std::vector<int> stages, characters;
    };
    /// What storeChange puts back when a save fails.
    struct Records {
        int heart = 0;
        std::map<int, UserStage> stages;
        std::map<int, UserRanking> rankings;
        std::map<int, UserCharacter> characters;
    };
    Written unsavedRecords() const;
    void markWritten(const Written& written);
    Records records() const;
    void restore(const Records& before);
    void completeClearSave(ClearPayout payout, const Records& before, const Written& written, bool stored,
                           const std::string& error);
    /// The id of the current stage row; for an event stage also stored as the stage number.
    int currentStageId();
    std::string currentStageColumn(const std::string& column, bool tiled);
    int currentAreaId();
    void loadUserCharacters();
    void loadUserData();
    void loadUserStages();
    void loadUserRankings();
    void loadUserConfig();

    static GameManager* m_mySingleton;
    int m_stageNumber = 1;
    int m_pageNumber = 0;
    int m_eventPageNumber = 0;
    TutorialProgress m_tutorialProgress = kTutorialNone;
    bool m_isEnableShowInterstitial = false;
    ObstacleInfo m_failedObsInfo;
    engine::Color4B m_wallColor{128, 128, 128, 255};
    UserConfig m_userConfig;
    ClearPayout m_lastClear;
    MasterCache m_master;
};

#undef GM_PROPERTY
