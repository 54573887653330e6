/*
 * Runs a target figure from its idle loop through a hit to the lively idle that follows, and
 * reports when it has left the screen. After init has set a first id and a body, setGirlInfo
 * places the figure from the stage's dictionary and loads its layout, its hit timeline and, if
 * asked, a boyfriend. onHit stops the idle and plays the hit once; the end of that animation
 * starts the repeating after-hit sequence. A layout or boyfriend that fails to load stays null,
 * and the later steps test for that.
 */
#include "gameplay/GirlObject.h"

#include <cstdio>
#include <random>

#include "data/StringUtil.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/plist/Value.h"
#include "engine/plist/ValueMap.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/PhysicsShapeCache.h"
#include "state/GameManager.h"

using engine::Vec2;

namespace {
// Every girl layout shares girl_01's tree, so its hit animations fit them all.
const char* const kSharedTimeline = "res/girl_01.csb";
const char* const kParticleHit1 = "Particle_Hit1";
const char* const kParticleHit2 = "Particle_Hit2";
const char* const kParticleAfter = "Particle_HitAfter";

// The target of the ranking that the manager names as the event's, or 0 when the rankings hold no
// such id.
int eventTargetId(GameManager* manager) {
    auto it = manager->getRankings().find(manager->getEventRankingId());
    return it == manager->getRankings().end() ? 0 : it->second.targetId;
}
}  // namespace

GirlObject* GirlObject::create() { return engine::createWithInit<GirlObject>(); }

bool GirlObject::init() {
    GameObject::init();
    auto* manager = GameManager::sharedGameManager();
    // Only a first value: setGirlInfo replaces it when the dictionary has an "id".
    m_id = manager->getIsEventStage() ? eventTargetId(manager) : 1;
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Girl")) {
        // Frozen until the scene lifts the limit once the stage has settled.
        body->setVelocityLimit(0);
        body->setPositionOffset(Vec2(0, 96));
        setPhysicsBody(body);
    }
    m_isHit = false;
    setCategory(Category::Girl);
    scheduleUpdate();
    return true;
}

void GirlObject::update(float dt) {
    (void)dt;
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const Vec2 p = getPosition();
    // With a visible width of 640 she is gone below x = -100 or above 740; at exactly 740 she
    // still counts as inside.
    const bool gone = p.x < -kScreenMargin || p.x > size.width + kScreenMargin || p.y < -kScreenMargin ||
                      p.y > size.height + kScreenMargin;
    // Nothing records that the call was made, so it repeats each frame while she is outside and
    // still being updated.
    if (gone && m_destroyCallback) m_destroyCallback(this);
}

void GirlObject::setGirlInfo(const engine::ValueMap& dict) {
    setPosition(Vec2(dict["x"].asFloat() + 16, dict["y"].asFloat() + 182 + 32));
    if (const engine::Value* id = dict.find("id")) m_id = id->asInt();
    // The id must be settled by now, since it picks the layout: a csbId of 3 gives
    // res/girl_03.csb.
    m_girlCsbPath =
        MLUtil::StringUtil::formatText("res/girl_%02d.csb", GameManager::sharedGameManager()->getGirl(m_id).csbId);
    loadLayout();
    setTiledId(dict["tiledId"].asInt());
    // Reads back the id set on the line before, so the two must stay in this order.
    if (getPhysicsBody()) getPhysicsBody()->setTag(getTiledId());
    // Presence alone asks for him, whatever the value says.
    if (dict.contains("kareshi")) addBoyfriend();
    const engine::Value* after = dict.find("after");
    setMoveId(after ? after->asInt() : 0);
}

void GirlObject::loadLayout() {
    m_layout = engine::CSLoader::createNode(m_girlCsbPath);
    if (!m_layout) return;
    m_layout->setScale(kScale);
    // setParticle finds the emitters by name under m_layout, so that must be set first. A layout
    // without one of them is simply passed over.
    for (const char* name : {kParticleHit1, kParticleHit2, kParticleAfter}) setParticle(name, false);
    if (engine::ActionTimeline* own = engine::CSLoader::createTimeline(m_girlCsbPath)) {
        m_layout->runAction(own);
        own->play("wait", true);
    }
    // Held here unplayed until onHit. If it is null, the hit has no animation and the after-hit
    // loop never starts, because that loop hangs on the animation's end.
    m_hitTimeline = engine::CSLoader::createTimeline(kSharedTimeline);
    addChild(m_layout);
}

