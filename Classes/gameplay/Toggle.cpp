// The switch: layout and area colour, body above the dome's foot, and the swing of its lever.
#include "gameplay/Toggle.h"

#include <algorithm>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/plist/Value.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/StagePlacement.h"

namespace {
constexpr float kSwingDown = 0.5f;
constexpr float kSwingBack = 0.2f;
// Below this a switch is one-shot.
constexpr float kOneShotLimit = 0.1f;

}  // namespace

Toggle* Toggle::create() { return engine::createWithInit<Toggle>(); }

bool Toggle::init() {
    // The common defaults are not used: a switch's motion times stay at zero.
    setMoveId(0);
    m_force = engine::Vec2();
    m_limit = 0;
    m_layout = engine::CSLoader::createNode("res/gimimick_swich.csb");
    if (m_layout) addChild(m_layout);
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Toggle")) {
        body->setPositionOffset({0, 19});
        setPhysicsBody(body);
    }
    setCategory(Category::Toggle);
    updateColor(m_layout, m_leverName, m_leverColor);
    updateColor(m_layout, m_baseName, m_baseColor);
    return true;
}

void Toggle::setObjInfo(const engine::ValueMap& dict) {
    StagePlacement::place(*this, dict, {-16, -6});
    if (dict.contains("trigger")) m_triggerId = dict["trigger"].asInt();
    if (dict.contains("limit")) m_limit = dict["limit"].asFloat();
}

// The body goes once the step that hit it is over: turned off inside the contact, the solver
// would drop that collision and the arrow would fly through instead of bouncing.
void Toggle::disableAfterStep(engine::PhysicsBody* body) {
    engine::PhysicsWorld* world = body->getWorld();
    if (!world || !world->isLocked()) {
        body->setEnabled(false);
        return;
    }
    m_switching = true;
    world->addPostStepCallback([self = engine::RefPtr<Toggle>(this), kept = engine::RefPtr<engine::PhysicsBody>(body)] {
        self->m_switching = false;
        kept->setEnabled(false);
    });
}

void Toggle::onHit() {
    if (m_switching) return;
    engine::PhysicsBody* body = getPhysicsBody();
    // No further contacts while the lever swings.
    if (body) disableAfterStep(body);
    engine::Node* lever = m_layout ? m_layout->getChildByName(m_leverName) : nullptr;
    if (!lever) return;
    const float angle = m_force.x < 0 ? -90.0f : 90.0f;
    if (m_limit < kOneShotLimit) {
        lever->runAction(engine::RotateTo::create(kSwingDown, angle));
        return;
    }
    lever->runAction(engine::Sequence::create(
        engine::RotateTo::create(kSwingDown, angle),
        engine::RotateTo::create(std::max(0.0f, m_limit - kSwingBack), angle * 0.5f),
        engine::RotateTo::create(kSwingBack, 0.0f),
        engine::CallFunc::create([body] { if (body) body->setEnabled(true); })));
}
