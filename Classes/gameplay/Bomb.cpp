// The bomb: idle wobbles, lighting (at once or after a chained 0.3 s), the blast and its end.
#include "gameplay/Bomb.h"

#include <random>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/Explode.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/StagePlacement.h"
#include "state/SoundManager.h"

namespace {
constexpr float kChainDelay = 0.3f;
constexpr int kHeartCount = 30;
constexpr float kHeartLife = 0.8f;
constexpr int kIdleRounds = 3;
}  // namespace

Bomb* Bomb::create() { return engine::createWithInit<Bomb>(); }

// Three waits of 2 to 5 whole seconds. The default seed's first three numbers leave 0, 2 and 2
// when divided by 4, so the waits are 2, 4 and 4.
std::vector<float> Bomb::idleWaits() {
    // Fresh generator with its default seed: every bomb wobbles to the same beat.
    std::mt19937 random;
    std::vector<float> waits;
    for (int i = 0; i < kIdleRounds; ++i) waits.push_back(2.0f + static_cast<float>(random() % 4));
    return waits;
}

bool Bomb::init() {
    if (!GameObject::init()) return false;
    m_layout = engine::CSLoader::createNode(m_csbPath);
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Bomb")) {
        // A limit of 0 keeps the body still until the limit is raised.
        body->setVelocityLimit(0);
        setPhysicsBody(body);
    }
    if (m_layout) addChild(m_layout);
    startIdle();
    m_isHit = false;
    m_isFirst = false;
    m_radius = 300;
    setCategory(Category::Bomb);
    return true;
}

void Bomb::startIdle() {
    // Without a layout or timeline there is no wobble, and explode() later finishes the bomb
    // without an animation.
    m_timeline = m_layout ? engine::CSLoader::createTimeline(m_csbPath) : nullptr;
    if (!m_timeline) return;
    m_layout->runAction(m_timeline);
    std::vector<engine::FiniteTimeAction*> steps;
    for (float wait : idleWaits()) {
        steps.push_back(engine::CallFunc::create([this] { playIdleOnce(); }));
        steps.push_back(engine::DelayTime::create(wait));
    }
    // One cycle is wobble, wait 2, wobble, wait 4, wobble, wait 4, then again from the start. It
    // runs on the layout and not on the bomb, so stopAllActions() on the bomb does not reach it;
    // the pointer is kept for explode() to stop it.
    m_idleActions = m_layout->runAction(engine::RepeatForever::create(engine::Sequence::createWithVector(steps)));
}

void Bomb::playIdleOnce() {
    const engine::AnimationInfo info = m_timeline->getAnimationInfo(m_idleAnimName);
    // A callback left on the timeline would fire at the end of this wobble too.
    m_timeline->clearLastFrameCallFunc();
    m_timeline->gotoFrameAndPlay(info.startIndex, info.endIndex, false);
}

void Bomb::setObjInfo(const engine::ValueMap& dict) {
    StagePlacement::place(*this, dict, {-64, 32});
    // The blast gets no body yet, so it can hit nothing before armBlast(). That method reads
    // m_radius again, so a radius set later still counts for the body.
    m_blast = Explode::create();
    if (!m_blast) return;
    m_blast->setup(m_radius);
    if (m_layout) m_layout->addChild(m_blast);
    else addChild(m_blast);
}

void Bomb::onHit() {
    if (m_isHit) return;
    // Set before anything else, so a second arrow or blast during the chain delay cannot light the
    // bomb again.
    m_isHit = true;
    // Its scripted motion ends here; a lit bomb stays where it is.
    stopAllActions();
    // The first bomb of a chain must have been marked with setIsFirst() before this call, or it
    // waits like the others.
    if (m_isFirst) {
        explode();
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kChainDelay),
                                       engine::CallFunc::create([this] { explode(); })));
}

void Bomb::explode() {
    // The idle wobble would cut the explosion short (and its end would never come).
    if (m_idleActions && m_layout) m_layout->stopAction(m_idleActions);
    m_idleActions = nullptr;
    burstHearts();
    if (m_timeline) {
        // The callback goes in before play(), and it is what ends the blast: the round body stays
        // active for as long as the animation runs.
        m_timeline->setLastFrameCallFunc([this] { finish(); });
        m_timeline->play(m_outAnimName, false);
    }
    armBlast();
    SoundManager::getInstance()->playSE("se_hit_bom");
    // With no timeline there is no last frame to wait for, so the end comes at once.
    if (!m_timeline) finish();
}

void Bomb::burstHearts() {
    if (!getParent()) return;
    engine::ParticleSystem* hearts = engine::ParticleSystem::create("res/particle/hart.plist");
    if (!hearts) return;
    hearts->setTotalParticles(kHeartCount);
    hearts->setLife(kHeartLife);
    hearts->setAutoRemoveOnFinish(true);
    // The hearts hang on the bomb's parent, as finish() hides the bomb and would hide them with
    // it. The bomb's own origin is therefore converted to world and then to parent coordinates.
    hearts->setPosition(getParent()->convertToNodeSpace(convertToWorldSpace(engine::Vec2())));
    getParent()->addChild(hearts, getLocalZOrder());
}

void Bomb::armBlast() {
    if (!m_blast) return;
    // Without its masks a blast would collide with everything: better no blast at all.
    PhysicsShapeCache::BodyDef* def = PhysicsShapeCache::getInstance()->getBodyDef("Explode");
    if (!def || def->fixtures.empty()) {
        engine::log("bomb %d: no \"Explode\" body definition, the blast hits nothing", getTiledId());
        return;
    }
    engine::PhysicsBody* body = engine::PhysicsBody::createCircle(m_radius, engine::PHYSICSBODY_MATERIAL_DEFAULT);
    if (!body) return;
    // Dynamic so that it meets the fixed bodies of the stage; it floats and pushes nothing.
    body->setGravityEnable(false);
    // The masks come from the first fixture of the definition, while the shape is a circle of
    // m_radius.
    body->setCategoryBitmask(def->fixtures[0]->categoryMask);
    body->setCollisionBitmask(def->fixtures[0]->collisionMask);
    body->setContactTestBitmask(def->fixtures[0]->contactTestMask);
    body->setTag(kBlastTag);
    m_blast->setPhysicsBody(body);
}

void Bomb::finish() {
    if (m_timeline) m_timeline->clearLastFrameCallFunc();
    stopAllActions();
    setVisible(false);
    if (getPhysicsBody()) getPhysicsBody()->setEnabled(false);
    // Hiding a node does not take its body out of the physics, so the blast's body is switched off
    // separately, like the bomb's own.
    if (m_blast && m_blast->getPhysicsBody()) m_blast->getPhysicsBody()->setEnabled(false);
}
