/*
 * Drops five balls past a turning bar and through a funnel onto a moving platform and a floor,
 * with a target that vanishes when touched. Each piece is a DrawNode that carries a body of the
 * same outline, and bit masks decide which pairs bounce and which are reported. The scene is
 * filled first, then onContact is registered to log hits and remove the target. Half a second into
 * the run a single ray is cast across the stage. Log lines identify the pieces by node name.
 */
#include "PhysicsDemo.h"

#include <cstdio>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawNode.h"

using namespace engine;

namespace {
// The demo's own kinds: what falls, what stands, and a target that pops on touch.
constexpr int kFalling = 1, kTarget = 8, kWall = 128;

const Color4F kWallColour(0.36f, 0.23f, 0.23f, 1), kBallColour(1, 0.48f, 0.63f, 1), kTargetColour(1, 0.86f, 0.4f, 1);

// A node named `name` that draws the polygon and carries a body of the same outline.
DrawNode* polygonNode(const std::string& name, const std::vector<Vec2>& outline, const Color4F& colour,
                      const PhysicsMaterial& material) {
    // Picture and body are built from the same corner list, so what is seen is what the balls hit.
    // The corners are relative to the node.
    DrawNode* node = DrawNode::create();
    node->setName(name);
    node->drawSolidPoly(outline.data(), static_cast<int>(outline.size()), colour);
    node->setPhysicsBody(PhysicsBody::createPolygon(outline.data(), static_cast<int>(outline.size()), material));
    return node;
}

DrawNode* wall(Node* parent, const std::string& name, const std::vector<Vec2>& outline, Vec2 at) {
    DrawNode* node = polygonNode(name, outline, kWallColour, {0.1f, 0.9f, 0.2f});
    PhysicsBody* body = node->getPhysicsBody();
    // Gravity and impacts do not move a wall; the platform and the bar move through actions on
    // their nodes.
    body->setDynamic(false);
    body->setCategoryBitmask(kWall);
    body->setCollisionBitmask(kFalling);
    node->setPosition(at);
    parent->addChild(node);
    return node;
}

void ball(Node* parent, int index, float radius, Vec2 at) {
    DrawNode* node = DrawNode::create();
    node->setName("ball_" + std::to_string(index));
    node->drawDot({0, 0}, radius, kBallColour);
    node->drawSegment({0, 0}, {radius, 0}, 2, kWallColour);  // shows the spin
    PhysicsBody* body = PhysicsBody::createCircle(radius, {1.0f, 0.8f, 0.4f});
    body->setCategoryBitmask(kFalling);
    // The target is missing from this mask, so balls fly through it, while the next line still has
    // the touch reported.
    body->setCollisionBitmask(kWall | kFalling);
    // kWall | kTarget is 136, which has no bit in common with kFalling (1): two balls bounce off
    // each other without a report.
    body->setContactTestBitmask(kWall | kTarget);
    body->setTag(index);
    node->setPhysicsBody(body);
    node->setPosition(at);
    parent->addChild(node);
}

void target(Node* parent, Vec2 at) {
    DrawNode* node = DrawNode::create();
    node->setName("target");
    node->drawDot({0, 0}, 36, kTargetColour);
    PhysicsBody* body = PhysicsBody::createCircle(36);
    body->setDynamic(false);
    body->setCategoryBitmask(kTarget);
    // Zero means it pushes nothing; the target is there to be noticed, not to block.
    body->setCollisionBitmask(0);
    node->setPhysicsBody(body);
    node->setPosition(at);
    parent->addChild(node);
}

// The slopes drop from the sides to (400, 700) and (560, 700). That leaves an opening of 160,
// twice the width of the largest ball, with the target below its middle.
void buildWalls(Node* root) {
    wall(root, "floor", {{-450, -20}, {-450, 20}, {450, 20}, {450, -20}}, {480, 80});
    wall(root, "left side", {{-20, -800}, {-20, 800}, {20, 800}, {20, -800}}, {10, 860});
    wall(root, "right side", {{-20, -800}, {-20, 800}, {20, 800}, {20, -800}}, {950, 860});
    wall(root, "left slope", {{0, 0}, {0, 60}, {380, -200}, {380, -260}}, {20, 900});
    wall(root, "right slope", {{0, 0}, {0, 60}, {-380, -200}, {-380, -260}}, {940, 900});
    Node* platform = wall(root, "platform", {{-120, -15}, {-120, 15}, {120, 15}, {120, -15}}, {300, 360});
    // The two moves cancel out, so the platform swings between x 300 and 660 without drifting.
    platform->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(2.0f, {360, 0}), MoveBy::create(2.0f, {-360, 0}))));
    Node* bar = wall(root, "turning bar", {{-160, -12}, {-160, 12}, {160, 12}, {160, -12}}, {480, 1250});
    bar->runAction(RepeatForever::create(RotateBy::create(4.0f, 360)));
}

