// The fruit box: its crate layout by fruit, the opening animation and the vanishing at its end.
#include "gameplay/Box.h"

#include <cstdio>

#include "data/StringUtil.h"
#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/plist/Value.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/StagePlacement.h"

namespace {
int boxTypeOf(const std::string& fruit, int current) {
    if (fruit == "Orange") return 3;
    if (fruit == "Apple") return 4;
    if (fruit == "Grape") return 5;
    return current;
}
}  // namespace

Box* Box::create() { return engine::createWithInit<Box>(); }

bool Box::init() {
    if (!GameObject::init()) return false;
    m_boxType = 3;
    // Frozen until the scene lifts the limit, so the stage settles before anything moves.
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Box")) {
        body->setVelocityLimit(0);
        setPhysicsBody(body);
    }
    setCategory(Category::Box);
    return true;
}

void Box::setObjInfo(const engine::ValueMap& dict) {
    StagePlacement::place(*this, dict, {-16, 16});
    m_boxType = boxTypeOf(dict["boxType"].asString(), m_boxType);
    m_csbPath = MLUtil::StringUtil::formatText("res/gimmick_%02d.csb", m_boxType);
    loadLayout();
}

void Box::loadLayout() {
    m_layout = engine::CSLoader::createNode(m_csbPath);
    if (!m_layout) return;
    addChild(m_layout);
    m_timeline = engine::CSLoader::createTimeline(m_csbPath);
    if (!m_timeline) return;
    m_layout->runAction(m_timeline);
    m_timeline->gotoFrameAndPlay(0, 1, false);
}

void Box::onHit() {
    if (!m_timeline) {
        vanish();
        return;
    }
    // Every hit restarts the opening; the box goes when one of them plays to the end.
    m_timeline->setLastFrameCallFunc([this] { vanish(); });
    m_timeline->play(m_hitAnimName, false);
}

void Box::vanish() {
    if (m_timeline) m_timeline->clearLastFrameCallFunc();
    if (getPhysicsBody()) getPhysicsBody()->setEnabled(false);
    setVisible(false);
}
