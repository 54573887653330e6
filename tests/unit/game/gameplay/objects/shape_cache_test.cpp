// PhysicsShapeCache: reading body definitions, building bodies, reloads, names, failures,
// and the shipped definitions of every stage object.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "engine/physics/PhysicsShapePolygon.h"
#include "engine/render/Sprite.h"
#include "gameplay/PhysicsShapeCache.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Loads physics body definitions from plist files and checks the parsed values, the bodies built
// from them, reloads, name lookup and failed loads. A test fills the cache with addShapesWithFile,
// then either reads a definition through getBodyDef or has createBodyWithName or setBodyOnSprite
// turn it into a live body. The cache is one shared instance, so the fixture empties it around
// each test. The last tests load the game's own file and use PhysicsFilter to check which kinds of
// body report contacts to arrows and blasts, and which ones arrows bounce off.
std::string fixture(const std::string& name) { return std::string(PELTO_FIXTURES) + "/physics/" + name; }

struct ShapeCache : ::testing::Test {
    testsupport::Harness harness;
    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    // Definitions outlive a test, so a leftover Star could satisfy a lookup that ought to fail.
    void SetUp() override { cache->removeAllShapes(); }
    void TearDown() override { cache->removeAllShapes(); }
};

// Star covers the circle fixture and the flags, Box the polygon fixture. Both are read at scale 1,
// so lengths are expected as written in the file.
TEST_F(ShapeCache, ReadsEveryKeyOfABodyAndItsFixtures) {
    ASSERT_TRUE(cache->addShapesWithFile(fixture("bodies_a.plist"), 1.0f));
    PhysicsShapeCache::BodyDef* star = cache->getBodyDef("Star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->anchorPoint, Vec2(0.25f, 0.75f));
    EXPECT_TRUE(star->isDynamic);
    EXPECT_FALSE(star->affectedByGravity);
    EXPECT_TRUE(star->allowsRotation);
    EXPECT_FLOAT_EQ(star->linearDamping, 0.5f);
    EXPECT_FLOAT_EQ(star->angularDamping, 0.25f);
    EXPECT_FLOAT_EQ(star->velocityLimit, 300);
    EXPECT_FLOAT_EQ(star->angularVelocityLimit, 1e6f);
    ASSERT_EQ(star->fixtures.size(), 1u);
    const auto& f = *star->fixtures[0];
    EXPECT_EQ(f.fixtureType, PhysicsShapeCache::FixtureData::Circle);
    EXPECT_FLOAT_EQ(f.restitution, 0.75f);
    EXPECT_FLOAT_EQ(f.friction, 0.125f);
    EXPECT_EQ(f.tag, 7);
    EXPECT_EQ(f.group, -2);
    EXPECT_EQ(f.categoryMask, 16);
    EXPECT_EQ(f.collisionMask, -1);  // 4294967295 and -1 are the same 32 bits
    EXPECT_EQ(f.contactTestMask, -1);
    EXPECT_EQ(f.center, Vec2(10, -20.5f));
    EXPECT_FLOAT_EQ(f.radius, 40);

    const auto& box = *cache->getBodyDef("Box");
    ASSERT_EQ(box.fixtures.size(), 1u);
    // One fixture can hold several polygons; the second here is a triangle.
    ASSERT_EQ(box.fixtures[0]->polygons.size(), 2u);
    EXPECT_EQ(box.fixtures[0]->polygons[1]->numVertices, 3);
    EXPECT_EQ(box.fixtures[0]->polygons[1]->vertices[2], Vec2(-64, 0));
    EXPECT_FLOAT_EQ(box.velocityLimit, 0);
}

// Box turns a single fixture with two polygons into two shapes, and each must carry the fixture's
// masks, tag and restitution.
TEST_F(ShapeCache, BuildsABodyWithTheDefinitionsFlagsAndOneShapePerPolygon) {
    ASSERT_TRUE(cache->addShapesWithFile(fixture("bodies_a.plist"), 1.0f));
    PhysicsBody* box = cache->createBodyWithName("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isDynamic());
    EXPECT_TRUE(box->isGravityEnabled());
    EXPECT_FALSE(box->isRotationEnabled());
    EXPECT_FLOAT_EQ(box->getVelocityLimit(), 0);
    ASSERT_EQ(box->getShapes().size(), 2u);
    for (PhysicsShape* s : box->getShapes()) {
        EXPECT_EQ(s->getType(), PhysicsShape::Type::Polygon);
        EXPECT_EQ(s->getCategoryBitmask(), 2);
        EXPECT_EQ(s->getCollisionBitmask(), 1);
        EXPECT_EQ(s->getTag(), 3);
        EXPECT_FLOAT_EQ(s->getRestitution(), 1);
    }
    // Mass accumulates from both pieces: 64×64 + 64×64/2, density 2.
    EXPECT_FLOAT_EQ(box->getMass(), 2 * (4096 + 2048));

    PhysicsBody* star = cache->createBodyWithName("Star");
    ASSERT_NE(star, nullptr);
    // The cast doubles as the check that a circle fixture became a circle shape.
    auto* circle = dynamic_cast<PhysicsShapeCircle*>(star->getFirstShape());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getOffset(), Vec2(10, -20.5f));
    EXPECT_FLOAT_EQ(circle->getRadius(), 40);
    // The group is set on the fixture in the file but can be read from the body.
    EXPECT_EQ(star->getGroup(), -2);
    EXPECT_FLOAT_EQ(star->getLinearDamping(), 0.5f);
    EXPECT_NE(cache->createBodyWithName("Star"), star);  // every call builds a new body
}

// Lengths are divided by the factor: the radius goes from 40 to 20 and the centre from (10, -20.5)
// to (5, -10.25). The anchor is a fraction of the node's size, so scaling it would move the body.
TEST_F(ShapeCache, ScaleFactorTwoHalvesLengthsButNotTheAnchor) {
    ASSERT_TRUE(cache->addShapesWithFile(fixture("bodies_a.plist"), 2.0f));
    EXPECT_EQ(cache->getBodyDef("Box")->fixtures[0]->polygons[0]->vertices[0], Vec2(32, 16));
    const auto& star = *cache->getBodyDef("Star");
    EXPECT_FLOAT_EQ(star.fixtures[0]->radius, 20);
    EXPECT_EQ(star.fixtures[0]->center, Vec2(5, -10.25f));
    EXPECT_EQ(star.anchorPoint, Vec2(0.25f, 0.75f));
    auto* poly = dynamic_cast<PhysicsShapePolygon*>(cache->createBodyWithName("Box")->getFirstShape());
    ASSERT_NE(poly, nullptr);
    // The built polygon equals the definition's vertices. Scaling happens once, at load, and
    // building must not apply it again.
    EXPECT_EQ(poly->getPoints()[0], Vec2(32, 16));
}

TEST_F(ShapeCache, ReloadReplacesDefinitionsAndLeavesBuiltBodiesAlone) {
    ASSERT_TRUE(cache->addShapesWithFile(fixture("bodies_a.plist"), 1.0f));
    PhysicsBody* before = cache->createBodyWithName("Star");
    // Keeps the body alive across the reload so that it can be compared afterwards; release() at
    // the end of the test balances it.
    before->retain();
    PhysicsShapeCache::BodyDef* box = cache->getBodyDef("Box");
    ASSERT_TRUE(cache->addShapesWithFile(fixture("bodies_b.plist"), 1.0f));
    // The same pointer as before shows that loading merges by name rather than clearing the cache
    // first.
    EXPECT_EQ(cache->getBodyDef("Box"), box);  // not in the second file: untouched
    EXPECT_FLOAT_EQ(cache->getBodyDef("Star")->fixtures[0]->radius, 8);
    PhysicsBody* after = cache->createBodyWithName("Star");
    // The new body follows the second file: category 32 instead of 16, radius 8 instead of 40. The
    // body built earlier keeps its old values, so bodies hold no live link to their definition.
    EXPECT_EQ(after->getCategoryBitmask(), 32);
    EXPECT_FLOAT_EQ(after->getFirstShape()->getDensity(), 3);
    EXPECT_EQ(before->getCategoryBitmask(), 16);
    EXPECT_FLOAT_EQ(dynamic_cast<PhysicsShapeCircle*>(before->getFirstShape())->getRadius(), 40);
    before->release();
}

// A name that is not found is tried once more without its last extension. "Star.png" becomes
// "Star" and is found, while "Star.png.png" becomes "Star.png", which is no body's name, and the
// search ends there.
TEST_F(ShapeCache, NameWithAnExtensionFallsBackToTheStem) {
    ASSERT_TRUE(cache->addShapesWithFile(fixture("bodies_a.plist"), 1.0f));
    EXPECT_EQ(cache->getBodyDef("Star.png"), cache->getBodyDef("Star"));
    EXPECT_NE(cache->createBodyWithName("Star.png"), nullptr);
    EXPECT_EQ(cache->getBodyDef("Nope.png"), nullptr);
    EXPECT_EQ(cache->getBodyDef("Star.png.png"), nullptr);  // only the last extension is cut
    EXPECT_EQ(cache->getBodyDef(".png"), nullptr);
}

TEST_F(ShapeCache, UnknownNameGivesNullAndOneLogLine) {
    testsupport::LogCapture log;
    ASSERT_TRUE(cache->addShapesWithFile(fixture("bodies_a.plist"), 1.0f));
    EXPECT_EQ(cache->createBodyWithName("Girl"), nullptr);
    // Counted before setBodyOnSprite, which asks for the same unknown name again.
    EXPECT_EQ(log.count("Girl"), 1u);
    Sprite* sprite = Sprite::create();
    // Failure is reported by the return value, and the sprite is left without a body.
    EXPECT_FALSE(cache->setBodyOnSprite("Girl", sprite));
    EXPECT_EQ(sprite->getPhysicsBody(), nullptr);
}

TEST_F(ShapeCache, SetBodyOnSpriteAttachesAndSetsTheAnchor) {
    ASSERT_TRUE(cache->addShapesWithFile(fixture("bodies_a.plist"), 1.0f));
    Sprite* sprite = Sprite::create();
    ASSERT_TRUE(cache->setBodyOnSprite("Star", sprite));
    ASSERT_NE(sprite->getPhysicsBody(), nullptr);
    EXPECT_EQ(sprite->getPhysicsBody()->getNode(), sprite);
    // The anchor belongs to the definition and is applied to the sprite along with the body.
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.25f, 0.75f));
}

