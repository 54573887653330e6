// The shipped stage-object content has every node, animation and picture the objects ask for, so
// none of them silently shows a bare bow, a girl who never reacts or a bubble without a line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/StringUtil.h"
#include "engine/core/FileUtils.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "ObjectsFixture.h"

using namespace objectstest;

namespace {

// Checks the resource files themselves rather than the behaviour of objects. One table pairs each
// layout file with the node paths and animation names it must carry, and a test loads every listed
// layout and looks them up. The picture tests read the master-data tables to learn which speech
// lines and area colours exist, then ask for each matching picture or sheet frame. A new row in
// those tables therefore widens the checks without a change here.
struct LayoutNeeds {
    std::string file;
    std::vector<std::string> nodes;  // paths of names from the root
    std::vector<std::string> animations;
};

// Goes down one direct child per path part: "base/head" looks up "base" in the root, then "head"
// in that node. A missing part makes the node null and ends the loop, so the caller gets null; an
// empty path gives back the root.
engine::Node* walk(engine::Node* root, const std::string& path) {
    std::stringstream parts(path);
    std::string name;
    engine::Node* node = root;
    while (node && std::getline(parts, name, '/')) node = node->getChildByName(name);
    return node;
}

std::vector<LayoutNeeds> needs() {
    std::vector<LayoutNeeds> list;
    for (const char* chara : {"01_01", "01_02", "02_01", "02_02"}) {
        list.push_back({std::string("res/chara_") + chara + ".csb",
                        {"base", "base/head", "base/body", "base/arrowset_02", "base/arrowset_01",
                         "base/arrowset_01/arrowset_01_2/arrow_anim", "base/arrowset_01/arrowset_01_2/string",
                         "base/arrowset_01/arrowset_01_2/string2", "base/arrowset_01/arrowset_01_2/righthand",
                         "count/com_3"},
                        {"shot", "stand", "chara_wait"}});
    }
    for (const char* girl : {"01", "02", "03", "04"}) {
        list.push_back({std::string("res/girl_") + girl + ".csb",
                        {"body", "Particle_Hit1", "Particle_Hit2", "Particle_HitAfter"},
                        {"wait"}});
    }
    // Listed a second time because these two animations are demanded of girl 1's file alone. The
    // empty node list means that this entry checks no nodes.
    list.push_back({"res/girl_01.csb", {}, {"hit", "hit_wait"}});
    list.push_back({"res/gimmick_kareshi.csb", {}, {"1", "2"}});
    for (const char* figure : {"gimmick_H1", "gimmick_H2"}) {
        list.push_back({std::string("res/") + figure + ".csb",
                        {"gimmick_SUNEGE", "gimmick_selif_Girl", "com/gimmick_selif_Girl_A01_1"}, {}});
    }
    list.push_back({"res/comment.csb", {}, {"comment_in", "comment_out"}});
    list.push_back({"res/Aroow.csb", {"arrow"}, {}});
    list.push_back({"res/Aroow_effects.csb", {"Particle_anim02"}, {"effects_01", "effects_02"}});
    list.push_back({"res/Aroow_effects2.csb", {"Particle_1"}, {}});
    list.push_back({"res/Countdown.csb", {"com_3"}, {}});
    return list;
}

TEST_F(ObjectWorld, LayoutsCarryTheNamedNodesAndAnimations) {
    for (const LayoutNeeds& need : needs()) {
        engine::Node* root = engine::CSLoader::createNode(need.file);
        ASSERT_NE(root, nullptr) << need.file;
        for (const std::string& path : need.nodes) EXPECT_NE(walk(root, path), nullptr) << need.file << ": " << path;
        engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(need.file);
        for (const std::string& name : need.animations) {
            // Checked inside the loop, so a layout that lists no animations may come without a
            // timeline.
            ASSERT_NE(timeline, nullptr) << need.file;
            EXPECT_TRUE(timeline->IsAnimationInfoExists(name)) << need.file << ": " << name;
        }
    }
}

// The two ranges overlap on purpose of the check: "shot" covers frames 0 to 10 and "stand" its
// last two, 9 and 10. Moving frames in a layout file breaks this even when the animation names
// stay.
TEST_F(ObjectWorld, CharacterFramesMatchTheShotAndStandRanges) {
    for (const char* chara : {"01_01", "01_02", "02_01", "02_02"}) {
        engine::ActionTimeline* t = engine::CSLoader::createTimeline(std::string("res/chara_") + chara + ".csb");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getAnimationInfo("shot").startIndex, 0) << chara;
        EXPECT_EQ(t->getAnimationInfo("shot").endIndex, 10) << chara;
        EXPECT_EQ(t->getAnimationInfo("stand").startIndex, 9) << chara;
        EXPECT_EQ(t->getAnimationInfo("stand").endIndex, 10) << chara;
    }
}

