// Gimmicks in a small scripted world: real arrow bodies fly into them through the physics world,
// and a dispatcher routes each reported contact by the hit shape's category, as the game scene does.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "GimmickTestSupport.h"
#include "gameplay/Bomb.h"
#include "gameplay/Box.h"
#include "gameplay/Explode.h"
#include "gameplay/Fire.h"
#include "gameplay/Fugu.h"
#include "gameplay/Gear.h"
#include "gameplay/Star.h"
#include "gameplay/Toggle.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContactListener.h"
#include "physics/PhysicsShape.h"

using namespace engine;
using gimmicktest::GimmickWorld;
using gimmicktest::stageDict;

namespace {

constexpr int kArrowBits = 1, kBlastBits = 4096, kGirlBits = 8;

// What the dispatcher saw, by the hitting body's tag (arrow id or the blast tag).
struct Seen {
    std::vector<int> girlHitBy;
    std::vector<int> starGivenTo;
    std::vector<int> burnt;
    std::vector<int> stopped;
    std::map<int, std::vector<int>> byCategory;  // hit category → hitting tags
};

class ScriptedWorld : public GimmickWorld {
protected:
    void SetUp() override {
        GimmickWorld::SetUp();
        listener = PhysicsContactListener::create();
        listener->onContactBegin = [this](PhysicsContact& contact) { return dispatch(contact); };
        scene->getPhysicsWorld()->addContactListener(listener, 10);
    }

    template <class T>
    T* place(T* object, const ValueMap& dict) {
        object->setObjInfo(dict);
        objects.push_back(object);
        return add(object);
    }

    // A plain node with the arrow body, shown at the arrow's quarter scale.
    Node* shoot(int id, Vec2 from, Vec2 velocity) {
        Node* arrow = Node::create();
        arrow->setScale(0.25f);
        arrow->setPosition(from);
        PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Arrow");
        body->setTag(id);
        arrow->setPhysicsBody(body);
        stage->addChild(arrow, 5);
        body->setVelocity(velocity);
        arrows[id] = arrow;
        return arrow;
    }

    // A girl stand-in: only her body matters to a contact.
    Node* girl(int tiledId, Vec2 at) {
        Node* node = Node::create();
        node->setPosition(at);
        PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("Girl");
        body->setTag(tiledId);
        node->setPhysicsBody(body);
        stage->addChild(node, 3);
        return node;
    }

    GameObject* objectByTag(int tag) {
        for (GameObject* o : objects)
            if (o->getTiledId() == tag) return o;
        return nullptr;
    }

    void stopArrow(int tag) {
        auto it = arrows.find(tag);
        if (it == arrows.end()) return;  // a blast is no arrow
        it->second->getPhysicsBody()->setVelocity({0, 0});
        seen.stopped.push_back(tag);
    }

    bool dispatch(PhysicsContact& contact) {
        PhysicsShape* a = contact.getShapeA();
        PhysicsShape* b = contact.getShapeB();
        const bool aHits = (a->getCategoryBitmask() & (kArrowBits | kBlastBits)) != 0;
        PhysicsShape* hitting = aHits ? a : b;
        PhysicsShape* hit = aHits ? b : a;
        const int by = hitting->getBody()->getTag();
        route(hit->getCategoryBitmask(), hit->getBody()->getTag(), by, hitting);
        return true;
    }

    void route(int category, int tag, int by, PhysicsShape* hitting) {
        seen.byCategory[category].push_back(by);
        GameObject* object = objectByTag(tag);
        switch (category) {
            case kGirlBits: seen.girlHitBy.push_back(by); stopArrow(by); return;
            case 2: stopArrow(by); static_cast<Box*>(object)->onHit(); return;
            case 16: seen.starGivenTo.push_back(by); static_cast<Star*>(object)->onHit(); return;
            case 32: hitToggle(static_cast<Toggle*>(object), hitting); return;
            case 512: hitBomb(static_cast<Bomb*>(object), hitting); return;
            case 2048: seen.burnt.push_back(by); stopArrow(by); return;
            case 8192: static_cast<Fugu*>(object)->onHit(); return;
            default: return;
        }
    }

    void hitToggle(Toggle* toggle, PhysicsShape* hitting) {
        toggle->setForce(hitting->getBody()->getVelocity());
        toggle->onHit();
        for (GameObject* o : objects)
            if (o->getEventId() == toggle->getTriggerId()) o->runEvent();
    }

    void hitBomb(Bomb* bomb, PhysicsShape* hitting) {
        if (hitting->getCategoryBitmask() == kArrowBits) {
            bomb->setIsFirst(true);
            stopArrow(hitting->getBody()->getTag());
        }
        bomb->onHit();
    }

