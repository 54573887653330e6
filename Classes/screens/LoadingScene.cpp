#include "screens/LoadingScene.h"

#include <chrono>

#include "data/ApiCenter.h"
#include "data/DatabaseStatus.h"
#include "data/GameSettings.h"
#include "data/MasterImport.h"
#include "data/TimeUtil.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/net/HttpResponse.h"
#include "engine/ui/Text.h"
#include "gameplay/PhysicsShapeCache.h"
#include "screens/ScreenLinks.h"
#include "state/AdstirUtil.h"
#include "state/GameManager.h"
#include "state/ShareUtil.h"
#include "ui/NativeBannerLauncher.h"

namespace {

// After this long the waiting line also shows the seconds waited, so a stall is plain to see.
constexpr double kShowSecondsAfter = 3.0;

std::string failureReason(engine::HttpResponse* response) {
    if (!response) return "no answer";
    return response->getErrorBuffer().empty() ? "unusable answer" : response->getErrorBuffer();
}

std::string documentBase() {
    const GameSettings& settings = GameSettings::getInstance();
    return settings.resolvedAssetUrl() + settings.assetEnv + "/resource/";
}

}  // namespace

std::function<engine::Scene*()> LoadingScene::s_nextScene;
bool LoadingScene::s_stoppingUnstorable = false;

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
    m_shownSeconds = -1;
    refreshWaitingText();
}

// Real seconds, not frames: the wait is for the network, whatever the frame rate.
void LoadingScene::refreshWaitingText() {
    auto* label = dynamic_cast<engine::ui::Text*>(m_layout ? m_layout->getChildByName("Text_loading") : nullptr);
    if (!label || m_waitingFor.empty()) return;
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_waitStart).count();
    int seconds = waited < kShowSecondsAfter ? 0 : static_cast<int>(waited);
    if (seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    label->setString(seconds ? m_waitingFor + "（" + std::to_string(seconds) + "秒）" : m_waitingFor);
}

void LoadingScene::checkVersionData() {
    showWaitingFor("データのバージョンを確認中");
    // Kept alive until the answer arrives, whatever happens to the scene meanwhile. By hand, not
    // by a RefPtr in the callback: an answer never delivered (the client stopping) drops the
    // callback on the transfer thread, and a release there would race the main thread's counts.
    retain();
    ApiCenter::getInstance()->getData(versionUrl(), engine::HttpRequest::Type::GET, this, "VersionMasterData",
                                      [this](engine::HttpClient*, engine::HttpResponse* response) {
                                          onCompleteRequestVersion(response);
                                          release();
                                      });
}

namespace {
std::string bodyOf(engine::HttpResponse* response) {
    const std::vector<char>& body = response->getResponseData();
    return std::string(body.begin(), body.end());
}
}  // namespace

void LoadingScene::onCompleteRequestVersion(engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        engine::log("getData version master is failed");
        engine::log("version document: %s; playing with the stored master data", failureReason(response).c_str());
        onInitFinish();
        return;
    }
    MasterImport::Outcome outcome = MasterImport::importVersion(bodyOf(response), m_serverVersion);
    if (outcome == MasterImport::Outcome::kUnstorable) return stopUnstorable();
    if (outcome == MasterImport::Outcome::kRefused) return onInitFinish();
    GameManager* game = GameManager::sharedGameManager();
    if (game->getVersion() >= m_serverVersion && GameSettings::getInstance().assetEnv != "dev") {
        engine::log("****skip download master.");
        onInitFinish();
        return;
    }
    reloadMasterData();
}

void LoadingScene::reloadMasterData() {
    showWaitingFor("新しいデータをダウンロード中");
    // Released by the callback itself, as for the version answer.
    retain();
    ApiCenter::getInstance()->getData(masterUrl(), engine::HttpRequest::Type::GET, this, "MasterData",
                                      [this](engine::HttpClient* client, engine::HttpResponse* response) {
                                          onCompleteRequestMaster(client, response);
                                          release();
                                      });
}

void LoadingScene::onCompleteRequestMaster(engine::HttpClient*, engine::HttpResponse* response) {
    GameManager* game = GameManager::sharedGameManager();
    bool answered = response && response->isSucceed();
    MasterImport::Outcome outcome = answered ? MasterImport::importMaster(bodyOf(response)) : MasterImport::Outcome::kRefused;
    if (outcome == MasterImport::Outcome::kImported) {
        // Recorded only now: a failed download must not make later runs skip the import.
        game->setVersion(m_serverVersion);
        engine::log("master data version %lld imported", static_cast<long long>(m_serverVersion));
    } else if (outcome == MasterImport::Outcome::kUnstorable) {
        // The document was good but the file could not take it: the tables stay empty or old,
        // and a title with nothing behind it would pass that off as a launch.
        stopUnstorable();
        return;
    } else {
        if (!answered) engine::log("master document: %s", failureReason(response).c_str());
        engine::log("master data not imported; keeping version %lld and the stored tables",
                    static_cast<long long>(game->getVersion()));
    }
    onInitFinish();
}

void LoadingScene::stopUnstorable() {
    engine::log("master data not imported: the database could not store the download; keeping version %lld",
                static_cast<long long>(GameManager::sharedGameManager()->getVersion()));
    s_stoppingUnstorable = true;
    DatabaseStatus::markUnusable("the master data could not be stored (the disk is full or the file cannot be written)");
    s_stoppingUnstorable = false;
    m_finished = true;
    showWaitingFor("データを保存できません");
}

void LoadingScene::onInitFinish() {
    if (m_finished) return;
    m_finished = true;
    showWaitingFor("じゅんびちゅう");
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths({files.getWritablePath(), "res", "res/android_share", "res/houseWall"});
    initData();
    PhysicsShapeCache::getInstance()->addShapesWithFile("res/physics/pelto.plist");
    engine::Scene* next = s_nextScene ? s_nextScene() : nullptr;
    ScreenLinks::go(next ? next : ScreenLinks::createTitle());
}

// Fills the game state's master cache, then checks the clock (which needs the state's cool-downs).
void LoadingScene::initData() {
    GameManager* game = GameManager::sharedGameManager();
    game->loadMaster();
    // The bundled data names no time server (the device clock decides): absent is no fault here.
    auto timeUrl = game->getWords().find("serverTimeURL");
    MLUtil::TimeUtil::verifyTime(timeUrl == game->getWords().end() ? "" : timeUrl->second, [](bool correct) {
        GameManager* manager = GameManager::sharedGameManager();
        manager->setIsVerifiedTimeCorrect(correct);
        // Cool-downs that ran out while the game was closed are stored as available at once.
        bool video = manager->getIsMovieEnable(), share = manager->getIsDailyShare();
        bool videoNow = MLUtil::AdstirUtil::getAdstirEnable(), shareNow = MLUtil::ShareUtil::getDailyShare();
        if (video != videoNow || share != shareNow) manager->saveData();
    });
}
