// The tour's clear and failed pictures: stages played to their end with real drags (their
// stored solutions, or shots that miss), then the screens' buttons tapped as a player would.
// Clear: a normal clear; its rewarded video, the reward and the cool-down; its share and the
// daily share bonus; the area-unlock popup (the sixth clear of the first area opens the second)
// and its paid reward; the event clear that completes the event's loop, and its reward paid.
// Failed: the obstacle that stopped the last arrow with its line, the share panel, the continue
// question, and the stage continued with the girl already hit. Stages play in real time, so
// there are few plays, with short solutions.
#include <string>
#include <vector>

#include "designer/ShotPlan.h"
#include "designer/StageDriver.h"
#include "designer/StageRunner.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "gameplay/GameScene.h"
#include "native/CommonNativeBridge.h"
#include "state/GameManager.h"
#include "DesktopHost.h"
#include "Tour.h"

namespace {

std::vector<Shot> storedSolution(int stage, bool event) {
    std::string text = engine::FileUtils::getInstance().getStringFromFile(StageRunner::storedSolutionPath(stage, event, ""));
    std::vector<Shot> shots;
    std::string error;
    if (!ShotPlan::parse(text, shots, error)) shots.clear();
    return shots;
}

std::vector<Shot> shots(const std::string& text) {
    std::vector<Shot> parsed;
    std::string error;
    ShotPlan::parse(text, parsed, error);
    return parsed;
}

/// A player past the tutorial who has cleared stages 1 … cleared, with `hearts`.
void preparePlayer(int cleared, int hearts) {
    GameManager* game = GameManager::sharedGameManager();
    game->resetTutorialProgress(kTutorialDone);
    game->setHeart(hearts);
    game->setIsDailyShare(true);
    game->setIsMovieEnable(true);
    game->setIsVerifiedTimeCorrect(true);
    for (auto& [id, record] : game->userStages) record.id = 0;
    for (int id = 1; id <= cleared; ++id) game->userStages[id] = UserStage{id, false};
    // Nothing of an earlier picture's compose dialog stays on the phone's screen.
    NativeExt::CommonNativeBridge::setTextFieldVisible(false);
    NativeExt::CommonNativeBridge::deleteKeyboard();
}

/// Starts a stage and plays `plan` into it as drags, as a player's finger would.
TourStep play(int stage, bool event, const std::vector<Shot>& plan) {
    return TourStep::run([stage, event, plan] {
        StageRunner::prepareGameState(stage, event);
        engine::Scene* scene = GameScene::createScene();
        if (!scene) return;
        scene->addChild(StageDriver::create(plan));
        engine::Director::getInstance()->replaceScene(scene);
    });
}

/// Until the overlay is there (the clear names itself when its buttons come, the failed screen
/// when it is built: its buttons follow its entrance, half a second later).
TourStep screenShown(const char* screen) {
    return TourStep::waitFor([screen] {
        GameManager* game = GameManager::sharedGameManager();
        return game->getScreenName() == screen && Tour::find(screen[0] == 'C' ? "clear" : "failed") != nullptr;
    }, 30);
}

void onEventLoop(int progress) {
    GameManager* game = GameManager::sharedGameManager();
    const int eventId = game->getEventRankingId();
    game->addUserRanking(eventId);
    game->userRankings[eventId].progress = progress;
}

int eventLoopLength() {
    GameManager* game = GameManager::sharedGameManager();
    const Ranking event = game->getRanking(game->getEventRankingId());
    return event.stageEnd - event.stageTop + 1;
}

std::vector<TourEntry> clearEntries() {
    using S = TourStep;
    const double popIn = 0.6, popOut = 0.8, settle = 0.5;
    return {
        {"clear-normal", {S::run([] { preparePlayer(8, 20); }), play(12, false, storedSolution(12, false)), screenShown("Clear"), S::wait(settle)}},
        {"clear-video", {S::tap("clear btn_reward"), S::wait(0.3)}},
        {"clear-video-reward",
         {S::waitForReal([] { return host::DesktopHost::install().video().phase() == host::VideoAdPlayer::Phase::Ended; }, 60),
          S::wait(0.1), S::tap("ad_video_close"), S::waitFor([] { return Tour::find("clear_reward_heart") != nullptr; }, 5),
          S::wait(popIn)}},
        {"clear-video-cooldown", {S::tap("clear_reward_heart btn_close"), S::wait(popOut)}},
        {"clear-share", {S::tap("clear btn_retry"), S::wait(popIn)}},
        {"clear-share-compose", {S::tap("clear_share btn_twitter"), S::wait(popIn)}},
        {"clear-share-bonus",
         {S::tap("clear_share alert_button_send"), S::waitFor([] { return Tour::find("popup_share_heart") != nullptr; }, 5),
          S::wait(popIn)}},
        {"clear-area-unlock",
         {S::tap("popup_share_heart btn_close"), S::wait(popOut), S::run([] { preparePlayer(5, 20); }),
          play(6, false, storedSolution(6, false)), screenShown("Clear"), S::wait(popIn)}},
        {"clear-area-unlock-paid", {S::tap("clear POP_stage_OP btn_close"), S::wait(popOut)}},
        {"clear-event",
         {S::run([] { preparePlayer(8, 20); }),
          S::run([] {
              int last = eventLoopLength();
              StageRunner::prepareGameState(last, true);
              onEventLoop(last - 1);
          }),
          S::run([] {
              int last = eventLoopLength();
              engine::Scene* scene = GameScene::createScene();
              if (!scene) return;
              scene->addChild(StageDriver::create(storedSolution(last, true)));
              engine::Director::getInstance()->replaceScene(scene);
          }),
          screenShown("Clear"), S::wait(popIn)}},
        {"clear-event-paid", {S::tap("clear POP_eve_heart btn_close"), S::wait(popOut)}},
    };
}

// Stage 8: the first shot hits the girl at the bottom right, the rest end on the tough guy.
const char kMissOnTheObstacle[] = "24:380,66:380,66:380,66:380,66:380";

std::vector<TourEntry> failedEntries() {
    using S = TourStep;
    const double popIn = 0.6, popOut = 0.8;
    return {
        {"failed-obstacle", {S::run([] { preparePlayer(7, 10); }), play(8, false, shots(kMissOnTheObstacle)), screenShown("Failed"), S::wait(0.8)}},
        {"failed-share", {S::tap("failed btn_camera"), S::wait(popIn)}},
        {"failed-continue", {S::tap("failed_share btn_close"), S::wait(popOut), S::tap("failed btn_heart"), S::wait(popIn)}},
        {"failed-continued", {S::tap("failed btn_yes"), S::wait(1.5)}},
    };
}

TourGroup clearGroup(60, clearEntries);
TourGroup failedGroup(70, failedEntries);

}  // namespace
