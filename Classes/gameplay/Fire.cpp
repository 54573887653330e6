// The fire: its burning loop and its turn by floor.
#include "gameplay/Fire.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/plist/Value.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/StagePlacement.h"

namespace {
const char* kFireCsb = "res/gimmick_fire.csb";

// Degrees for the surface the fire stands on; any other text, an empty one included, leaves it
// upright at 0.
float rotationForFloor(const std::string& floor) {
    if (floor == "left") return 90;
    if (floor == "right") return -90;
    if (floor == "up") return 180;
    return 0;
}
}  // namespace

Fire* Fire::create() { return engine::createWithInit<Fire>(); }

bool Fire::init() {
    if (!GameObject::init()) return false;
    m_layout = engine::CSLoader::createNode(kFireCsb);
    // A missing layout costs only the picture: the body and the category below are set either way.
    if (m_layout) {
        addChild(m_layout);
        if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kFireCsb)) {
            m_layout->runAction(timeline);
            // Loops from frame 0 with no end callback, since a hit does not change the fire.
            timeline->gotoFrameAndPlay(0, true);
        }
    }
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Fire")) setPhysicsBody(body);
    setCategory(Category::Fire);
    return true;
}

// Needs no layout: position and turn go on the fire node itself, so its children turn with it.
void Fire::setObjInfo(const engine::ValueMap& dict) {
    StagePlacement::place(*this, dict, {0, 32});
    setRotation(rotationForFloor(dict["floor"].asString()));
}
