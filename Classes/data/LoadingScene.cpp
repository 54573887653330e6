/*
 * Runs the launch: shows the loading layout, fetches the version document, downloads and stores
 * the master document when the server's version is newer or the environment is "dev", fills
 * GameManager's caches from the database and opens the next scene. Control moves through the HTTP
 * callbacks, from checkVersionData to onCompleteRequestVersion, then through reloadMasterData and
 * onCompleteRequestMaster or straight to onInitFinish. A failed download or a bad document goes on
 * with the stored tables, while a storage fault ends in stopUnstorable and opens no scene. The
 * flag m_finished is shared by both endings and keeps the hand-over from happening twice.
 */
#include "data/LoadingScene.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/Log.h"
#include "core/AdstirUtil.h"
#include "data/ApiCenter.h"
#include "data/DatabaseStatus.h"
#include "data/ParseCenter.h"
#include "data/ShareUtil.h"
#include "data/SqliteConnection.h"
#include "data/TimeUtil.h"
#include "data/sqliteDAO.h"
#include "gameplay/PhysicsShapeCache.h"
#include "host/NativeBannerLauncher.h"
#include "layout/ActionTimeline.h"
#include "layout/CSLoader.h"
#include "net/HttpResponse.h"
#include "screens/TitleScene.h"
#include "ui/Text.h"

namespace {

sqliteDAO::Rows allRows(sqliteDAO::kTable kind) { return sqliteDAO::getInstance(kind)->getAllData(); }

// An absent column and text that is no number both read as 0, so callers cannot tell them from a
// stored 0; initData puts defaults in where 0 or an empty text would not do.
int num(const sqliteDAO::Row& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? 0 : std::atoi(it->second.c_str());
}

std::string text(const sqliteDAO::Row& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second;
}

// After this long the waiting line also shows the seconds waited, so a stall is plain to see.
constexpr double kShowSecondsAfter = 3.0;

std::string failureReason(engine::HttpResponse* response) {
    if (!response) return "no answer";
    return response->getErrorBuffer().empty() ? "unusable answer" : response->getErrorBuffer();
}

// assetUrl gets its closing slash in GameSettings::set, so with assetEnv "prd" the base ends in
// "prd/resource/" and the document names are appended directly.
std::string documentBase() {
    const GameSettings& settings = GameSettings::getInstance();
    return settings.resolvedAssetUrl() + settings.assetEnv + "/resource/";
}

}  // namespace

// Chooses the scene that follows loading; when it is unset or returns null, onInitFinish opens the
// title.
std::function<engine::Scene*()> LoadingScene::s_nextScene;
bool LoadingScene::s_stoppingUnstorable = false;

bool LoadingScene::parseVersion(const std::string& text, int64_t& version) {
    // Digits, and a fraction only of zeros: the document's numbers arrive as "3" or "3.000000".
    size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    // With "3.000000" the point is at 1, whole is "3" and only zeros follow, so version becomes 3.
    // "3.5", "-1" and ".0" are refused, and so is a run of digits too long for the type, which
    // strtoll reports as ERANGE. On refusal version is left alone.
    if (whole.empty() || whole.find_first_not_of("0123456789") != std::string::npos) return false;
    if (point != std::string::npos && text.find_first_not_of('0', point + 1) != std::string::npos) return false;
    errno = 0;
    long long value = std::strtoll(whole.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    version = value;
    return true;
}

namespace {
// The version a parsed version document carries, checked before it is stored (the INTEGER
// column would turn 1.5 into 1 and keep -1).
bool carriesWholeVersion(const ParseCenter& parser) {
    // The first Structure row names the columns and the first Detail row holds the values at the
    // same positions. A missing table, row or column leaves found empty, which parseVersion
    // refuses, so these cases need no check of their own.
    auto names = parser.parsed.find("version_masterStructure");
    auto records = parser.parsed.find("version_masterDetail");
    std::string found;
    if (names != parser.parsed.end() && !names->second.empty() && records != parser.parsed.end() &&
        !records->second.empty()) {
        const auto& columns = names->second.front();
        const auto& record = records->second.front();
        for (size_t i = 0; i < columns.size() && i < record.size(); ++i)
            if (columns[i] == "versionNumber") found = record[i];
    }
    int64_t version = 0;
    if (LoadingScene::parseVersion(found, version)) return true;
    engine::log("version document: version \"%s\" is not a whole number from 0 up; nothing stored", found.c_str());
    return false;
}
}  // namespace

engine::Scene* LoadingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    LoadingScene* layer = engine::createWithInit<LoadingScene>();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

std::string LoadingScene::versionUrl() { return documentBase() + "version-master.json"; }
std::string LoadingScene::masterUrl() { return documentBase() + "game-master.json.encrypted"; }

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    engine::FileUtils::getInstance().setSearchPaths({"res"});
    m_layout = engine::CSLoader::createNode("res/loading.csb");
    if (m_layout) {
        addChild(m_layout);
        if (auto* timeline = engine::CSLoader::createTimeline("res/loading.csb")) {
            m_layout->runAction(timeline);
            timeline->play("tokai_loop", true);
        }
    }
    schedule([this](float) { refreshWaitingText(); }, "waiting");
    checkVersionData();
    NativeBannerLauncher::bannerInstance(true, "BOTTOM", "CENTER_HORIZONTAL");
    NativeBannerLauncher::loadBannerView();
    return true;
}

