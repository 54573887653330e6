// Obstacles: placement by cells, colour skins, the speech bubble and its lines, unsafe names.
#include <gtest/gtest.h>

#include "data/StringUtil.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "gameplay/Obstacle.h"
#include "ObjectsFixture.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Registers obstacle kinds in the master data and builds obstacles that refer to them by name. A
// kind gives the layout, the figure's picture or sheet, the speech lines and the size in cells.
// Each play() moves on to the next line, and the bubble closes and reopens to show it, so tests
// must advance frames before they look at the picture. Further tests cover the area colours and
// the names that are refused before a layout is loaded.
ObstacleInfo kind(const char* csb, const char* image, const char* plist, std::vector<std::string> serifs) {
    ObstacleInfo info;
    info.csbName = csb;
    info.imageName = image;
    info.plistName = plist;
    info.serifs = std::move(serifs);
    info.width = 4;
    info.height = 6;
    return info;
}

class ObstacleWorld : public ObjectWorld {
protected:
    void SetUp() override {
        // Runs first because it resets the game state; the kinds are added to the fresh master
        // data afterwards.
        ObjectWorld::SetUp();
        auto& jammers = GameManager::sharedGameManager()->editMaster().jammers;
        // The four kinds differ in what matters to the tests: a figure from a sheet, a figure from
        // a separate file, no lines at all, and a single line.
        jammers["macho"] = kind("gimmick_H1", "obs_macho", "obstacle_color", {"serif_c_", "serif_d_"});
        jammers["gossip"] = kind("gimmick_H2", "obs_gossip", "", {"serif_a_", "serif_b_", "serif_c_"});
        jammers["quiet"] = kind("gimmick_H1", "obs_macho", "obstacle_color", {});
        jammers["single"] = kind("gimmick_H2", "obs_gossip", "", {"serif_b_"});
    }
    Obstacle* obstacle(const char* type) {
        Obstacle* o = add(Obstacle::create());
        o->setObjInfo(stageDict(320, 200, 6, {{"obsType", text(type)}}));
        return o;
    }
    // Needs an obstacle with a layout; a refused or unknown kind has none, and this would follow a
    // null pointer.
    static engine::Sprite* sprite(Obstacle* o, const char* path) {
        return dynamic_cast<engine::Sprite*>(o->getLayout()->getChildByName(path));
    }
    static engine::Sprite* line(Obstacle* o) {
        return dynamic_cast<engine::Sprite*>(o->getLayout()->getChildByName("com")->getChildByName("gimmick_selif_Girl_A01_1"));
    }
    // Textures are compared by pointer, which relies on the cache handing out the same texture for
    // the same file.
    engine::Texture2D* picture(const std::string& file) { return engine::TextureCache::getInstance().addImage(file); }
    // Close (10 frames) and reopen the bubble.
    void sayNext(Obstacle* o) {
        // The line index moves on within this call, while the picture changes only once the bubble
        // has closed. Twelve frames leave two to spare after the ten for closing.
        o->play();
        harness.advanceFrames(12);
    }
};

TEST_F(ObstacleWorld, InitOnlySetsTheKind) {
    Obstacle* o = Obstacle::create();
    EXPECT_EQ(o->getCategory(), Category::Obstacle);
    EXPECT_FLOAT_EQ(o->getTime(), 0);
    EXPECT_FLOAT_EQ(o->getBack(), 0);
    EXPECT_EQ(o->getMoveId(), 0);
}

struct PlacementCase {
    const char* csbName;
    int width, height;
    Vec2 expected;  // for TMX (320, 200)
};

// x + 32 − 32·⌊w/2⌋, y + 182 + 64 − 32·⌊h/2⌋ − 10, plus 10 more for the two figures.
const PlacementCase kPlacements[] = {
    {"gimmick_H1", 4, 6, {320 + 32 - 64, 200 + 182 + 64 - 96 - 10 + 10}},
    {"gimmick_H2", 5, 3, {320 + 32 - 64, 200 + 182 + 64 - 32 - 10 + 10}},
    {"gimmick_01", 4, 6, {320 + 32 - 64, 200 + 182 + 64 - 96 - 10}},
};