// One row checks one absent body, so a file with two bodies to rule out takes two rows.
struct BadFileCase {
    const char* file;
    const char* loaded;     // a body the load keeps, or ""
    const char* notLoaded;  // a body it must not have
};

class ShapeCacheBadFiles : public ShapeCache, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(ShapeCacheBadFiles, LoadFailsWithALogLineAndKeepsWhatWasReadBefore) {
    const BadFileCase& c = GetParam();
    // A good load comes first, to give the failing one a valid Star that it must not damage.
    ASSERT_TRUE(cache->addShapesWithFile(fixture("bodies_a.plist"), 1.0f));
    // Capturing starts after the good load, so the line required below comes from the failing one.
    testsupport::LogCapture log;
    EXPECT_FALSE(cache->addShapesWithFile(fixture(c.file), 1.0f));
    EXPECT_GE(log.lines().size(), 1u);
    // Tests the first character, so an empty name skips this check.
    if (*c.loaded) {
        EXPECT_NE(cache->getBodyDef(c.loaded), nullptr);
    }
    EXPECT_EQ(cache->getBodyDef(c.notLoaded), nullptr);
    // A body that could not be read never replaces the good definition of its name.
    EXPECT_EQ(cache->getBodyDef("Star")->fixtures[0]->categoryMask, 16);
}

