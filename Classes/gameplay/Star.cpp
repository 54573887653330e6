// The star item: the waiting loop, the collection with its burst, and the vanishing.
#include "gameplay/Star.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/StagePlacement.h"

namespace {
// Null without a layout, or when the child is missing or no particle system.
engine::ParticleSystem* burstOf(engine::Node* layout) {
    return layout ? dynamic_cast<engine::ParticleSystem*>(layout->getChildByName("Particle_1")) : nullptr;
}
}  // namespace

Star* Star::create() { return engine::createWithInit<Star>(); }

bool Star::init() {
    // The common defaults are not used: a star's motion times stay at zero.
    m_layout = engine::CSLoader::createNode(m_csbPath);
    if (m_layout) addChild(m_layout);
    // Kept quiet until onHit restarts it.
    if (engine::ParticleSystem* burst = burstOf(m_layout)) burst->stopSystem();
    m_timeline = m_layout ? engine::CSLoader::createTimeline(m_csbPath) : nullptr;
    if (m_timeline) {
        m_layout->runAction(m_timeline);
        m_timeline->play("wait", true);
    }
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Star")) {
        body->setVelocityLimit(0);
        setPhysicsBody(body);
    }
    setCategory(Category::Star);
    return true;
}

void Star::setObjInfo(const engine::ValueMap& dict) { StagePlacement::place(*this, dict, {-32, 0}); }

// Replaces the waiting loop with "out", whose last frame calls vanish. Without a timeline nothing
// would report that end, so the star vanishes at once.
void Star::onHit() {
    if (engine::ParticleSystem* burst = burstOf(m_layout)) burst->resetSystem();
    if (!m_timeline) {
        vanish();
        return;
    }
    m_timeline->setLastFrameCallFunc([this] { vanish(); });
    m_timeline->play("out", false);
}

// Hides the star and turns its body off but leaves the object in the scene, so pointers to it stay
// valid. The callback is cleared so that it cannot fire again.
void Star::vanish() {
    if (m_timeline) m_timeline->clearLastFrameCallFunc();
    if (getPhysicsBody()) getPhysicsBody()->setEnabled(false);
    setVisible(false);
}