// The first case gives (288, 350). The odd sizes 5 and 3 round down to 2 and 1 half-cells, which
// gives (288, 414). The third layout is not one of the two figures, so it sits 10 lower than the
// first, at (288, 340).
class ObstaclePlacement : public ObstacleWorld, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ObstaclePlacement, SitsByItsCellSize) {
    const PlacementCase& c = GetParam();
    ObstacleInfo info = kind(c.csbName, "", "", {});
    info.width = c.width;
    info.height = c.height;
    GameManager::sharedGameManager()->editMaster().jammers["placed"] = info;
    EXPECT_EQ(obstacle("placed")->getPosition(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObstaclePlacement, ::testing::ValuesIn(kPlacements));

TEST_F(ObstacleWorld, LayoutCarriesTheBodyTaggedWithTheTiledId) {
    Obstacle* o = obstacle("macho");
    ASSERT_NE(o->getLayout(), nullptr);
    // The body hangs on the layout, not on the obstacle, so contact code has to get from the
    // layout's body to the obstacle, for instance by the tag.
    EXPECT_EQ(o->getPhysicsBody(), nullptr);
    ASSERT_NE(o->getLayout()->getPhysicsBody(), nullptr);
    EXPECT_EQ(o->getLayout()->getPhysicsBody()->getTag(), 6);
    EXPECT_EQ(o->getLayout()->getPhysicsBody()->getCategoryBitmask(), 1024);
    EXPECT_EQ(o->getTiledId(), 6);
    ASSERT_NE(line(o)->getPhysicsBody(), nullptr);
    // The bubble's line has a body of its own, and its tag 0 tells it apart from the figure, which
    // carries the Tiled id.
    EXPECT_EQ(line(o)->getPhysicsBody()->getTag(), 0);
}

TEST_F(ObstacleWorld, WithLinesItIsHalfSizeAndReportedToTheFailedScreen) {
    Obstacle* o = obstacle("gossip");
    EXPECT_FLOAT_EQ(o->getScale(), 0.5f);
    EXPECT_EQ(GameManager::sharedGameManager()->getFailedObsInfo().csbName, "gimmick_H2");
    EXPECT_EQ(line(o)->getTexture(), picture("res/images/serif_a_01.png"));
}

TEST_F(ObstacleWorld, WithoutLinesItKeepsScaleOneAndIsNotReported) {
    Obstacle* o = obstacle("quiet");
    EXPECT_FLOAT_EQ(o->getScale(), 1.0f);
    EXPECT_TRUE(GameManager::sharedGameManager()->getFailedObsInfo().csbName.empty());
    EXPECT_EQ(line(o)->getPhysicsBody(), nullptr);
    o->play();  // nothing to say
    // With an empty list there is no next line to step to, so the index has to stay at 0.
    EXPECT_EQ(o->getInfo().index, 0);
}

TEST_F(ObstacleWorld, LinesCycleAndWrap) {
    Obstacle* o = obstacle("gossip");
    // The first line already shows after placement, so the first play() brings the second one. The
    // index runs 1, 2, 0, 1.
    for (const char* expected : {"serif_b_01", "serif_c_01", "serif_a_01", "serif_b_01"}) {
        sayNext(o);
        EXPECT_EQ(line(o)->getTexture(), picture(std::string("res/images/") + expected + ".png")) << expected;
    }
    EXPECT_EQ(o->getInfo().index, 1);
}

TEST_F(ObstacleWorld, OneLineIsSaidAgainAfterEveryHit) {
    Obstacle* o = obstacle("single");
    for (int i = 0; i < 3; ++i) {
        sayNext(o);
        // With one line the next index wraps straight back to 0, and the same picture is shown
        // again.
        EXPECT_EQ(o->getInfo().index, 0);
        EXPECT_EQ(line(o)->getTexture(), picture("res/images/serif_b_01.png"));
    }
}

TEST_F(ObstacleWorld, FastHitsEachAdvanceAndTheBubbleShowsTheCurrentLine) {
    Obstacle* o = obstacle("gossip");
    // No frame passes between the two calls, so both fall into the same closing of the bubble. The
    // index goes from 0 to 2, and the second line is never shown.
    o->play();
    o->play();
    EXPECT_EQ(o->getInfo().index, 2);
    harness.advanceFrames(12);
    EXPECT_EQ(line(o)->getTexture(), picture("res/images/serif_c_01.png"));
}

TEST_F(ObstacleWorld, FiguresFollowTheAreaColour) {
    setAreaColor(3);
    // Has to exist before the obstacle is built, as it is there to catch messages about missing
    // frames during the build.
    testsupport::LogCapture logs;
    Obstacle* macho = obstacle("macho");
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("obs_macho03.png");
    ASSERT_NE(frame, nullptr);
    // Both figures of a sheet kind (the stand and the one by the bubble) come from its sheet.
    for (const char* name : {"gimmick_SUNEGE", "gimmick_selif_Girl"}) {
        EXPECT_EQ(sprite(macho, name)->getTexture(), frame->getTexture()) << name;
        EXPECT_EQ(sprite(macho, name)->getTextureRect().origin, frame->getRect().origin) << name;
    }
    EXPECT_EQ(logs.count("not found"), 0u);
    Obstacle* gossip = obstacle("gossip");
    // This kind names no sheet, so its figure is loaded from a file whose name ends in the
    // two-digit colour.
    EXPECT_EQ(sprite(gossip, "gimmick_selif_Girl")->getTexture(), picture("res/images/obs_gossip03.png"));
    EXPECT_EQ(line(gossip)->getTexture(), picture("res/images/serif_a_03.png"));
}

TEST_F(ObstacleWorld, UnknownKindStaysEmpty) {
    Obstacle* o = obstacle("nobody");
    // An unknown kind gives an empty node that is still in the stage, so code that uses the layout
    // must check it for null.
    EXPECT_EQ(o->getLayout(), nullptr);
    EXPECT_EQ(o->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(o->getScale(), 1.0f);
}

TEST_F(ObstacleWorld, NamesThatWouldLeaveResAreRefusedWithOneLine) {
    const ObstacleInfo unsafe[] = {
        kind("../gimmick_H1", "", "", {}),
        kind("sub/gimmick_H1", "", "", {}),
        kind("gimmick_H1", "..\\obs", "", {"serif_a_"}),
        kind("gimmick_H1", "obs_macho", "../../etc/sheet", {}),
        kind("gimmick_H2", "", "", {"serif_a_", "../../secret"}),
    };
    // Each entry breaks the rule in a single field: layout name twice, then picture, sheet and the
    // second speech line. One bad name is enough to refuse the whole obstacle.
    for (const ObstacleInfo& info : unsafe) {
        GameManager::sharedGameManager()->editMaster().jammers["unsafe"] = info;
        // Made anew for each kind, so the count below covers one obstacle: one message, with
        // nothing built.
        testsupport::LogCapture logs;
        Obstacle* o = obstacle("unsafe");
        EXPECT_EQ(o->getLayout(), nullptr) << info.csbName;
        EXPECT_EQ(o->getChildrenCount(), 0u);
        EXPECT_EQ(logs.count("not a plain name"), 1u) << info.csbName;
    }
    // Two of the refused kinds have speech lines, which would otherwise have them reported, so the
    // refusal comes before that step.
    EXPECT_TRUE(GameManager::sharedGameManager()->getFailedObsInfo().csbName.empty());
}

TEST(PlainNames, AcceptOnlyBareNames) {
    EXPECT_TRUE(MLUtil::StringUtil::isPlainName("gimmick_H1"));
    // Empty must pass, because kinds without a sheet or picture leave that field empty.
    EXPECT_TRUE(MLUtil::StringUtil::isPlainName(""));
    EXPECT_TRUE(MLUtil::StringUtil::isPlainName("serif.a"));
    // Either kind of slash is refused, and so are two dots in a row, even in "..x"; the single dot
    // in "serif.a" is accepted.
    for (const char* bad : {"..", "a/b", "a\\b", "../x", "x/..", "..x"}) EXPECT_FALSE(MLUtil::StringUtil::isPlainName(bad)) << bad;
}

}  // namespace