void LoadingScene::showWaitingFor(const std::string& what) {
    m_waitingFor = what;
    m_waitStart = std::chrono::steady_clock::now();
    // No computed second count is -1, so the refresh below sees a difference and shows the new
    // text at once.
    m_shownSeconds = -1;
    refreshWaitingText();
}

// Real seconds, not frames: the wait is for the network, whatever the frame rate.
void LoadingScene::refreshWaitingText() {
    auto* label = dynamic_cast<engine::ui::Text*>(m_layout ? m_layout->getChildByName("Text_loading") : nullptr);
    if (!label || m_waitingFor.empty()) return;
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_waitStart).count();
    // A wait of 2.9 seconds counts as 0 and shows the plain text; 3.7 counts as 3 and adds the
    // number. The label is rewritten only when this whole number changes, not on each refresh.
    int seconds = waited < kShowSecondsAfter ? 0 : static_cast<int>(waited);
    if (seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    label->setString(seconds ? m_waitingFor + "（" + std::to_string(seconds) + "秒）" : m_waitingFor);
}

void LoadingScene::checkVersionData() {
    showWaitingFor("データのバージョンを確認中");
    // Kept alive until the answer arrives, whatever happens to the scene meanwhile.
    retain();
    // The target argument is ignored by this form of getData, so only retain keeps this layer
    // valid for the callback, which has to run exactly once to balance it.
    ApiCenter::getInstance()->getData(versionUrl(), engine::HttpRequest::Type::GET, this, "VersionMasterData",
                                      [this](engine::HttpClient*, engine::HttpResponse* response) {
                                          onCompleteRequestVersion(response);
                                          // Must stay last: it may drop the final reference, after
                                          // which nothing of this layer can be touched.
                                          release();
                                      });
}

void LoadingScene::onCompleteRequestVersion(engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        engine::log("getData version master is failed");
        engine::log("version document: %s; playing with the stored master data", failureReason(response).c_str());
        onInitFinish();
        return;
    }
    // onParse returns false both for a bad document and for a failed write. A change in the fault
    // count across the call tells them apart: a bad document lets the game go on with its stored
    // tables, a storage fault stops the launch.
    uint64_t faultsBefore = SqliteConnection::storageFaults();
    if (!onParse(response, ParseCenter::kVersion)) {
        if (SqliteConnection::storageFaults() != faultsBefore) stopUnstorable();
        else onInitFinish();
        return;
    }
    // The version is read back from the table that onParse has just filled.
    auto rows = allRows(sqliteDAO::kVersionMaster);
    if (rows.empty()) {
        engine::log("version master has no row; keeping the stored master data");
        onInitFinish();
        return;
    }
    std::string version = text(rows.front(), "versionNumber");
    if (!parseVersion(version, m_serverVersion)) {
        engine::log("version master: version \"%s\" is not a whole number; keeping the stored master data",
                    version.c_str());
        onInitFinish();
        return;
    }
    GameManager* game = GameManager::sharedGameManager();
    // With 5 stored, a server version of 5 or 4 skips the download and 6 starts it. The "dev"
    // environment downloads on each launch that gets this far.
    if (game->getVersion() >= m_serverVersion && GameSettings::getInstance().assetEnv != "dev") {
        engine::log("****skip download master.");
        onInitFinish();
        return;
    }
    reloadMasterData();
}

