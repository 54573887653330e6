// Scene graph: ordering, name search, coordinate conversion, cascades, lifetime.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/WeakRef.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {
// Compares with a tolerance of 0.001, since rotation and skew go through floating-point
// trigonometry and rarely land on exact values.
void expectNear(const Vec2& a, const Vec2& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}

// Counts its living instances, which lets a test see when a node is really destroyed. The counter
// is shared by all tests of the process.
struct Probe : Node {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    static Probe* create() { return createWithInit<Probe>(); }
};
int Probe::alive = 0;
}  // namespace

TEST(Node, ChildrenSortByZOrderThenInsertion) {
    Harness h;
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    // The order is checked only after an explicit sort: b at -1 comes first, then a and c, which
    // share 1 and keep their insertion order.
    parent->sortAllChildren();
    ASSERT_EQ(parent->getChildren().size(), 3u);
    EXPECT_EQ(parent->getChildren()[0], b);
    EXPECT_EQ(parent->getChildren()[1], a);
    EXPECT_EQ(parent->getChildren()[2], c);
    a->setLocalZOrder(1);  // re-setting moves it behind its equals
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren()[2], a);
}

TEST(Node, DoubleSlashSearchesTheWholeSubtreeDepthFirst) {
    Harness h;
    Node* root = Node::create();
    Node* branch = Node::create();
    Node* deep = Node::create();
    Node* later = Node::create();
    deep->setName("target");
    later->setName("target");
    branch->addChild(deep);
    root->addChild(branch);
    root->addChild(later);
    // A plain name looks at direct children only, so the deeper node of the same name is not
    // considered.
    EXPECT_EQ(root->getChildByName("target"), later);
    // The search goes down into branch before it reaches root's second child, so the deep node
    // wins.
    EXPECT_EQ(root->getChildByName("//target"), deep);
    EXPECT_EQ(root->getChildByName("//missing"), nullptr);
}

TEST(Node, CoordinateConversionUnderRotationScaleAndAnchor) {
    Harness h;
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise
    parent->addChild(child);
    // The anchor (20,10) sits at parent (10,0) → world (120,100).
    expectNear(child->convertToWorldSpace({20, 10}), {120, 100});
    expectNear(child->convertToWorldSpaceAR({0, 0}), {120, 100});
    // One unit along the child's +x turns clockwise to world -y, scaled by 2.
    expectNear(child->convertToWorldSpace({21, 10}), {120, 98});
    expectNear(child->convertToNodeSpace({120, 98}), {21, 10});
    // The AR variants measure from the anchor instead of the corner: (21,10) less the anchor
    // (20,10) gives (1,0).
    expectNear(child->convertToNodeSpaceAR({120, 98}), {1, 0});
    // The box is in the parent's coordinates, so the parent's scale of 2 does not count. The
    // quarter turn swaps 40 by 20 into 20 by 40.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST(Node, RotationSkewYOf180MirrorsAndShearSkews) {
    Harness h;
    Node* n = Node::create();
    n->setRotationSkewY(180);
    // Turning only the x axis by 180 degrees negates x and leaves y alone, which makes a mirror
    // image and not a rotation.
    expectNear(n->convertToWorldSpace({10, 5}), {-10, 5});
    Node* s = Node::create();
    s->setSkewX(45);
    // The shift in x is y times the tangent of the angle: 10 * tan(45°) = 10.
    expectNear(s->convertToWorldSpace({0, 10}), {10, 10});
}

TEST(Node, OpacityAndColourCascadeOnlyWhenEnabled) {
    Harness h;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    // Cascading is off for this parent, so the child shows just its own opacity.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The opacities multiply on a 0 to 255 scale: 128 * 128 / 255 is about 64.25, stored as 64.
    // Enabling the cascade updates a child that is already attached.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    Color3B c = child->getDisplayedColor();
    // The child's colour was never set, so the parent's colour shows through unchanged.
    EXPECT_EQ(c, Color3B(255, 0, 128));
}

TEST(Node, ReplacedSceneLeavesAtTheEndOfTheFrameAndIsReleased) {
    Harness h;
    // The counter is static, so it is set to a known start.
    Probe::alive = 0;
    Scene* first = Scene::create();
    first->addChild(Probe::create());
    h.runScene(first);
    h.advanceFrames(1);
    EXPECT_EQ(Probe::alive, 1);
    Scene* second = Scene::create();
    Director::getInstance()->replaceScene(second);
    // replaceScene() only notes the request; the old scene keeps running until the next frame is
    // processed.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first);
    h.advanceFrames(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    // With the old scene released, its child loses its last reference and is destroyed in the same
    // frame.
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Node, EnterAndExitFollowTheSceneAndUniqueIds) {
    Harness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    // A parent alone does not make a node run; b starts only when a joins the running scene.
    EXPECT_FALSE(b->isRunning());
    scene->addChild(a);
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(b->getScene(), scene);
    // Holds a across its removal, since the parent gives up its reference there and both nodes are
    // still examined afterwards.
    a->retain();
    a->removeFromParent();
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(b->getScene(), nullptr);
    EXPECT_NE(a->getObjectId(), b->getObjectId());
    a->release();
}

TEST(Node, WeakRefReadsNullOnceTheNodeIsGoneAndKeepsNothingAlive) {
    Harness h;
    Probe* probe = Probe::create();
    probe->retain();
    WeakRef<Probe> weak(probe), copy;
    copy = weak;
    EXPECT_EQ(weak.get(), probe);
    EXPECT_EQ(probe->getReferenceCount(), 2u);  // the pool's and ours: the weak ones add none
    // The frame drains the autorelease pool, taking the count from 2 to 1. Only the test's own
    // reference is left, and the release below ends the node.
    h.advanceFrames(1);
    EXPECT_EQ(copy.get(), probe);
    probe->release();
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(weak.get(), nullptr);
    // The copied weak reference must be cleared too, not just the one made from the pointer.
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(copy);
}
