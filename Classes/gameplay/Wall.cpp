/*
 * Builds a wall from its stage dictionary: an outline, a physics body of that shape and, for walls
 * with a "before" entry, a painted fill and motion settings. `m_vecs` holds the outline relative
 * to the node and feeds the body, the paint and `getVecs`. `runEvent` passes the stored motion
 * settings to `GameObject::runMotion`, so the target position must be set through `setAfterPos`
 * beforehand.
 */
#include "gameplay/Wall.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/plist/Value.h"
#include "engine/plist/ValueMap.h"
#include "engine/render/DrawNode.h"
#include "gameplay/GameObject.h"
#include "gameplay/PhysicsShapeCache.h"
#include "state/GameManager.h"

using engine::Vec2;

namespace {
constexpr float kStageOffsetY = 182.0f;
const engine::PhysicsMaterial kWallMaterial{0.1f, 1.0f, 1.0f};
}  // namespace

Wall* Wall::create() { return engine::createWithInit<Wall>(); }

bool Wall::init() {
    m_vecs.clear();
    m_afterPos = Vec2();
    m_moveId = 0;
    m_alpha = 255;
    m_eventId = 0;
    m_isLoop = false;
    m_time = 3;
    m_limit = 20;
    m_back = 0;
    return true;
}

// Call it once per wall: `readOutline` appends, so a second call would join two outlines. The
// outline comes first because body and paint use it, and the alpha must be set before painting.
void Wall::setWallInfo(const engine::ValueMap& dict) {
    readOutline(dict);
    const engine::Value* mesh = dict.find("isMesh");
    const bool isMesh = mesh && mesh->asBool();
    m_alpha = isMesh ? kMeshAlpha : 255.0f;
    setPosition(Vec2(static_cast<float>(dict["x"].asInt()), static_cast<float>(dict["y"].asInt()) + kStageOffsetY));
    attachBody(isMesh ? "Mesh" : "Wall");
    // Without "before" the wall keeps its body but gets no fill from this class, and its motion
    // settings stay at the defaults.
    if (!dict.contains("before")) return;
    m_moveId = dict["before"].asInt();
    paintOutline();
    readMotion(dict);
}

void Wall::readOutline(const engine::ValueMap& dict) {
    // TMX vertices grow downwards; the wall's grow upwards.
    for (const engine::Value& point : dict["points"].asVector()) {
        // A vertex (40, 25) is stored as (40, -25), relative to the wall's position.
        m_vecs.emplace_back(static_cast<float>(point["x"].asInt()), static_cast<float>(-point["y"].asInt()));
    }
}

// The template lends its masks and motion flags, while the shape comes from the outline. With no
// template the new body keeps its own defaults.
void Wall::attachBody(const char* templateName) {
    if (m_vecs.size() < 3) {
        engine::log("wall: an outline of %zu points has no body", m_vecs.size());
        return;
    }
    auto* body = engine::PhysicsBody::createPolygon(m_vecs.data(), static_cast<int>(m_vecs.size()), kWallMaterial);
    engine::PhysicsBody* pattern = PhysicsShapeCache::getInstance()->createBodyWithName(templateName);
    if (!body) return;
    if (pattern) {
        body->setCategoryBitmask(pattern->getCategoryBitmask());
        body->setCollisionBitmask(pattern->getCollisionBitmask());
        body->setContactTestBitmask(pattern->getContactTestBitmask());
        body->setDynamic(pattern->isDynamic());
        body->setGravityEnable(pattern->isGravityEnabled());
        body->setRotationEnable(pattern->isRotationEnabled());
    }
    setPhysicsBody(body);
}

// A missing key keeps the value from `init`, such as 3 for the time. The limit isn't read here.
void Wall::readMotion(const engine::ValueMap& dict) {
    if (const engine::Value* v = dict.find("event")) m_eventId = v->asInt();
    if (const engine::Value* v = dict.find("loop")) m_isLoop = v->asBool();
    if (const engine::Value* v = dict.find("time")) m_time = v->asInt();
    if (const engine::Value* v = dict.find("back")) m_back = v->asFloat();
}

// Colour and alpha are fixed at this moment, so a later `setAlpha` doesn't repaint. The alpha must
// fit 0 to 255 for the cast to a byte.
void Wall::paintOutline() {
    if (m_vecs.size() < 3) return;
    auto* paint = engine::DrawNode::create();
    engine::Color4B color = GameManager::sharedGameManager()->getWallColor();
    color.a = static_cast<uint8_t>(m_alpha);
    paint->drawPolygon(m_vecs.data(), static_cast<int>(m_vecs.size()), engine::Color4F(color), 0, engine::Color4F(color));
    addChild(paint);
}

// Uses the current position, so a wall in motion reports where it is now: (40, -25) on a wall at
// (100, 482) gives (140, 457). Rotation and scale aren't applied.
std::vector<Vec2> Wall::getVecs() const {
    std::vector<Vec2> points;
    points.reserve(m_vecs.size());
    for (const Vec2& v : m_vecs) points.push_back(v + getPosition());
    return points;
}

void Wall::runEvent() {
    GameObject::runMotion(this, m_afterPos, static_cast<float>(m_time), m_limit, m_isLoop, m_back);
}