void LoadingScene::reloadMasterData() {
    showWaitingFor("新しいデータをダウンロード中");
    // Runs inside the version callback, whose own release follows; this second reference carries
    // the layer on to the master answer.
    retain();
    ApiCenter::getInstance()->getData(masterUrl(), engine::HttpRequest::Type::GET, this, "MasterData",
                                      [this](engine::HttpClient* client, engine::HttpResponse* response) {
                                          onCompleteRequestMaster(client, response);
                                          release();
                                      });
}

void LoadingScene::onCompleteRequestMaster(engine::HttpClient*, engine::HttpResponse* response) {
    GameManager* game = GameManager::sharedGameManager();
    uint64_t faultsBefore = SqliteConnection::storageFaults();
    if (response && response->isSucceed() && onParse(response, ParseCenter::kMaster)) {
        // Recorded only now: a failed download must not make later runs skip the import.
        game->setVersion(m_serverVersion);
        engine::log("master data version %lld imported", static_cast<long long>(m_serverVersion));
    } else if (SqliteConnection::storageFaults() != faultsBefore) {
        // The document was good but the file could not take it: the tables stay empty or old,
        // and a title with nothing behind it would pass that off as a launch.
        stopUnstorable();
        return;
    } else {
        if (!response || !response->isSucceed())
            engine::log("master document: %s", failureReason(response).c_str());
        engine::log("master data not imported; keeping version %lld and the stored tables",
                    static_cast<long long>(game->getVersion()));
    }
    onInitFinish();
}

void LoadingScene::stopUnstorable() {
    engine::log("master data not imported: the database could not store the download; keeping version %lld",
                static_cast<long long>(GameManager::sharedGameManager()->getVersion()));
    // Raised just around markUnusable, which calls the listener before it returns, so code reached
    // from the listener can tell that a failed import caused the stop. If a reason was already
    // recorded, the listener is not called again.
    s_stoppingUnstorable = true;
    DatabaseStatus::markUnusable("the master data could not be stored (the disk is full or the file cannot be written)");
    s_stoppingUnstorable = false;
    // From here on onInitFinish returns at once, so no scene follows and the layer stays on the
    // message below.
    m_finished = true;
    showWaitingFor("データを保存できません");
}

bool LoadingScene::onParse(engine::HttpResponse* response, int kind) {
    if (!response) return false;
    // A file found unusable is never written into, not even the version row.
    if (!DatabaseStatus::isUsable()) {
        engine::log("%s: not stored: the database cannot be used",
                    kind == ParseCenter::kMaster ? "master document" : "version document");
        // No storage fault is counted on this way out, so the callers go on to the next scene with
        // the stored tables.
        return false;
    }
    const std::vector<char>& body = response->getResponseData();
    std::string document(body.begin(), body.end());
    if (kind == ParseCenter::kMaster) {
        const char key = static_cast<char>(GameSettings::getInstance().scrambleKey);
        // XOR with the same byte undoes itself: with a key of 0x21 the byte 0x5A becomes 0x7B, an
        // opening brace. The version document arrives unscrambled and skips this.
        for (char& c : document) c = static_cast<char>(c ^ key);
    }
    ParseCenter parser(kind);
    if (!parser.dataParse(document)) return false;
    // Checked before the import, so a malformed version never replaces the stored row.
    if (kind == ParseCenter::kVersion && !carriesWholeVersion(parser)) return false;
    return DataCenter<sqliteDAO*>::dataRegisterAll(parser.registry, parser.parsed) == 0;
}

