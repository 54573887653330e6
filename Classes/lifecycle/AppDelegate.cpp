#include "lifecycle/AppDelegate.h"

#include <string>

#include "data/DatabaseStatus.h"
#include "data/GameSettings.h"
#include "data/sqliteDAO.h"
#include "data/tables/TableCatalogue.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "native/AdNativeBridge.h"
#include "native/CommonNativeBridge.h"
#include "native/NotificationNativeBridge.h"
#include "screens/LoadingScene.h"
#include "screens/ScreenLinks.h"
#include "state/GameManager.h"
#include "state/RankingManager.h"
#include "ui/NativeBannerLauncher.h"
#include "NendInterstitialModule.h"

namespace {
constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 1704;
}  // namespace

void AppDelegate::initGLContextAttrs() { setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8}); }

bool AppDelegate::s_launched = false;

bool AppDelegate::applicationDidFinishLaunching() {
    s_launched = false;
    engine::Director* director = engine::Director::getInstance();
    // The view is made by the platform layer before launch (named by the run options).
    director->setAnimationInterval(1.0 / 60);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ShowAll);
    if (!openDatabase()) return stopUnusable();
    initSqlite();
    setAdCB();
    NativeExt::AdNativeBridge::initAdstirVideo();
    GameManager::sharedGameManager()->initialize();
    // A player table that cannot be read: the loading scene would import into the damaged file.
    if (!DatabaseStatus::isUsable()) return stopUnusable();
    const GameSettings& settings = GameSettings::getInstance();
    // Copied first: the module keeps pointers no longer than the call.
    std::string key = settings.interstitialKey;
    std::string spot = settings.interstitialSpot;
    NendInterstitialModule::createNADInterstitial(key.c_str(), spot.c_str());
    director->runWithScene(LoadingScene::createScene());
    s_launched = true;
    return true;
}

bool AppDelegate::stopUnusable() {
    // Said, not hidden: nothing loaded or imported, nothing played; whichever way the run ends,
    // it ends in failure.
    setExitCode(DatabaseStatus::kExitUnusable);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    return true;
}

bool AppDelegate::openDatabase() {
    if (!DatabaseStatus::hasListener()) DatabaseStatus::setListener(tellDatabaseProblem);
    std::string path = sqliteDAO::getInstance(sqliteDAO::kUserData)->getDBPath();
    std::string problem = DatabaseStatus::check(path, GameSettings::getInstance().dbPassphrase);
    if (problem.empty()) return DatabaseStatus::isUsable();
    DatabaseStatus::markUnusable(path + ": " + problem);
    return false;
}

void AppDelegate::tellDatabaseProblem(const std::string& reason) {
    // Past the launch (the loading scene's import included), the only way the file fails is a
    // save, and the screen that saved tells the player in words about that save
    // (GameManager::saveDataOrTell); these words would be wrong.
    if (s_launched && !LoadingScene::isStoppingUnstorable()) return;
    if (engine::Application::getInstance())
        engine::Application::getInstance()->setExitCode(DatabaseStatus::kExitUnusable);
    NativeExt::CommonNativeBridge::showMsgBox("セーブデータを読み書きできないため、ゲームを始められません。\n"
                                              "セーブデータは書き換えていません。\n(" + reason + ")");
}

void AppDelegate::initSqlite() {
    TableCatalogue::createAllTables();
    TableCatalogue::registerKinds();
    // Every run sets up its tables here, the tools and tests too: the stage's links to the
    // screens over it are set up with them.
    ScreenLinks::installStageOverlays();
}

const char* AppDelegate::adEventName(int code) {
    static const char* const kNames[] = {"adstirVideoOnLoad",     "adstirVideoOnFailed",       "adstirVideoOnStart",
                                         "adstirVideoOnStartFailed", "adstirVideoOnFinished", "adstirVideoOnReward",
                                         "adstirVideoOnRewardCanceled"};
    if (code < 100 || code > 106) return nullptr;
    return kNames[code - 100];
}

void AppDelegate::onAdCode(int code) {
    if (code == 200) return;
    const char* name = adEventName(code);
    if (!name) {
        engine::log("assert: unknown advert callback code %d", code);
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}

void AppDelegate::setAdCB() {
    // The bridge hands every code to the main thread first, so the game state is never touched
    // from the host's own thread.
    NativeExt::AdNativeBridge::setAdCallBack([](int code) { onAdCode(code); });
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    GameManager* game = GameManager::sharedGameManager();
    game->saveData();
    game->setLocalPush();
    RankingManager::getInstance()->sendRanking();
    std::string screen = game->getScreenName();
    NativeExt::CommonNativeBridge::sendScreen(screen);
    if (screen == "Game" || screen == "Clear" || screen == "Failed") {
        NativeExt::CommonNativeBridge::sendEvent(game->getIsEventStage() ? "EventStage" : "NormalStage",
                                                 std::to_string(game->getStageNumber()), "", 1);
    }
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    NativeExt::NotificationNativeBridge::cancelAll();
    NativeBannerLauncher::bannerInstance(true, "BOTTOM", "CENTER_HORIZONTAL");
    NativeBannerLauncher::loadBannerView();
    GameManager* game = GameManager::sharedGameManager();
    if (game->getIsNativeAdShow()) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("EVENT_COME_TO_FOREGROUND_ROGUE");
    }
    int visibleRect = game->getVisibleRect();
    NativeExt::AdNativeBridge::createRectangle(visibleRect == 1);
    if (visibleRect != 0) {
        NativeExt::AdNativeBridge::showRectangle();
        NativeBannerLauncher::hideBannerView();
    } else {
        NativeExt::AdNativeBridge::hideRectangle();
        NativeBannerLauncher::showBannerView();
    }
}