    PhysicsContactListener* listener = nullptr;
    std::vector<GameObject*> objects;
    std::map<int, Node*> arrows;
    Seen seen;
};

TEST_F(ScriptedWorld, ArrowOpensABoxAndIsStoppedThere) {
    Box* box = place(Box::create(), stageDict(516, 418, 1));  // centre (500, 616)
    harness.advanceFrames(1);
    shoot(0, {300, 616}, {900, 0});
    harness.advanceSeconds(0.3);
    EXPECT_EQ(seen.stopped, std::vector<int>{0});
    harness.advanceSeconds(1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->getPhysicsBody()->isEnabled());
}

TEST_F(ScriptedWorld, ArrowSwingsASwitchThatStartsItsGear) {
    Toggle* toggle = place(Toggle::create(), stageDict(516, 406, 1, {{"trigger", Value(4)}, {"limit", Value(2.0)}}));
    Gear* gear = place(Gear::create(), stageDict(848, 1000, 2, {{"event", Value(4)}, {"speed", Value(4)}}));
    harness.advanceFrames(1);
    shoot(0, {300, 640}, {900, 0});  // the lever stands 30–110 above the dome foot at y 582
    harness.advanceSeconds(0.4);
    EXPECT_FALSE(toggle->getPhysicsBody()->isEnabled());
    EXPECT_GT(toggle->getForce().x, 0);
    harness.advanceSeconds(1);
    EXPECT_GT(gear->getRotation(), 0) << "the gear listening to trigger 4 turns";
    EXPECT_GT(toggle->getChildByName("//gimmick_swich_mov_2")->getRotation(), 45) << "fell the way the arrow flew";
}

TEST_F(ScriptedWorld, TwoArrowsTouchingAStarBothGetThePower) {
    Star* star = place(Star::create(), stageDict(532, 434, 1));  // centre (500, 616)
    harness.advanceFrames(1);
    shoot(0, {300, 610}, {900, 0});
    shoot(1, {700, 622}, {-900, 0});
    harness.advanceSeconds(0.35);
    EXPECT_EQ(seen.starGivenTo.size(), 2u);
    harness.advanceSeconds(0.5);
    EXPECT_FALSE(star->isVisible());
}

TEST_F(ScriptedWorld, BombChainGoesOffInTurnAndItsBlastReachesTheGirl) {
    Bomb* first = place(Bomb::create(), stageDict(364, 384, 1));  // centre (300, 598)
    Bomb* second = place(Bomb::create(), stageDict(614, 384, 2));  // 250 to the right
    girl(3, {800, 598});
    harness.advanceFrames(1);
    shoot(0, {100, 598}, {900, 0});
    int firstAt = -1, secondAt = -1;
    for (int frame = 0; frame < 90; ++frame) {
        harness.advanceFrames(1);
        if (firstAt < 0 && first->getBlast()->getPhysicsBody()) firstAt = frame;
        if (secondAt < 0 && second->getBlast()->getPhysicsBody()) secondAt = frame;
    }
    ASSERT_GE(firstAt, 0);
    ASSERT_GE(secondAt, 0);
    // The second blast is armed 0.3 s after the first blast first touched it (one step later).
    EXPECT_EQ(secondAt - firstAt, 19);
    EXPECT_EQ(played("se_hit_bom"), 2u);
    // Only the second blast reaches her, and it is not taken for arrow 0.
    ASSERT_EQ(seen.girlHitBy.size(), 1u);
    EXPECT_EQ(seen.girlHitBy[0], GameObject::kBlastTag);
    EXPECT_EQ(seen.stopped, std::vector<int>{0}) << "only the arrow itself was stopped, at the first bomb";
    harness.advanceSeconds(1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
}

TEST_F(ScriptedWorld, ABlastReachesEveryKindAroundItAndNoArrowIsTouched) {
    Bomb* bomb = place(Bomb::create(), stageDict(564, 568, 1));  // centre (500, 782)
    place(Box::create(), stageDict(366, 582, 2));                // (350, 780)
    place(Star::create(), stageDict(682, 600, 3));               // (650, 782)
    place(Fire::create(), stageDict(500, 360, 4));               // foot at (500, 574)
    place(Toggle::create(), stageDict(516, 866, 5, {{"trigger", Value(9)}}));  // dome foot (500, 1042)
    place(Fugu::create(), stageDict(300, 950, 6));               // (300, 1132): 410 away, out of reach
    girl(7, {700, 700});
    harness.advanceFrames(1);
    bomb->setIsFirst(true);
    bomb->onHit();
    harness.advanceFrames(3);
    for (int category : {2, 16, 2048, 32, 8}) {
        // The switch's dome and lever each report: it turns off only after the step.
        ASSERT_EQ(seen.byCategory[category].size(), category == 32 ? 2u : 1u) << category;
        for (int by : seen.byCategory[category]) EXPECT_EQ(by, GameObject::kBlastTag) << category;
    }
    EXPECT_TRUE(seen.byCategory[8192].empty()) << "beyond the radius";
    EXPECT_TRUE(seen.stopped.empty());
}

TEST_F(ScriptedWorld, FireBurnsTheArrowThatTouchesIt) {
    place(Fire::create(), stageDict(500, 400, 1));  // foot at (500, 614)
    harness.advanceFrames(1);
    shoot(0, {300, 650}, {900, 0});
    harness.advanceSeconds(0.3);
    EXPECT_EQ(seen.burnt, std::vector<int>{0});
    EXPECT_EQ(seen.stopped, std::vector<int>{0});
}

TEST_F(ScriptedWorld, PufferFishBouncesTheArrowAndPuffsAndABlastPuffsItToo) {
    Fugu* fish = place(Fugu::create(), stageDict(500, 434, 1));  // 64 wide, centre (500, 616)
    harness.advanceFrames(1);
    Node* arrow = shoot(0, {300, 617}, {900, 0});
    harness.advanceSeconds(0.4);
    EXPECT_LT(arrow->getPhysicsBody()->getVelocity().x, 0);
    EXPECT_GT(fish->getScale(), 0.6f);
    harness.advanceSeconds(4);
    EXPECT_FLOAT_EQ(fish->getScale(), 0.5f);

    Bomb* bomb = place(Bomb::create(), stageDict(764, 384, 2));  // centre (700, 598), 200 away
    harness.advanceFrames(1);
    bomb->setIsFirst(true);
    bomb->onHit();
    // The blast touches the fish while it grows; each step of growth reports the touch again
    // (its shapes are rebuilt), so puffs pile up until the blast ends.
    harness.advanceSeconds(2);
    EXPECT_NEAR(fish->getScale(), 1.0f, 0.001) << "the blast puffed it";
    harness.advanceSeconds(5);
    EXPECT_FLOAT_EQ(fish->getScale(), 0.5f);
}

}  // namespace
