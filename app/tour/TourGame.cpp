// The tour's pictures of a stage in play: the first stage with the tutorial's guide as a new
// player meets it, a busy stage with the bow drawn by a finger, the arrow in flight after the
// finger lets go, the pause menu, and an event stage. Shots are drags as a player's finger makes
// them; only the player's progress is set up.
#include <memory>
#include <string>
#include <vector>

#include "designer/StageDriver.h"
#include "designer/StageRunner.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "gameplay/GameScene.h"
#include "native/CommonNativeBridge.h"
#include "state/GameManager.h"
#include "Tour.h"

namespace {

void preparePlayer(TutorialProgress progress) {
    NativeExt::CommonNativeBridge::setTextFieldVisible(false);
    GameManager* game = GameManager::sharedGameManager();
    game->resetTutorialProgress(progress);
    game->setHeart(20);
    game->setIsEventStage(false);
}

TourStep open(int stage, bool event) {
    return TourStep::run([stage, event] {
        StageRunner::prepareGameState(stage, event);
        if (engine::Scene* scene = GameScene::createScene()) engine::Director::getInstance()->replaceScene(scene);
    });
}

TourStep readyToShoot() {
    return TourStep::waitFor([] {
        GameScene* scene = StageDriver::findGameScene();
        return scene && StageDriver::isAtRest(scene);
    }, 10);
}

void dispatch(engine::EventTouch::EventCode code, engine::Touch* touch) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(code, touch);
}

// The finger drawing the bow; it stays down after its step so the picture shows the bow drawn.
engine::RefPtr<engine::Touch> s_finger;

/// The finger down where the stage runner's drags start, moved by `pull` over a few frames.
TourStep drawBow(engine::Vec2 pull) {
    const engine::Vec2 from(StageDriver::kDragStartX, StageDriver::kDragStartY);
    auto begin = [from] {
        if (s_finger) return;
        s_finger = engine::Touch::create(903, from);
        dispatch(engine::EventTouch::EventCode::Began, s_finger.get());
    };
    auto step = [from, pull](int n) {
        if (!s_finger) return true;
        const int frames = StageDriver::kDragFrames;
        float t = n >= frames ? 1.0f : static_cast<float>(n) / static_cast<float>(frames);
        s_finger->moveTo({from.x + pull.x * t, from.y + pull.y * t});
        dispatch(engine::EventTouch::EventCode::Moved, s_finger.get());
        return n >= frames;
    };
    return {begin, step, nullptr};
}

TourStep letGo() {
    return TourStep::run([] {
        if (!s_finger) return;
        dispatch(engine::EventTouch::EventCode::Ended, s_finger.get());
        s_finger.reset();
    });
}

std::vector<TourEntry> entries() {
    using S = TourStep;
    const double entrance = 1.5, popIn = 0.6, popOut = 0.8;
    return {
        {"game-tutorial", {S::run([] { preparePlayer(kTutorialNone); }), open(1, false), S::wait(entrance)}},
        // Pulled down and to the left: the arrow leaves up and to the right.
        {"game-aim", {S::run([] { preparePlayer(kTutorialDone); }), open(19, false), S::wait(entrance), readyToShoot(),
                      drawBow({-160, -220})}},
        {"game-arrow", {letGo(), S::wait(0.35)}},
        {"game-pause", {S::wait(1.0), S::tap("btn_menu"), S::wait(popIn)}},
        {"", {S::tap("btn_continue"), S::wait(popOut)}},
        {"game-event", {S::run([] { preparePlayer(kTutorialDone); }), open(1, true), S::wait(entrance)}},
    };
}

// The first stage of each area past the fourth, on its own background and wall colour.
std::vector<TourEntry> areaEntries() {
    using S = TourStep;
    std::vector<TourEntry> out;
    for (int area = 5; area <= 10; ++area) {
        const int stage = (area - 1) * 8 + 1;
        std::string name = "game-area-" + std::string(area < 10 ? "0" : "") + std::to_string(area);
        out.push_back({name, {S::run([] { preparePlayer(kTutorialDone); }), open(stage, false), S::wait(1.5)}});
    }
    return out;
}

TourGroup gameGroup(50, entries);
TourGroup areaGroup(51, areaEntries);

}  // namespace
