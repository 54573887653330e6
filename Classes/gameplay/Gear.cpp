// The gear: layout and area colour, its speed from the stage, and the endless turn.
#include "gameplay/Gear.h"

#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/plist/Value.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/StagePlacement.h"

Gear* Gear::create() { return engine::createWithInit<Gear>(); }

bool Gear::init() {
    if (!GameObject::init()) return false;
    m_layout = engine::CSLoader::createNode("res/gimmick_01.csb");
    if (m_layout) addChild(m_layout);
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Gear")) setPhysicsBody(body);
    setCategory(Category::Gear);
    updateColor(m_layout, m_colorChild, m_colorPrefix);
    return true;
}

void Gear::setObjInfo(const engine::ValueMap& dict) {
    StagePlacement::place(*this, dict, {-48, 16});
    if (dict.contains("speed")) {
        const int speed = dict["speed"].asInt();
        // A turn in no time (or negative time) would spin the action loop without end.
        if (speed > 0) m_speed = static_cast<float>(speed);
        else engine::log("gear %d: speed %d ignored, turning once every %g s", getTiledId(), speed, m_speed);
    }
    if (dict.contains("event")) setEventId(dict["event"].asInt());
    else runEvent();
}

void Gear::runEvent() {
    runAction(engine::RepeatForever::create(engine::RotateBy::create(m_speed, 360)));
}