void GirlObject::addBoyfriend() {
    m_boyfriend = engine::CSLoader::createNode(m_boyfriendCsbPath);
    if (!m_boyfriend) return;
    m_boyfriend->setPosition(Vec2(-128, 192));
    addChild(m_boyfriend);
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Kareshi"))
        m_boyfriend->setPhysicsBody(body);
    if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(m_boyfriendCsbPath)) {
        m_boyfriend->runAction(timeline);
        timeline->play("1", false);
    }
}

void GirlObject::setParticle(const char* name, bool running) {
    auto* particle = m_layout ? dynamic_cast<engine::ParticleSystem*>(m_layout->getChildByName(name)) : nullptr;
    if (!particle) return;
    if (running) particle->resetSystem(); else particle->stopSystem();
}

void GirlObject::onHit() {
    m_isHit = true;
    if (m_layout) {
        // Ends the idle, or the after-hit loop of an earlier hit, which would otherwise keep
        // driving the same layout during the hit animation.
        m_layout->stopAllActions();
        playOnLayout(m_hitTimeline.get(), m_hitAnimName, false, [this] { startAfterHitLoop(); });
        setParticle(kParticleHit1, true);
        setParticle(kParticleHit2, true);
    }
    if (!m_boyfriend) return;
    // Made before the old one is stopped, so he keeps his current animation if this fails.
    if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(m_boyfriendCsbPath)) {
        m_boyfriend->stopAllActions();
        m_boyfriend->runAction(timeline);
        timeline->play("2", false);
    }
    if (m_boyfriend->getPhysicsBody()) m_boyfriend->getPhysicsBody()->setEnabled(false);
}

void GirlObject::playOnLayout(engine::ActionTimeline* timeline, const std::string& name, bool loop,
                              const std::function<void()>& onEnd) {
    if (!timeline) return;
    // Callers must have checked m_layout; only the timeline is tested here.
    m_layout->runAction(timeline);
    if (onEnd) {
        timeline->setLastFrameCallFunc([timeline, onEnd] {
            timeline->clearLastFrameCallFunc();
            onEnd();
        });
    }
    timeline->play(name, loop);
}

std::vector<float> GirlObject::afterHitWaits() {
    // The fixed default seed makes the waits the same on every run: 3499211612, 581869302 and
    // 3890346734 leave 0, 2 and 2, so the waits are 2, 4 and 4 seconds.
    std::mt19937 random;
    std::vector<float> waits;
    for (int i = 0; i < 3; ++i) waits.push_back(static_cast<float>(2 + random() % 4));
    return waits;
}

void GirlObject::startAfterHitLoop() {
    // Earlier waits stay in the list: after a second hit one round is 2, 4, 4, 2, 4, 4.
    for (float wait : afterHitWaits()) m_waits.push_back(wait);
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kSharedTimeline);
    if (timeline) m_layout->runAction(timeline);
    std::vector<engine::FiniteTimeAction*> steps;
    for (float wait : m_waits) {
        steps.push_back(engine::DelayTime::create(wait));
        // Plays once after each wait; with three waits that is at 2, 6 and 10 seconds of a
        // ten-second round.
        steps.push_back(engine::CallFunc::create([this, timeline] {
            if (timeline) timeline->play(m_afterHitAnimName, false);
        }));
    }
    m_layout->runAction(engine::RepeatForever::create(engine::Sequence::createWithVector(steps)));
    setParticle(kParticleAfter, true);
}

void GirlObject::pauseWaitAnim(bool pause) {
    if (m_layout) {
        if (pause) m_layout->pause(); else m_layout->resume();
    }
    // Before a hit this emitter has not been started, so a resume must not set it off. After one,
    // resuming restarts it through resetSystem.
    if (m_isHit) setParticle(kParticleAfter, !pause);
}
