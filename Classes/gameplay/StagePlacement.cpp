// Placement of a gimmick from its stage object.
#include "gameplay/StagePlacement.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/plist/Value.h"
#include "gameplay/GameObject.h"

void StagePlacement::place(GameObject& object, const engine::ValueMap& dict, engine::Vec2 offset) {
    const float x = dict["x"].asFloat();
    const float y = dict["y"].asFloat();
    // With x 100, y 50 and an offset of (-32, 0) the object stands at (68, 232).
    object.setPosition(x + offset.x, y + kStageBottom + offset.y);
    object.setTiledId(dict["tiledId"].asInt());
    // Attach the body before calling place, or it goes without the stage number.
    if (engine::PhysicsBody* body = object.getPhysicsBody()) body->setTag(object.getTiledId());
    object.setMoveId(dict.contains("after") ? dict["after"].asInt() : 0);
}