void LoadingScene::onInitFinish() {
    if (m_finished) return;
    m_finished = true;
    showWaitingFor("じゅんびちゅう");
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths({files.getWritablePath(), "res", "res/android_share", "res/houseWall"});
    // The tables are final by now, whether imported or kept. The caches and the physics shapes are
    // loaded before the next scene is created, so its set-up can read them.
    initData();
    PhysicsShapeCache::getInstance()->addShapesWithFile("res/physics/pelto.plist");
    engine::Scene* next = s_nextScene ? s_nextScene() : nullptr;
    engine::Director::getInstance()->replaceScene(next ? next : TitleScene::createScene());
}

// --- the master cache ---

namespace {
// Bounds of the whole-number parameters: hearts a draw or a continue costs, hearts or arrows a
// stage gives, and the gacha's percent chance.
constexpr int kMaxCost = 99999;
constexpr int kMaxCount = 999;
constexpr int kMaxPercent = 100;

// A double past the float range has no float value (the cast would be undefined): it becomes
// the infinity of its sign, which every reader of a parameter refuses.
float narrowed(double value) {
    // 1e300 becomes infinity, while 1e30 still fits a float and is left to the limits in
    // initParameters. A NaN skips this branch and stays a NaN through the cast.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
}  // namespace

void LoadingScene::initParameters() {
    GameManager* game = GameManager::sharedGameManager();
    for (const auto& row : allRows(sqliteDAO::kParameter)) {
        // Text that is no number reads as 0, and of two rows with one key the later wins.
        game->parameters[text(row, "key")] = narrowed(std::strtod(text(row, "value").c_str(), nullptr));
    }
    // Downloaded numbers: a NaN or 1e30 must not reach the cast. An absent key reads as 0; a bad
    // value keeps what the game held (getParameterInt logs it).
    struct Whole {
        const char* key;
        int low, high;
        int (GameManager::*get)() const;
        void (GameManager::*set)(int);
    };
    // Each entry ties a key to its limits and to the accessors of the value it feeds, so the loop
    // below treats all of them alike. A gachaCost of 250000, above 99999, falls back to what
    // getGachaCost returned.
    const Whole wholes[] = {
        {"gachaCost", 0, kMaxCost, &GameManager::getGachaCost, &GameManager::setGachaCost},
        {"continueCost", 0, kMaxCost, &GameManager::getContinueCost, &GameManager::setContinueCost},
        {"defHeart", 0, kMaxCount, &GameManager::getDefHeart, &GameManager::setDefHeart},
        {"defArrow", 0, kMaxCount, &GameManager::getDefArrow, &GameManager::setDefArrow},
        {"eyeBrow", 0, kMaxPercent, &GameManager::getEyeBrow, &GameManager::setEyeBrow},
    };
    for (const Whole& w : wholes) {
        int fallback = game->parameters.count(w.key) ? (game->*w.get)() : 0;
        (game->*w.set)(game->getParameterInt(w.key, fallback, w.low, w.high));
    }
}

void LoadingScene::initJammers() {
    GameManager* game = GameManager::sharedGameManager();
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
        // Joins by hand: each link whose gimmickId equals this jammer's id adds one image name, in
        // the order of links; a jammer without links adds none.
        for (const auto& link : links) {
            if (num(link, "gimmickId") != id) continue;
            info.serifs.push_back(serifs->getOneDataById(num(link, "serifId"), "imageName"));
        }
        game->jammers[text(row, "key")] = info;
    }
}

void LoadingScene::initRankings() {
    GameManager* game = GameManager::sharedGameManager();
    for (const auto& row : allRows(sqliteDAO::kRanking)) {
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
        // Rows that share an id overwrite each other and the last one stays; the same holds for
        // the two reward lists below.
        game->rankings[r.id] = r;
    }
    for (const auto& row : allRows(sqliteDAO::kRankingPresent)) {
        // Values follow the field order of the struct, so a field added there must be added here
        // in the same place. Any text but "heart" in heart_or_chara gives false.
        game->rankingPresents[num(row, "id")] =
            RankingPresent{num(row, "id"), num(row, "ranking_id"), num(row, "rank_top"), num(row, "rank_bottom"),
                           text(row, "heart_or_chara") == "heart", num(row, "quantity"), num(row, "charaId")};
    }
    for (const auto& row : allRows(sqliteDAO::kRankingLoopReward)) {
        game->rankingLoopRewards[num(row, "id")] =
            RankingLoopReward{num(row, "id"), num(row, "ranking_id"), num(row, "loop_start"), num(row, "loop_end"),
                              text(row, "heart_or_chara") == "heart", num(row, "quantity"), num(row, "charaId")};
    }
}

