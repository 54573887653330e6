// RefPtr: owning references to engine objects, counted on the object itself; what an owner lets
// go of dies with its last owner, and no assignment lets an object die while it is still pointed at.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "support/Harness.h"

using engine::RefPtr;

namespace {
struct Counted : engine::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

struct Probe : engine::Node {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
};
int Probe::alive = 0;

class RefPtrTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::alive = 0; }
    // One reference of our own, like `new` gives; the RefPtrs under test add theirs.
    Counted* make() { return new Counted(); }
};
}  // namespace

TEST_F(RefPtrTest, EachOwnerHoldsOneReferenceAndTheLastOneDestroysTheObject) {
    Counted* object = make();
    {
        RefPtr<Counted> first(object);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        {
            // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is counted
            RefPtr<Counted> copy(first);
            RefPtr<Counted> assigned;
            assigned = first;
            EXPECT_EQ(object->getReferenceCount(), 4u);
            EXPECT_EQ(copy.get(), object);
            EXPECT_EQ(&*assigned, object);
        }
        EXPECT_EQ(object->getReferenceCount(), 2u);
        object->release();
        EXPECT_EQ(Counted::alive, 1) << "still owned by the RefPtr";
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefPtrTest, AdoptTakesOverTheCreationReference) {
    {
        auto owner = RefPtr<Counted>::adopt(make());
        EXPECT_EQ(owner->getReferenceCount(), 1u);
        RefPtr<Counted> second = owner;
        owner.reset();
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefPtrTest, MovingHandsTheReferenceOverWithoutCounting) {
    auto source = RefPtr<Counted>::adopt(make());
    Counted* object = source.get();
    RefPtr<Counted> moved(std::move(source));
    // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from owner must hold nothing
    EXPECT_FALSE(source);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    RefPtr<Counted> target = RefPtr<Counted>::adopt(make());
    target = std::move(moved);
    EXPECT_EQ(Counted::alive, 1) << "the object target held before is released";
    EXPECT_EQ(target.get(), object);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from owner must hold nothing
    EXPECT_FALSE(moved);
}

TEST_F(RefPtrTest, AssigningAnOwnerToItselfKeepsTheObjectAndItsCount) {
    auto owner = RefPtr<Counted>::adopt(make());
    Counted* object = owner.get();
    RefPtr<Counted>& same = owner;
    owner = same;
    EXPECT_EQ(owner.get(), object);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    owner = std::move(same);
    EXPECT_EQ(owner.get(), object);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    owner = object;
    owner.reset(object);
    EXPECT_EQ(Counted::alive, 1) << "the only owner reset to its own object must not destroy it";
    EXPECT_EQ(object->getReferenceCount(), 1u);
}

// The new object is retained before the old is released: here the old one (the parent) is
// what keeps the new one (its child) alive.
TEST_F(RefPtrTest, ReplacingAnObjectWithOneItOwnsKeepsTheNewOne) {
    testsupport::Harness harness;
    Probe::alive = 0;
    auto parent = RefPtr<engine::Node>::adopt(new Probe());
    auto* child = new Probe();
    parent->addChild(child);
    child->release();
    parent = child;
    EXPECT_EQ(Probe::alive, 1) << "only the parent is gone";
    EXPECT_EQ(parent->getReferenceCount(), 1u);
    EXPECT_EQ(parent->getParent(), nullptr);
    parent.reset();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(RefPtrTest, ComparesByObjectAndWorksAsAMapKey) {
    auto a = RefPtr<Counted>::adopt(make());
    auto b = RefPtr<Counted>::adopt(make());
    RefPtr<Counted> none;
    RefPtr<Counted> alsoA = a;
    EXPECT_TRUE(a == alsoA);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == a.get());
    EXPECT_TRUE(b.get() != a);
    EXPECT_TRUE(none == nullptr);
    EXPECT_FALSE(none);
    EXPECT_TRUE(a != nullptr);
    std::map<RefPtr<Counted>, int> byObject{{a, 1}, {b, 2}};
    EXPECT_EQ(byObject.at(alsoA), 1);
    RefPtr<engine::Ref> base = a;
    EXPECT_EQ(base.get(), a.get());
    EXPECT_EQ(a->getReferenceCount(), 4u) << "a, alsoA, the map's key and base";
}
