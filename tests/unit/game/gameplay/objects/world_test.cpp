// Small scripted stages: the bow shoots into an obstacle, a girl and a wall, and the contacts carry
// what the scene needs to find the arrow and the object hit.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsShape.h"
#include "gameplay/Arrow.h"
#include "gameplay/GirlObject.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PlayerObject.h"
#include "gameplay/Wall.h"
#include "ObjectsFixture.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Shoots arrows along a horizontal line at an obstacle, a girl and a wall, and records what
// touched what. SetUp turns gravity off, places the bow and registers a listener that appends the
// categories and body tags of each contact, the arrow's side first. A test puts its target at the
// height of the shooting position, calls shoot(), steps some frames and then searches the records
// with touched() or reads the first one. The sign of the arrow's horizontal velocity tells a
// bounce from a pass-through.
struct Contact {
    int hittingCategory, hittingTag, hitCategory, hitTag;
};

class ShotWorld : public ObjectWorld {
protected:
    void SetUp() override {
        ObjectWorld::SetUp();
        // Registered before a test creates its obstacle, whose "obsType" text refers to this entry
        // by name.
        GameManager::sharedGameManager()->editMaster().jammers["macho"] = macho();
        scene->getPhysicsWorld()->setGravity({0, 0});  // straight shots keep the geometry simple
        player = add(PlayerObject::create(), 4);
        player->setPosition(150, 800);
        auto* listener = engine::PhysicsContactListener::create();
        listener->onContactBegin = [this](engine::PhysicsContact& c) {
            engine::PhysicsShape* a = c.getShapeA();
            engine::PhysicsShape* b = c.getShapeB();
            // The arrow is the hitting side, as the scene sorts it.
            if (!(a->getCategoryBitmask() & 1)) std::swap(a, b);
            contacts.push_back({a->getCategoryBitmask(), a->getBody()->getTag(), b->getCategoryBitmask(), b->getBody()->getTag()});
            return true;
        };
        scene->getPhysicsWorld()->addContactListener(listener, 10);
    }
    static ObstacleInfo macho() {
        ObstacleInfo info;
        info.csbName = "gimmick_H1";
        info.width = 4;
        info.height = 6;
        return info;
    }
    /// Puts the node's origin on the line the arrows fly along.
    void onShotLine(engine::Node* node, float x) { node->setPosition(x, player->getShootingPos().y); }
    // Ids count up from 0, so the newest arrow's id is the number of arrows minus one: the first
    // shot returns id 0. The bow must be ready, so a second call has to wait out the launch
    // sequence.
    Arrow* shoot() {
        player->shotArrow(Vec2(900, 0));
        harness.advanceFrames(1);
        return player->getArrowById(static_cast<int>(player->getArrows().size()) - 1);
    }
    // Compares whole category values and accepts only records with the arrow as the hitting side.
    bool touched(int hitCategory, int hitTag) const {
        for (const Contact& c : contacts)
            if (c.hittingCategory == 1 && c.hitCategory == hitCategory && c.hitTag == hitTag) return true;
        return false;
    }

    PlayerObject* player = nullptr;
    // Kept in order of arrival, so front() is the earliest contact since the last clear.
    std::vector<Contact> contacts;
};

TEST_F(ShotWorld, ArrowBouncesOffAnObstacleAndTheContactNamesBoth) {
    Obstacle* obstacle = add(Obstacle::create());
    obstacle->setObjInfo(stageDict(0, 0, 3, {{"obsType", text("macho")}}));
    onShotLine(obstacle, 600);
    Arrow* arrow = shoot();
    ASSERT_NE(arrow, nullptr);
    // With the frame in shoot() this makes 41. About 7 go to the launch; the other 34 at 900 a
    // second cover some 510 units, enough to reach the obstacle at 600 from the bow at 150.
    harness.advanceFrames(40);
    EXPECT_TRUE(touched(1024, 3));
    EXPECT_EQ(contacts.front().hittingTag, 0);  // the first arrow's id
    EXPECT_LT(arrow->getPhysicsBody()->getVelocity().x, 0);  // coming back
    EXPECT_LT(arrow->getPositionX(), 600);
}

TEST_F(ShotWorld, ArrowFliesThroughAGirlAndReportsHer) {
    GirlObject* girl = add(GirlObject::create(), 3);
    girl->setGirlInfo(stageDict(0, 0, 5));
    // Her body stands 96 above her feet.
    girl->setPosition(500, player->getShootingPos().y - 96);
    Arrow* arrow = shoot();
    harness.advanceFrames(40);
    EXPECT_TRUE(touched(8, 5));
    // Still moving forward at the end, and past her position: the contact was reported without
    // turning the arrow back.
    EXPECT_GT(arrow->getPhysicsBody()->getVelocity().x, 0);
    EXPECT_GT(arrow->getPositionX(), 500);
}

TEST_F(ShotWorld, SecondArrowReportsUnderItsOwnTag) {
    GirlObject* girl = add(GirlObject::create(), 3);
    girl->setGirlInfo(stageDict(0, 0, 5));
    girl->setPosition(700, player->getShootingPos().y - 96);
    shoot();
    // Lets the first arrow go by and the bow become ready. Clearing the records then makes front()
    // belong to the second arrow.
    harness.advanceFrames(60);
    contacts.clear();
    shoot();
    harness.advanceFrames(40);
    ASSERT_FALSE(contacts.empty());
    EXPECT_EQ(contacts.front().hittingTag, 1);
}

TEST_F(ShotWorld, ArrowBouncesOffAWall) {
    Wall* wall = add(Wall::create(), 1);
    engine::ValueVector points;
    // The corners of a rectangle 40 wide and 400 high, in order around the outline. Writing out
    // the first pair fixes the type for the rest.
    for (auto [x, y] : {std::pair{0, 0}, {40, 0}, {40, 400}, {0, 400}}) {
        engine::ValueMap p;
        p.set("x", engine::Value(x));
        p.set("y", engine::Value(y));
        points.push_back(engine::Value(p));
    }
    engine::ValueMap dict;
    const float shotY = player->getShootingPos().y;
    dict.set("x", engine::Value(700));
    dict.set("y", engine::Value(static_cast<int>(shotY + 200 - 182)));
    dict.set("points", engine::Value(points));
    wall->setWallInfo(dict);
    Arrow* arrow = shoot();
    harness.advanceFrames(50);
    // The dictionary sets no id, and the wall's body is expected to report tag 0.
    EXPECT_TRUE(touched(128, 0));
    // The arrow arrives at 900, so the bound allows a loss of less than 100 in the bounce.
    EXPECT_LT(arrow->getPhysicsBody()->getVelocity().x, -800);  // full restitution
}

}  // namespace
