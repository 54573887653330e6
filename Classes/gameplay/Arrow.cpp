/*
 * Flies an arrow from its slow start to its end. launch() aims it and lets it drift, fly() gives
 * it speed and gravity, and update() then turns it along its path and ends it by position or age.
 * Both ways to stop meet in stopForGood(): onHit() after a short delay, stopNow() at once.
 */
#include "gameplay/Arrow.h"

#include <cmath>
#include <numbers>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/PhysicsShapeCache.h"

using engine::Vec2;

namespace {
const char* const kArrowLayout = "res/Aroow.csb";
const char* const kTrailLayout = "res/Aroow_effects2.csb";

bool isFarOffScreen(const Vec2& p, float margin) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // With a margin of 200 the arrow is far off at x below -200 or above the width plus 200, and
    // likewise for y.
    return p.x < -margin || p.x > size.width + margin || p.y < -margin || p.y > size.height + margin;
}

float rotationOf(const Vec2& direction) {
    // The sign is turned: (1, 0) gives 0 degrees and (0, 1), straight up, gives -90.
    return -std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
}
}  // namespace

Arrow* Arrow::create() { return engine::createWithInit<Arrow>(); }

bool Arrow::init() {
    m_isHit = false;
    m_isStar = false;
    m_life = kLife;
    m_layout = engine::CSLoader::createNode(kArrowLayout);
    if (m_layout) addChild(m_layout);
    if (engine::Node* trail = engine::CSLoader::createNode(kTrailLayout)) {
        addChild(trail);
        m_starTrail = dynamic_cast<engine::ParticleSystem*>(trail->getChildByName("Particle_1"));
        // The trail stays silent until onPowerUp() restarts it.
        if (m_starTrail) m_starTrail->stopSystem();
    }
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Arrow")) setPhysicsBody(body);
    // The timeline binds on this node: the layout's root and sprite share the name "arrow".
    m_timeline = engine::CSLoader::createTimeline(kArrowLayout);
    if (m_timeline) runAction(m_timeline);
    setScale(kScale);
    scheduleUpdate();
    return true;
}

void Arrow::update(float dt) {
    rotateToFront();
    if (isFarOffScreen(getPosition(), kScreenMargin)) onHit();
    m_life -= dt;
    if (m_life < 0) onHit();
}

void Arrow::launch(const Vec2& direction) {
    m_launching = true;
    // Without this the first rotateToFront() would measure from wherever the arrow was before it
    // was placed.
    m_lastPosition = getPosition();
    setRotation(rotationOf(direction));
    engine::PhysicsBody* body = getPhysicsBody();
    if (!body) return;
    // Gravity would swing a slow arrow upright (tip into the floor) before it is even shot.
    body->setGravityEnable(false);
    body->setVelocity(direction.getNormalized());
}

void Arrow::fly(const Vec2& velocity) {
    m_launching = false;
    engine::PhysicsBody* body = getPhysicsBody();
    if (!body) return;
    body->setGravityEnable(true);
    body->setVelocity(velocity);
}

void Arrow::rotateToFront() {
    const Vec2 p = getPosition();
    const Vec2 moved = p - m_lastPosition;
    // Stored even while launching, so the first turn after fly() sees one frame's movement and not
    // the whole drift.
    m_lastPosition = p;
    if (m_launching || (moved.x == 0 && moved.y == 0)) return;
    setRotation(rotationOf(moved));
}

void Arrow::onPowerUp() {
    if (!m_starTrail) return;
    m_starTrail->setDuration(engine::ParticleSystem::kDurationInfinity);
    m_starTrail->resetSystem();
}

void Arrow::onHit() {
    // update() calls this in each frame once the arrow is out or too old; the pending flag keeps
    // the first delay running.
    if (m_hitPending || m_isHit) return;
    m_hitPending = true;
    scheduleOnce([this](float) { stopForGood(); }, kHitDelay, "arrow_hit");
}

void Arrow::stopNow() {
    if (m_isHit) return;
    // A delayed stop may be waiting; it is dropped because the arrow stops here.
    unschedule("arrow_hit");
    stopForGood();
}

void Arrow::stopForGood() {
    m_isHit = true;
    setVisible(false);
    if (getPhysicsBody()) getPhysicsBody()->setEnabled(false);
    unscheduleUpdate();
}
