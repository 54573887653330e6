/*
 * Gives stage objects their default field values and two shared services: a scripted glide and a
 * colour skin. A loader sets the target, times and loop flag after init, and runEvent later hands
 * them to the static runMotion, which picks a loop, a single move or a move with a return.
 * updateColor swaps one child's picture for a frame chosen by the area of the current stage.
 */
#include "gameplay/GameObject.h"

#include <algorithm>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "state/GameManager.h"

using engine::Vec2;

namespace {
const char* const kColorSheet = "res/images/color.plist";
}

GameObject* GameObject::create() {
    return engine::createWithInit<GameObject>();
}

bool GameObject::init() {
    m_tiledId = 0;
    m_moveId = 0;
    m_afterPos = Vec2();
    m_eventId = 0;
    m_time = 3.0f;
    m_limit = 0;
    m_isLoop = false;
    m_back = 0;
    m_category = Category::None;
    return true;
}

float GameObject::returnDelay(float limit, float time) {
    // With limit 5 and time 3 the wait is 5 + 0.5 - 3 - 0.2 = 2.3 s; with limit 1 and time 3 the
    // sum is -1.7, so the return follows at once.
    return std::max(0.0f, limit + 0.5f - time - 0.2f);
}

void GameObject::runEvent() { runMotion(this, m_afterPos, m_time, m_limit, m_isLoop, m_back); }

void GameObject::runMotion(engine::Node* node, const Vec2& afterPos, float time, float limit, bool isLoop,
                           float back) {
    // (0, 0) is what init leaves in m_afterPos, so it stands for "no target", and the origin
    // itself cannot be a target.
    if (afterPos.x == 0 && afterPos.y == 0) {
        engine::log("%s", kNoTargetLog);
        return;
    }
    engine::Node* parent = node->getParent();
    // Read at the call, so a glide started while another is running returns to where the node is
    // at that moment.
    const Vec2 start = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    auto* forward = engine::MoveTo::create(time, afterPos);
    if (isLoop) {
        // Both legs take `time`; `limit` and `back` play no part in a loop.
        auto* leg = engine::Sequence::create(forward, engine::MoveTo::create(time, start));
        node->runAction(engine::RepeatForever::create(leg));
        return;
    }
    if (back == 0) {
        node->runAction(forward);
        return;
    }
    node->runAction(engine::Sequence::create(forward, engine::DelayTime::create(returnDelay(limit, time)),
                                             engine::MoveTo::create(back, start)));
}

void GameObject::updateColor(engine::Node* node, const std::string& childName, const std::string& framePrefix) {
    auto* manager = GameManager::sharedGameManager();
    const int colorId = manager->getAreaColorId(manager->getStageNumber());
    if (colorId <= 1 || !node) return;
    auto& frames = engine::SpriteFrameCache::getInstance();
    // Checked first so that the sheet is not loaded again for each object that asks.
    if (!frames.isSpriteFramesWithFileLoaded(kColorSheet)) frames.addSpriteFramesWithFile(kColorSheet);
    auto* child = dynamic_cast<engine::Sprite*>(node->getChildByName(childName));
    // A prefix of "box_" with colour 3 asks for "box_3.png".
    auto* frame = frames.getSpriteFrameByName(framePrefix + std::to_string(colorId) + ".png");
    if (!child || !frame) {
        engine::log("updateColor: %s or its colour frame is missing", childName.c_str());
        return;
    }
    child->setTexture(frame->getTexture());
    // The frame may be stored turned in the sheet, so its rotation flag and original size go along
    // with the rectangle.
    child->setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}
