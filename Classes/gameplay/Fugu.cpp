// The puffer fish: sizes from the game parameters, the puff with its shake and the swollen picture.
#include "gameplay/Fugu.h"

#include <cmath>
#include <memory>
#include <random>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/StagePlacement.h"
#include "state/GameManager.h"

namespace {
constexpr float kCell = 32;
constexpr int kRounds = 3;
constexpr float kRound = 1.0f;
constexpr float kShakeStep = 0.01f;
constexpr int kShakes = 100;
constexpr float kShrink = 0.5f;
// At 32 units a cell, the largest size let through is 3200 units.
constexpr double kMaxSizeInCells = 100;

// A size in cells from the parameters; a missing or non-positive one keeps `fallback`.
float sizeParameter(const char* key, float fallback) {
    const auto& parameters = GameManager::sharedGameManager()->getParameters();
    auto it = parameters.find(key);
    // NaN is not <= 0, so it gets past this test and is caught by the isfinite check below. Zero,
    // negative numbers and negative infinity end here.
    if (it == parameters.end() || it->second <= 0) {
        engine::log("fugu: parameter %s missing, size %g kept", key, fallback);
        return fallback;
    }
    // Downloaded data: a fish the size of many screens would only reach the physics as garbage.
    if (!std::isfinite(it->second) || it->second > kMaxSizeInCells) {
        engine::log("fugu: parameter %s = %g is out of range, size %g kept", key, it->second, fallback);
        return fallback;
    }
    return it->second * kCell;
}
}  // namespace

Fugu* Fugu::create() { return engine::createWithInit<Fugu>(); }

bool Fugu::init() {
    if (!GameObject::init()) return false;
    m_layout = engine::CSLoader::createNode(m_csbPath);
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Fugu")) {
        // A limit of 0 holds the fish still until the scene raises the limit to 1000 shortly after
        // the stage has loaded.
        body->setVelocityLimit(0);
        setPhysicsBody(body);
    }
    // Needs m_layout, because the scale is worked out from the width of the picture inside it.
    readSizes();
    setScale(m_scale);
    if (m_layout) {
        addChild(m_layout);
        m_timeline = engine::CSLoader::createTimeline(m_csbPath);
        if (m_timeline) m_layout->runAction(m_timeline);
    }
    m_isHit = false;
    setCategory(Category::Fugu);
    return true;
}

void Fugu::readSizes() {
    // The member's own value is the fallback, so without a usable parameter the fish stays at 128,
    // which is four cells.
    m_normalSize = sizeParameter("fuguNormal", m_normalSize);
    m_bigSize = sizeParameter("fuguBig", m_bigSize);
    engine::Node* fish = m_layout ? m_layout->getChildByName("item_hugu_1") : nullptr;
    const float width = fish ? fish->getContentSize().width : 0;
    // Wanted width over drawn width: a picture 256 wide shown at 128 gets 0.5. Without a picture
    // the scale is 1, which also avoids dividing by zero.
    m_scale = width > 0 ? m_normalSize / width : 1;
}

void Fugu::setObjInfo(const engine::ValueMap& dict) {
    // The default size of 128 gives an offset of 32 - 64 = -32 on both axes, and a fish of one
    // cell gives 32 - 16 = 16.
    const float half = m_normalSize / 2;
    StagePlacement::place(*this, dict, {kCell - half, kCell - half});
}

void Fugu::onHit() {
    // Shared, because the callbacks draw from it long after onHit has returned. It keeps its
    // default seed, so each hit repeats the same shake.
    auto random = std::make_shared<std::mt19937>();
    std::vector<engine::FiniteTimeAction*> steps{engine::CallFunc::create([this] { showSwollen(true); })};
    for (int i = 0; i < kRounds; ++i) steps.push_back(puffRound(random));
    steps.push_back(engine::CallFunc::create([this] { showSwollen(false); }));
    steps.push_back(engine::ScaleTo::create(kShrink, m_scale));
    runAction(engine::Sequence::createWithVector(steps));
}

engine::FiniteTimeAction* Fugu::puffRound(const std::shared_ptr<std::mt19937>& random) {
    // At m_scale the fish is m_normalSize wide, so the ratio of the sizes gives the swollen scale:
    // 0.5 with sizes 64 and 128 becomes 1. Later rounds aim at the same scale and so hold it.
    const float big = m_scale * m_bigSize / m_normalSize;
    engine::Node* layout = m_layout;
    auto shake = engine::CallFunc::create([layout, random] {
        // Moves only the picture, by 0 to 9 units in x; the fish node keeps its place.
        if (layout) layout->setPosition(static_cast<float>((*random)() % 10), 0);
    });
    // 100 shakes of 0.01 s fill the one second that the scaling in the same round takes.
    auto shakes = engine::Repeat::create(engine::Sequence::create(engine::DelayTime::create(kShakeStep), shake), kShakes);
    return engine::Spawn::create(engine::ScaleTo::create(kRound, big), shakes);
}

void Fugu::showSwollen(bool swollen) {
    m_puffs += swollen ? 1 : -1;
    // Overlapping puffs: the fish looks normal again only when the last one ends.
    if (!swollen && m_puffs > 0) return;
    // The last shake leaves the picture at a random offset, so it is put back here.
    if (!swollen && m_layout) m_layout->setPosition(0, 0);
    if (m_timeline) m_timeline->play(swollen ? "puff" : "calm", false);
}
