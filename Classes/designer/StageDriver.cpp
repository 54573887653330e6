/*
 * Feeds a list of shots to the stage as touch events, a little each frame. While no drag is under
 * way, update waits for a player who can shoot, then begins the next drag; the following frames
 * move the touch and finally end it. A set m_touch means a drag is in progress, and m_next counts
 * the drags begun. The driver must be a direct child of the scene, because it finds the game by
 * casting its parent.
 */
#include "designer/StageDriver.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "gameplay/Arrow.h"
#include "gameplay/GameScene.h"
#include "gameplay/PlayerObject.h"

StageDriver* StageDriver::create(std::vector<Shot> shots, bool holdLast) {
    return engine::createWithInit<StageDriver>(std::move(shots), holdLast);
}

// A held drag is never released to the scene; its touch goes with the driver.
StageDriver::~StageDriver() = default;

bool StageDriver::init(std::vector<Shot> shots, bool holdLast) {
    if (!Node::init()) return false;
    m_shots = std::move(shots);
    m_holdLast = holdLast;
    scheduleUpdate();
    return true;
}

GameScene* StageDriver::findGameScene() { return findGameScene(engine::Director::getInstance()->getRunningScene()); }

GameScene* StageDriver::findGameScene(engine::Scene* scene) {
    if (!scene) return nullptr;
    // The layer sits under the layout root of the scene.
    for (engine::Node* root : scene->getChildren()) {
        if (auto* game = dynamic_cast<GameScene*>(root)) return game;
        for (engine::Node* child : root->getChildren())
            if (auto* game = dynamic_cast<GameScene*>(child)) return game;
    }
    return nullptr;
}

bool StageDriver::isSettled() const {
    return isDone() && isAtRest(findGameScene(dynamic_cast<engine::Scene*>(getParent())));
}

// A missing scene or player counts as at rest. A player with arrows left who cannot shoot is
// between two shots; with none left that flag is ignored, and blasts and arrows in flight decide.
bool StageDriver::isAtRest(GameScene* scene) {
    PlayerObject* player = scene ? scene->getPlayer() : nullptr;
    if (!player) return true;
    if (!player->getIsEnableShot() && player->getArrowCount() > 0) return false;
    // A swallowed arrow has stopped, but its bomb's blast may still be on its way to a girl.
    if (scene->isBlastUnderWay()) return false;
    for (const auto& [id, arrow] : player->getArrows())
        if (!arrow->getIsHit()) return false;
    return true;
}

void StageDriver::update(float) {
    // This test must come before the one for m_touch: a held drag keeps its touch, and
    // continueDrag would push it past its end point.
    if (m_framesHeld >= 0) {
        ++m_framesHeld;
        return;
    }
    if (m_touch) {
        continueDrag();
        return;
    }
    if (m_next >= m_shots.size()) return;
    GameScene* scene = findGameScene(dynamic_cast<engine::Scene*>(getParent()));
    PlayerObject* player = scene ? scene->getPlayer() : nullptr;
    if (!player || scene->isEnded() || scene->isPaused()) return;
    if (!player->getIsEnableShot() || player->getArrowCount() <= 0) return;
    beginDrag(scene);
}

void StageDriver::beginDrag(GameScene*) {
    // The index moves on when the drag begins, not when it ends, which is why isDone also asks
    // that no touch is left.
    const Shot& shot = m_shots[m_next++];
    float radians = shot.angle * static_cast<float>(M_PI) / 180.0f;
    // The arrow leaves along the pull, which points from the finger back to where it started.
    m_from = engine::Vec2(kDragStartX, kDragStartY);
    // Angle 90 with pull 300 moves the finger from (480, 852) down to (480, 552), so the arrow
    // leaves straight up.
    m_to = engine::Vec2(kDragStartX - shot.pull * std::cos(radians), kDragStartY - shot.pull * std::sin(radians));
    m_touch = engine::Touch::create(static_cast<int>(1000 + m_next), m_from);
    m_dragFrame = 0;
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(engine::EventTouch::EventCode::Began, m_touch.get());
}

void StageDriver::continueDrag() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    ++m_dragFrame;
    // Frames 1 to 6 give t from 1/6 to 1, so the last move reaches m_to before the touch ends in
    // that same frame.
    float t = static_cast<float>(m_dragFrame) / kDragFrames;
    m_touch->moveTo(engine::Vec2(m_from.x + (m_to.x - m_from.x) * t, m_from.y + (m_to.y - m_from.y) * t));
    dispatcher->dispatchTouchEvent(engine::EventTouch::EventCode::Moved, m_touch.get());
    if (m_dragFrame < kDragFrames) return;
    if (m_holdLast && m_next >= m_shots.size()) {
        m_framesHeld = 0;
        return;
    }
    // The member is emptied before the dispatch, so code reacting to the release already sees the
    // drag as over; the local reference keeps the touch for the call.
    engine::RefPtr<engine::Touch> touch = std::move(m_touch);
    dispatcher->dispatchTouchEvent(engine::EventTouch::EventCode::Ended, touch.get());
}