// One column of a master-data source, data rows only.
std::vector<std::string> masterColumn(const std::string& table, size_t column) {
    std::ifstream in(engine::FileUtils::getInstance().getResourceRoot() + "assets/master/" + table + ".tsv");
    std::vector<std::string> values;
    std::string line;
    while (std::getline(in, line)) {
        // Skips blank lines, comment lines and the header, which is recognised by its first column
        // being "id".
        if (line.empty() || line[0] == '#' || line.rfind("id\t", 0) == 0) continue;
        std::stringstream fields(line);
        std::string field;
        // Reads and overwrites the field until the wanted column, counted from 0: for column 2 the
        // row "7, x, 3", split at tabs, leaves "3". A row that ends earlier leaves the last field
        // it had.
        for (size_t i = 0; i <= column && std::getline(fields, field, '\t'); ++i) {}
        values.push_back(field);
    }
    return values;
}

// The highest gimmick colour number of the shipped areas.
int highestAreaColour() {
    int highest = 0;
    // Text that is not a number counts as 0 and so cannot raise the result; with no rows the
    // result is 0.
    for (const std::string& colour : masterColumn("area", 2)) highest = std::max(highest, std::atoi(colour.c_str()));
    return highest;
}

TEST_F(ObjectWorld, EveryLineAndObstacleFigureHasAPictureForEveryAreaColour) {
    const std::vector<std::string> serifs = masterColumn("serif", 1);
    // An unreadable or empty table gives an empty list, and the loop over the lines below would
    // then pass without checking one.
    ASSERT_FALSE(serifs.empty());
    auto& files = engine::FileUtils::getInstance();
    auto& frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("res/images/obstacle_color.plist"));
    for (int colour = 1; colour <= highestAreaColour(); ++colour) {
        // These pictures carry the colour as two digits: line "serif_a_" in colour 3 needs
        // serif_a_03.png.
        const std::string nn = MLUtil::StringUtil::zeroPadNumber(colour, 2);
        for (const std::string& serif : serifs) EXPECT_TRUE(files.isFileExist("res/images/" + serif + nn + ".png")) << serif << nn;
        EXPECT_TRUE(files.isFileExist("res/images/obs_gossip" + nn + ".png")) << nn;
        // This figure comes as a frame of the sheet loaded above, while the gossip figure is a
        // separate file for each colour.
        EXPECT_NE(frames.getSpriteFrameByName("obs_macho" + nn + ".png"), nullptr) << nn;
    }
}

TEST_F(ObjectWorld, ColourSheetHasAFrameForEveryPrefixAndAreaColour) {
    const int highest = highestAreaColour();
    // The loop below starts at colour 2, so a smaller maximum would leave it nothing to check.
    ASSERT_GE(highest, 2);
    auto& frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("res/images/color.plist"));
    // Here the number is not padded, so colour 3 gives "images/gimmick_01_3.png". Colour 1 is left
    // out because the objects then keep the picture of their layout.
    for (const char* prefix : {"images/gimmick_01_", "images/gimmick_swich_mov", "images/gimmick_swich"})
        for (int colour = 2; colour <= highest; ++colour)
            EXPECT_NE(frames.getSpriteFrameByName(prefix + std::to_string(colour) + ".png"), nullptr) << prefix << colour;
}

TEST_F(ObjectWorld, PicturesTheBowAndBubblesUseExist) {
    for (const char* file : {"res/images/orbit_01.png", "res/images/orbit_arrow.png", "res/images/com_1.png",
                             "res/images/com_2.png", "res/images/com_3.png"})
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(file)) << file;
    engine::ParticleSystem* hearts = engine::ParticleSystem::create("res/particle/hart.plist");
    EXPECT_NE(hearts, nullptr);
}

}  // namespace