void LoadingScene::initData() {
    GameManager* game = GameManager::sharedGameManager();
    // Filled afresh: the pool and the lists append, so a second fill must not double them.
    game->characters.clear(), game->areas.clear(), game->areaUnlocks.clear(), game->girls.clear();
    game->gachaPool.clear(), game->rankings.clear(), game->rankingPresents.clear();
    game->rankingLoopRewards.clear(), game->jammers.clear(), game->localPushes.clear();
    game->bannerImages.clear(), game->banners.clear(), game->parameters.clear(), game->words.clear();
    initParameters();
    for (const auto& row : allRows(sqliteDAO::kArea)) {
        Area area{num(row, "id"), text(row, "bgKey"), num(row, "areaColorId"), num(row, "red"), num(row, "green"), num(row, "blue")};
        if (area.bgKey.empty()) area.bgKey = "school";
        game->areas[area.id] = area;
    }
    for (const auto& row : allRows(sqliteDAO::kCharacter)) {
        game->characters[num(row, "id")] =
            Character{num(row, "id"), text(row, "name"), text(row, "feel"), text(row, "description"), text(row, "csbName"),
                      num(row, "materialId"), num(row, "materialCount"), num(row, "unlockNum")};
    }
    for (const auto& row : allRows(sqliteDAO::kAreaUnlock)) {
        game->areaUnlocks[num(row, "id")] = AreaUnlock{num(row, "id"), num(row, "clearCount"), num(row, "reward")};
    }
    for (const auto& row : allRows(sqliteDAO::kGirl)) {
        Girl girl{num(row, "id"), num(row, "heart"), num(row, "csbId"), text(row, "girlName")};
        // A missing column or text that is no number reads as 0 as well, so the default 1 covers
        // all of these; the default name comes from a fresh Girl.
        if (girl.csbId == 0) girl.csbId = 1;
        if (girl.girlName.empty()) girl.girlName = Girl().girlName;
        game->girls[girl.id] = girl;
    }
    initJammers();
    for (const auto& row : allRows(sqliteDAO::kLocalPush)) {
        game->localPushes[num(row, "id")] = LocalPush{num(row, "id"), num(row, "seconds"), text(row, "text")};
    }
    for (const auto& row : allRows(sqliteDAO::kBannerImage)) {
        game->bannerImages[num(row, "id")] = BannerImage{num(row, "id"), text(row, "image")};
    }
    for (const auto& row : allRows(sqliteDAO::kBanner)) {
        game->banners[num(row, "id")] = Banner{num(row, "id"), text(row, "url"), num(row, "probability")};
    }
    for (const auto& row : allRows(sqliteDAO::kGacha)) {
        // Unlike the maps above, two rows with the same characterId are both handed to the pool.
        game->gachaPool.add(num(row, "characterId"), num(row, "probability"));
    }
    initRankings();
    for (const auto& row : allRows(sqliteDAO::kWord)) game->words[text(row, "key")] = text(row, "value");
    // The bundled data names no time server (the device clock decides): absent is no fault here.
    auto timeUrl = game->words.find("serverTimeURL");
    // The callback captures nothing of this layer, so it can still run after the scene has been
    // replaced.
    MLUtil::TimeUtil::verifyTime(timeUrl == game->words.end() ? "" : timeUrl->second, [](bool correct) {
        GameManager* manager = GameManager::sharedGameManager();
        manager->setIsVerifiedTimeCorrect(correct);
        // Cool-downs that ran out while the game was closed are stored as available at once.
        bool video = manager->getIsMovieEnable(), share = manager->getIsDailyShare();
        // The stored flags are read before these two calls, so a flag that either call changes
        // still shows as a difference; saveData runs only then.
        bool videoNow = MLUtil::AdstirUtil::getAdstirEnable(), shareNow = MLUtil::ShareUtil::getDailyShare();
        if (video != videoNow || share != shareNow) manager->saveData();
    });
}