// For unknown_type.plist, First is kept while Broken and Last are both absent: the load gives up
// at a bad body rather than skipping it, and does not roll back what it already stored.
INSTANTIATE_TEST_SUITE_P(Files, ShapeCacheBadFiles,
                         ::testing::Values(BadFileCase{"missing.plist", "", "First"},
                                           BadFileCase{"format2.plist", "", "First"},
                                           BadFileCase{"unknown_type.plist", "First", "Broken"},
                                           BadFileCase{"unknown_type.plist", "First", "Last"},
                                           BadFileCase{"missing_key.plist", "", "Later"}));

TEST_F(ShapeCache, RemovingAFileDropsTheBodiesItNames) {
    ASSERT_TRUE(cache->addShapesWithFile(fixture("bodies_a.plist"), 1.0f));
    // The load fails but still leaves First in the cache, which gives the removal below one more
    // unrelated body to spare.
    EXPECT_FALSE(cache->addShapesWithFile(fixture("unknown_type.plist"), 1.0f));
    // Removal goes by the names in the given file, not by where a definition came from. Star was
    // loaded from bodies_a.plist, yet it goes because bodies_b.plist names it too; Box is not
    // named there and stays.
    EXPECT_TRUE(cache->removeShapesWithFile(fixture("bodies_b.plist")));
    EXPECT_EQ(cache->getBodyDef("Star"), nullptr);
    EXPECT_NE(cache->getBodyDef("Box"), nullptr);
    EXPECT_NE(cache->getBodyDef("First"), nullptr);
    cache->removeAllShapes();
    EXPECT_EQ(cache->getBodyDef("Box"), nullptr);
}

