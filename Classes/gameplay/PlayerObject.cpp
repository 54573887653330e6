/*
 * Builds the shooter from its layout, poses bow and gauge while the player aims, and carries a
 * shot through a chain of timeline callbacks. init loads the character first, because the aim
 * nodes and launch effect take their places from its parts. shotArrow closes m_isEnableShot and
 * hands over to onArrowLaunched, onLaunchFramesEnd, onArrowFlown and onFollowThroughEnd in that
 * order; the last one opens it again while arrows remain. Launched arrows stay in m_arrows under
 * the id that is also their body's tag, and pausing and the loss check walk that map.
 */
#include "gameplay/PlayerObject.h"

#include <memory>
#include <random>

#include "data/StageDocument.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/plist/Value.h"
#include "engine/plist/ValueMap.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "gameplay/Arrow.h"
#include "gameplay/FlightPredictor.h"
#include "gameplay/PhysicsShapeCache.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"

using engine::Node;
using engine::Vec2;

namespace {
constexpr float kCsbScale = 0.25f;
constexpr float kScreenMargin = 100.0f;
const char* const kCountdownLayout = "res/Countdown.csb";

// Timeline frames of the character and arrow layouts.
constexpr int kStandStart = 9, kStandEnd = 10;
constexpr int kShotStart = 0, kShotEnd = 10;
constexpr int kLaunchStart = 0, kLaunchEnd = 5;
constexpr int kFlyStart = 6;

// Gives 0 when the event's ranking has no entry; initCharacter then keeps the player's own
// character.
int eventCharaId(GameManager* manager) {
    auto it = manager->getRankings().find(manager->getEventRankingId());
    return it == manager->getRankings().end() ? 0 : it->second.charaId;
}

// The node and everything under it: the arrow's frames and trail stop with it.
void pauseTree(Node* node, bool pause) {
    pause ? node->pause() : node->resume();
    for (Node* child : node->getChildren()) pauseTree(child, pause);
}

// Takes null because findPart gives null for a part the layout lacks.
void setVisibleIf(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
}  // namespace

PlayerObject* PlayerObject::create() { return engine::createWithInit<PlayerObject>(); }

bool PlayerObject::init() {
    GameObject::init();
    initCharacter();
    initBody();
    if (m_csb) addChild(m_csb, 4);
    // Read before initAimNodes, which places the launch effect here, and before a pull shifts the
    // arrow; aimParts measures each draw from this point.
    if (Node* rest = findPart("arrow_anim")) m_arrowRestPosition = rest->getPosition();
    initAimNodes();
    m_isEnableShot = true;
    setCategory(Category::Player);
    int arrows = GameManager::sharedGameManager()->getDefArrow();
    // From the master data: a count no stage could use is not taken.
    if (arrows < 0 || arrows > StageDocument::kMaxArrows) {
        engine::log("player: default arrows %d out of range; 5 kept", arrows);
        arrows = 5;
    }
    m_arrowCount = m_initialArrowCount = arrows;
    return true;
}

void PlayerObject::initCharacter() {
    auto* manager = GameManager::sharedGameManager();
    int charaId = manager->getCurrentCharaId();
    if (manager->getIsEventStage() && eventCharaId(manager) > 0) charaId = eventCharaId(manager);
    m_csb = engine::CSLoader::createNode(manager->getCharaCsbPath(charaId));
    if (!m_csb) return;
    m_csb->setScale(kCsbScale);
    m_csbTimeline = engine::CSLoader::createTimeline(manager->getCharaCsbPath(manager->getCurrentCharaId()));
    if (!m_csbTimeline) return;
    m_csb->runAction(m_csbTimeline);
    // Plays once without looping, so the character holds the standing pose until onArrowFlown
    // starts the shot frames on this same timeline.
    m_csbTimeline->gotoFrameAndPlay(kStandStart, kStandEnd, false);
}

void PlayerObject::initBody() {
    engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Player");
    if (!body) return;
    // Frozen until the scene lifts the limit, so nothing is pushed while the stage settles.
    body->setVelocityLimit(0);
    body->setPositionOffset(Vec2(0, 96));
    setPhysicsBody(body);
}

// Splits the aim over two nodes: the root mirrors left or right, the arm under it turns by the
// angle. Gauge and launch effect hang on the arm and so follow both.
void PlayerObject::initAimNodes() {
    Node* base = m_csb ? m_csb->getChildByName("base") : nullptr;
    m_aimRoot = Node::create();
    m_aimRoot->setPosition(base ? base->getPosition() : Vec2());
    addChild(m_aimRoot, 0);
    m_aimArm = Node::create();
    m_aimArm->setAnchorPoint(Vec2(1, 0.5f));
    Node* bowPivot = findPart("arrowset_01");
    m_aimArm->setPosition(bowPivot ? bowPivot->getPosition() : Vec2());
    m_aimRoot->addChild(m_aimArm);
    initLaunchEffect();
    initGauge();
}

void PlayerObject::initLaunchEffect() {
    m_launchEffect = engine::CSLoader::createNode(m_launchEffectPath);
    if (!m_launchEffect) return;
    m_launchEffect->setScale(kCsbScale);
    m_launchEffect->setPosition(m_arrowRestPosition);
    m_aimArm->addChild(m_launchEffect);
    m_launchParticle = dynamic_cast<engine::ParticleSystem*>(m_launchEffect->getChildByName("Particle_anim02"));
    // Silent until shotArrow calls resetSystem.
    if (m_launchParticle) m_launchParticle->stopSystem();
    m_launchTimeline = engine::CSLoader::createTimeline(m_launchEffectPath);
    if (m_launchTimeline) m_launchEffect->runAction(m_launchTimeline);
}

void PlayerObject::initGauge() {
    m_gauge = engine::Sprite::create("res/images/orbit_arrow.png");
    if (!m_gauge) return;
    m_gauge->setName("power");
    // The gauge grows from the bow along the shot.
    m_gauge->setAnchorPoint(Vec2(0, 0.5f));
    m_gauge->setScale(0, 1);
    m_aimArm->addChild(m_gauge, 1);
}

Node* PlayerObject::findPart(const std::string& name) const {
    return m_csb ? m_csb->getChildByName("//" + name) : nullptr;
}

// Needs init to have run: the body must exist to take the tag, and without "arrow" the default
// count set there stays.
void PlayerObject::setPlayerInfo(const engine::ValueMap& dict) {
    if (const engine::Value* arrow = dict.find("arrow")) m_arrowCount = m_initialArrowCount = arrow->asInt();
    setTiledId(dict["tiledId"].asInt());
    if (getPhysicsBody()) getPhysicsBody()->setTag(getTiledId());
    const engine::Value* after = dict.find("after");
    setMoveId(after ? after->asInt() : 0);
}

// Turns a leftward aim into a mirrored rightward one: 120 degrees becomes flip 180 with angle 60,
// while exactly 90 still faces right. The parts get the raw power, so the bow bends even on a pull
// below kMinPower, for which sound, gauge and shake are off.
void PlayerObject::playBodyAnim(float angle, float power) {
    const bool facingLeft = angle > 90 || angle < -90;
    const float flip = facingLeft ? 180.0f : 0.0f;
    aimParts(flip, facingLeft ? 180.0f - angle : angle, power);
    if (power < kMinPower) {
        stopSePull();
        power = 0;
    } else {
        playSePull();
    }
    showGauge(power);
    playVibration(power);
}

void PlayerObject::aimParts(float flip, float angle, float power) {
    // Mirror about the vertical axis: the character faces the aim.
    for (Node* node : {findPart("base"), m_aimRoot}) {
        if (node) node->setRotationSkewY(flip);
    }
    for (Node* node : {findPart("head"), findPart("arrowset_01"), findPart("arrowset_02"), m_aimArm}) {
        if (node) node->setRotation(angle);
    }
    // In layout units: a full pull of 380 moves arrow and hand back by 76 and stretches the string
    // to 2.2 times its width.
    const float draw = -power * 0.2f;
    if (Node* arrow = findPart("arrow_anim")) arrow->setPosition(m_arrowRestPosition + Vec2(draw, 0));
    if (Node* hand = findPart("righthand")) hand->setPosition(Vec2(draw, 0));
    if (Node* string = findPart("string")) string->setScaleX(1 + power / kMaxPower * 1.2f);
}

// Scales the bar linearly, so a power of 190 shows half of it. The colour is set on each call,
// which turns a red gauge white again when the pull eases.
void PlayerObject::showGauge(float power) {
    if (!m_gauge) return;
    m_gauge->setScaleX(power / kMaxPower);
    const bool full = power >= kFullPower;
    m_gauge->setColor(full ? engine::Color3B(255, 0, 0) : engine::Color3B(255, 255, 255));
}

// Called on each strong drag move, so the flag lets one loop start and then blocks more until
// stopSePull raises it. It begins false: stopSePull or the setter must raise it before the first
// loop can sound.
void PlayerObject::playSePull() {
    if (!m_isEnablePlayLoopSE) return;
    m_pullSoundId = static_cast<unsigned>(SoundManager::getInstance()->playEffectLoop("se_pull"));
    m_isEnablePlayLoopSE = false;
}

void PlayerObject::stopSePull() {
    SoundManager::getInstance()->stopEffect(static_cast<int>(m_pullSoundId));
    m_isEnablePlayLoopSE = true;
}

void PlayerObject::playVibration(float power) {
    // Weak after weak has no shake to stop. A drop from strong to weak passes on, and ends the
    // shake below.
    if (m_lastPower < kMinPower && power < kMinPower) return;
    m_lastPower = power;
    if (!m_csb) return;
    if (power < kMinPower) {
        m_csb->stopAllActionsByTag(kShakeTag);
        // The shake writes absolute positions, so stopping it midway would leave the character off
        // centre.
        m_csb->setPosition(Vec2());
        return;
    }
    // One shake at a time: every drag move lands here, and the running shake reads the latest power.
    if (!m_csb->getActionByTag(kShakeTag)) startShake();
}

void PlayerObject::startShake() {
    // A fresh generator with the default seed: the jitter repeats identically every time.
    auto random = std::make_shared<std::mt19937>();
    auto* tick = engine::CallFunc::create([this, random] {
        const int r = static_cast<int>((*random)() % 10);
        // The offset is a whole number from 0 to 9, scaled by the pull: with r = 9 and a power of
        // 190 it is 4.5, cut to 4.
        m_csb->setPosition(Vec2(static_cast<float>(static_cast<int>(r * m_lastPower / kMaxPower)), 0));
    });
    auto* shake = engine::RepeatForever::create(engine::Sequence::create(engine::DelayTime::create(0.01f), tick));
    // playVibration finds and stops the shake by this tag.
    shake->setTag(kShakeTag);
    m_csb->runAction(shake);
}

void PlayerObject::shotArrow(const Vec2& velocity) {
    m_isShotSePending = true;
    setVisibleIf(findPart("arrow_anim"), false);
    if (m_gauge) m_gauge->setScaleX(0);
    Arrow* arrow = launchArrow();
    m_isEnableShot = false;
    // Up to kTutorialFirstClear shots are free. The count drops before playArrowCountDown, which
    // shows what is left.
    if (GameManager::sharedGameManager()->getTutorialProgress() > kTutorialFirstClear) --m_arrowCount;
    playArrowCountDown();
    playVibration(0);
    if (!arrow) return;
    const Vec2 dir = velocity.getNormalized();
    // A world position, while the arrow is a child of the player's parent; hence the conversion on
    // the next line.
    const Vec2 world = getLaunchStart(dir);
    arrow->setPosition(getParent() ? getParent()->convertToNodeSpace(world) : world);
    // A slow start while the arrow's launch frames play; the full speed comes after them.
    arrow->launch(dir);
    if (m_launchTimeline) m_launchTimeline->play(m_launchAnim, false);
    if (m_launchParticle) m_launchParticle->resetSystem();
    onArrowLaunched(arrow, velocity);
}

void PlayerObject::prepareArrow() {
    if (!m_nextArrow) m_nextArrow = Arrow::create();
}

// Gives the arrow an id, a parent and a tag; null when no arrow could be made or the player has no
// parent.
Arrow* PlayerObject::launchArrow() {
    // A shot with none made ahead still flies: it makes its own.
    engine::RefPtr<Arrow> made = m_nextArrow ? std::move(m_nextArrow) : engine::RefPtr<Arrow>(Arrow::create());
    Arrow* arrow = made.get();
    if (!arrow || !getParent()) return nullptr;
    const int id = m_shotCount++;
    getParent()->addChild(arrow, 5);
    // A plain pointer that owns nothing: `made` lets go on return, and the parent's child list
    // keeps the arrow alive.
    m_arrows[id] = arrow;
    if (arrow->getPhysicsBody()) arrow->getPhysicsBody()->setTag(id);
    return arrow;
}

void PlayerObject::onArrowLaunched(Arrow* arrow, const Vec2& velocity) {
    engine::ActionTimeline* timeline = arrow->getTimeline();
    if (!timeline) {
        // Without the arrow's frames the launch still completes.
        onLaunchFramesEnd(arrow, velocity);
        onArrowFlown();
        return;
    }
    // Two stages on one timeline: frames 0 to 5 end in full speed, then the frames from 6 on end
    // in onArrowFlown. The second callback clears itself so that it fires once.
    timeline->setLastFrameCallFunc([this, arrow, timeline, velocity] {
        onLaunchFramesEnd(arrow, velocity);
        timeline->setLastFrameCallFunc([this, timeline] {
            timeline->clearLastFrameCallFunc();
            onArrowFlown();
        });
        timeline->gotoFrameAndPlay(kFlyStart, false);
    });
    timeline->gotoFrameAndPlay(kLaunchStart, kLaunchEnd, false);
}

// Swaps "string" for "string2" as the arrow leaves; onFollowThroughEnd swaps them back if another
// arrow is left.
void PlayerObject::onLaunchFramesEnd(Arrow* arrow, const Vec2& velocity) {
    arrow->fly(velocity);
    if (m_isShotSePending) {
        SoundManager::getInstance()->playSE("se_shot");
        m_isShotSePending = false;
    }
    setVisibleIf(findPart("string"), false);
    setVisibleIf(findPart("string2"), true);
}

void PlayerObject::onArrowFlown() {
    if (!m_csbTimeline) {
        onFollowThroughEnd();
        return;
    }
    // Cleared when it fires, or a later end of this timeline would run the follow-through again.
    m_csbTimeline->setLastFrameCallFunc([this] {
        m_csbTimeline->clearLastFrameCallFunc();
        onFollowThroughEnd();
    });
    m_csbTimeline->gotoFrameAndPlay(kShotStart, kShotEnd, false);
}

// Resets the aim to the right with no power, which also silences the pull sound. With no arrows
// left the bow stays empty and shooting stays closed.
void PlayerObject::onFollowThroughEnd() {
    playBodyAnim(0, 0);
    if (m_arrowCount <= 0) return;
    setVisibleIf(findPart("string2"), false);
    setVisibleIf(findPart("string"), true);
    setVisibleIf(findPart("arrow_anim"), true);
    m_isEnableShot = true;
}

// Converts through the root, so the mirroring counts but the arm's own rotation does not. Before
// the aim nodes exist it falls back to the player's origin.
Vec2 PlayerObject::getShootingPos() const {
    if (!m_aimRoot || !m_aimArm) return convertToWorldSpace(Vec2());
    return m_aimRoot->convertToWorldSpace(m_aimArm->getPosition());
}

Vec2 PlayerObject::getLaunchStart(const Vec2& direction) const {
    const Vec2 bow = getShootingPos();
    engine::PhysicsWorld* world = getPhysicsBody() ? getPhysicsBody()->getWorld() : nullptr;
    if (!world) return bow + direction * kArrowLead;
    // Aimed steeply at a floor or wall close by, the arrow starts nearer the bow.
    constexpr float kStepBack = 4.0f;
    // Tries leads of 55.25, 51.25 and so on down to 3.25, 14 in all, and takes the first that is
    // clear. If none is, the bow's own position is returned untested.
    for (float lead = kArrowLead; lead > 0; lead -= kStepBack) {
        const Vec2 centre = bow + direction * lead;
        if (!FlightPredictor::overlaps(*world, centre, direction)) return centre;
    }
    return bow;
}

Arrow* PlayerObject::getArrowById(int id) const {
    auto it = m_arrows.find(id);
    return it == m_arrows.end() ? nullptr : it->second;
}

// Entries are not erased from m_arrows here, so arrows that have already stopped are visited too.
void PlayerObject::pauseArrows(bool pause) {
    for (const auto& [id, arrow] : m_arrows) {
        pauseTree(arrow, pause);
        // An arrow that has stopped keeps its body off: a resume must not bring it back.
        if (arrow->getPhysicsBody()) arrow->getPhysicsBody()->setEnabled(!pause && !arrow->getIsHit());
    }
}

// Halts what runs on the layout node itself, the character's timeline and the shake; the launch
// effect has its own node and goes on.
void PlayerObject::pauseAnim(bool pause) {
    if (!m_csb) return;
    if (pause) m_csb->pause(); else m_csb->resume();
}

// Shows a bubble for the last three arrows and does nothing for other counts.
void PlayerObject::playArrowCountDown() {
    if (m_arrowCount < 1 || m_arrowCount > 3 || !m_csb) return;
    Node* count = m_csb->getChildByName("count");
    if (!count) return;
    count->stopAllActions();
    // The node is named "com_3" whichever picture it shows; 2 arrows left gives com_2.png.
    if (auto* bubble = dynamic_cast<engine::Sprite*>(count->getChildByName("com_3")))
        bubble->setTexture("res/images/com_" + std::to_string(m_arrowCount) + ".png");
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kCountdownLayout);
    if (!timeline) return;
    count->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
}

// Being pushed more than 100 units past a screen edge loses even with arrows left. Otherwise the
// count must be used up and each shot arrow stopped, so one still in flight delays the loss.
void PlayerObject::onGameOver() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const Vec2 p = getPosition();
    const bool pushedOff = p.x < -kScreenMargin || p.x > size.width + kScreenMargin || p.y < -kScreenMargin ||
                           p.y > size.height + kScreenMargin;
    if (!pushedOff) {
        if (m_arrowCount > 0) return;
        for (const auto& [id, arrow] : m_arrows) {
            if (!arrow->getIsHit()) return;
        }
    }
    // Nothing here remembers the loss: the callback runs again on each call while the condition
    // holds.
    if (m_gameOverCallback) m_gameOverCallback(this);
}