// A shape with no body, or a body with no node, is logged as "?".
std::string nameOf(PhysicsShape* shape) {
    Node* node = shape->getBody() ? shape->getBody()->getNode() : nullptr;
    return node ? node->getName() : std::string("?");
}

bool onContact(PhysicsContact& contact) {
    PhysicsShape* a = contact.getShapeA();
    PhysicsShape* b = contact.getShapeB();
    // The two shapes can come in either order; after the swap `a` is the ball and `b` what it
    // touched.
    if (a->getCategoryBitmask() != kFalling) std::swap(a, b);
    // Takes the first contact point, or (0, 0) when the contact has none.
    const Vec2 at = contact.getContactData().count > 0 ? contact.getContactData().points[0] : Vec2();
    if (b->getCategoryBitmask() != kTarget) {
        log("physics demo: %s hit %s at (%.0f, %.0f)", nameOf(a).c_str(), nameOf(b).c_str(), at.x, at.y);
        return true;
    }
    // Removed from inside the contact: the world applies it right after this step.
    log("physics demo: %s popped the target", nameOf(a).c_str());
    if (Node* node = b->getBody()->getNode()) node->removeFromParent();
    return true;
}

void logRay(PhysicsWorld* world) {
    int hits = 0;
    world->rayCast([&hits](PhysicsWorld&, const PhysicsRayCastInfo& info, void*) {
        log("physics demo: ray across the stage meets %s at (%.0f, %.0f), normal (%.2f, %.2f)",
            nameOf(info.shape).c_str(), info.contact.x, info.contact.y, info.normal.x, info.normal.y);
        // Returns true for the first two hits and false at the third, which ends the search, so at
        // most three lines are logged. The ray starts at x 40, clear of the left side's inner face
        // at 30, and at y 700 passes through the lower ends of both slopes.
        return ++hits < 3;
    }, {40, 700}, {920, 700}, nullptr);
}
}  // namespace

Scene* createPhysicsDemoScene() {
    // A plain scene would have no world, and the gravity, listener and ray below all need one.
    Scene* scene = Scene::createWithPhysics();
    if (!scene) return nullptr;
    PhysicsWorld* world = scene->getPhysicsWorld();
    world->setGravity({0, -250});
    buildWalls(scene);
    target(scene, {480, 520});
    const float radii[] = {30, 40, 24, 36, 28};
    // Balls start at x 180 to 780 and y 1500 to 1660, each 40 higher than the last, so they arrive
    // one after another. The lowest is still clear of the bar, which reaches up to about 1410 when
    // upright.
    for (int i = 0; i < 5; ++i) ball(scene, i + 1, radii[i], {180.0f + 150 * i, 1500.0f + 40 * i});
    PhysicsContactListener* listener = PhysicsContactListener::create();
    listener->onContactBegin = onContact;
    world->addContactListener(listener, 10);
    // Bodies join the world when the scene starts running; look across it a moment later.
    scene->scheduleOnce([world](float) { logRay(world); }, 0.5f, "ray");
    // Both counts are written out by hand: five entries in `radii`, and seven wall calls in
    // buildWalls, platform and bar included.
    log("physics demo: 5 balls dropped into a funnel of 7 walls");
    return scene;
}