// The shipped definitions: every body the game asks for, with its category, and masks that let
// arrows and blasts report every kind the contact dispatcher handles.
constexpr int kHandled[] = {128, 8, 2, 16, 32, 1024, 512, 2048, 8192};

struct ShippedBody {
    const char* name;
    int category;
};

// Each category is a single bit, so masks can combine them. Arrow, Player, Gear and Explode have
// categories outside kHandled.
const ShippedBody kShipped[] = {
    {"Arrow", 1},       {"Wall", 128},        {"Player", 64},       {"Girl", 8},   {"Box", 2},
    {"Toggle", 32},     {"Gear", 4},          {"Star", 16},         {"Bomb", 512}, {"Fire", 2048},
    {"Fugu", 8192},     {"Explode", 4096},    {"gimmick_H1", 1024}, {"gimmick_H2", 1024},
};

TEST_F(ShapeCache, ShippedFileDefinesEveryBodyTheGameAsksFor) {
    ASSERT_TRUE(cache->addShapesWithFile("res/physics/pelto.plist"));
    for (const ShippedBody& b : kShipped) {
        PhysicsBody* body = cache->createBodyWithName(b.name);
        ASSERT_NE(body, nullptr) << b.name;
        ASSERT_FALSE(body->getShapes().empty()) << b.name;
        // Checks each shape rather than only the first, because a body has one shape per polygon
        // and a contact reports the category of the shape that was touched.
        for (PhysicsShape* s : body->getShapes()) EXPECT_EQ(s->getCategoryBitmask(), b.category) << b.name;
    }
    // Only their existence is checked here; the next test covers their filters.
    for (const char* name : {"Mesh", "Kareshi", "serif"}) EXPECT_NE(cache->createBodyWithName(name), nullptr) << name;
}

TEST_F(ShapeCache, ShippedArrowsAndBlastsReportEveryHandledKindAndNothingElse) {
    ASSERT_TRUE(cache->addShapesWithFile("res/physics/pelto.plist"));
    const PhysicsFilter arrow = cache->createBodyWithName("Arrow")->getFirstShape()->getFilter();
    const PhysicsFilter blast = cache->createBodyWithName("Explode")->getFirstShape()->getFilter();
    for (int category : kHandled) {
        // Only the category is set and the other fields are 0, so a reported contact must come
        // from the arrow's or the blast's own mask.
        PhysicsFilter other{uint32_t(category), 0, 0, 0};
        EXPECT_TRUE(PhysicsFilter::reportsContact(arrow, other)) << category;
        EXPECT_TRUE(PhysicsFilter::reportsContact(blast, other)) << category;
    }
    for (const char* name : {"serif", "Kareshi", "Gear", "Player", "Mesh"}) {
        const PhysicsFilter f = cache->createBodyWithName(name)->getFirstShape()->getFilter();
        // Each handled value is one bit, so the masked result equals it exactly when that bit is
        // set. None of these bodies may carry a handled bit.
        for (int category : kHandled) EXPECT_NE(f.category & uint32_t(category), uint32_t(category)) << name;
        EXPECT_FALSE(PhysicsFilter::reportsContact(arrow, f)) << name;
        EXPECT_FALSE(PhysicsFilter::reportsContact(blast, f)) << name;
    }
    // Arrows bounce off walls, obstacles, switches and puffer fish; they fly through see-through walls.
    for (const char* name : {"Wall", "gimmick_H1", "Toggle", "Fugu", "Gear", "Kareshi"})
        EXPECT_TRUE(PhysicsFilter::collides(arrow, cache->createBodyWithName(name)->getFirstShape()->getFilter())) << name;
    // Bouncing and reporting are independent. Girl, Star and Fire are reported but flown through,
    // while Gear and Kareshi stop an arrow without a report. Arrows also pass through one another.
    for (const char* name : {"Mesh", "Girl", "Star", "Fire", "Player", "serif", "Arrow"})
        EXPECT_FALSE(PhysicsFilter::collides(arrow, cache->createBodyWithName(name)->getFirstShape()->getFilter())) << name;
    // With no collision bits a blast pushes nothing; it only reports what it touches.
    EXPECT_EQ(blast.collision, 0u);
}

}  // namespace
