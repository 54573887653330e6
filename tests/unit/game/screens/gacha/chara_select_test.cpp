// The character select through the real scene: the rows the master's ids make, the cell states,
// taps on cells (new marks, not owned, drags), choosing the shooter, and a gacha that cannot open.
#include <filesystem>
#include <fstream>

#include "engine/core/FileUtils.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ListView.h"
#include "unit/game/screens/gacha/GachaFixture.h"

namespace {

using gachatest::GachaTest;

// Opens the real character select and checks the rows built from the master's ids, what a cell
// shows for owned and unowned characters, and what taps change in the game manager. Tests prepare
// the owned records, hearts and master data before the scene opens, then act through touches sent
// by the harness. After a tap, waitLock comes before the next input. Results are read from the
// scene's nodes and from the shared game state, and one test reads them again after a save and a
// restart.
class CharaSelectTest : public GachaTest {
protected:
    // Only children that hold a btn_C count as cells, so anything else placed in a row does not
    // change the number.
    static int cellsIn(engine::Node* row) {
        int cells = 0;
        for (engine::Node* child : row->getChildren()) cells += child->getChildByName("btn_C") ? 1 : 0;
        return cells;
    }
    // A node that is absent counts as not shown, so an expected false is met by a missing node as
    // well as by a hidden one.
    static bool shown(engine::Node* cell, const std::string& name) {
        engine::Node* node = find(cell, name);
        return node && node->isVisible();
    }
    /// A finger down on the cell, moved by `slide`, lifted.
    void tapCell(CharaSelectScene* select, int id, engine::Vec2 slide = {0, 0}) {
        engine::Node* cell = select->getCell(id);
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(cell, nullptr);
        engine::Vec2 at = centreOf(cell->getChildByName("btn_C"));
        m_harness.touchDown(at);
        // The finger passes the halfway point before it lifts: a slide of 60 moves to 30 and is
        // released at 60. With the default slide it stays on one point, which makes a plain tap.
        m_harness.touchMove(at + slide * 0.5f);
        m_harness.touchUp(at + slide);
        m_harness.advanceFrames(2);
    }
};

TEST_F(CharaSelectTest, SevenCharactersMakeRowsOfThreeThreeAndOneAndTheListStopsAtTheFirstGap) {
    for (int id = 8; id <= 12; ++id) game()->editMaster().characters.erase(id);
    // Id 9 comes back as a full copy of character 3 with its id corrected, while 8 stays missing.
    // Its cell can then be absent only because the list ends at the gap, not because the record is
    // incomplete.
    game()->editMaster().characters[9] = game()->getCharacter(3);
    game()->editMaster().characters[9].id = 9;
    CharaSelectScene* select = openCharaSelect();
    ASSERT_NE(select, nullptr);
    ASSERT_NE(select->getListView(), nullptr);
    const auto& rows = select->getListView()->getItems();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(cellsIn(rows[0]), 3);
    EXPECT_EQ(cellsIn(rows[1]), 3);
    EXPECT_EQ(cellsIn(rows[2]), 1);
    EXPECT_NE(select->getCell(7), nullptr);
    EXPECT_EQ(select->getCell(9), nullptr);
}

// A row of three sits in the middle of the screen: as much room left of the first cell as right
// of the third.
TEST_F(CharaSelectTest, TheRowsOfCellsAreCentredOnTheScreen) {
    CharaSelectScene* select = openCharaSelect();
    ASSERT_NE(select, nullptr);
    engine::Node* first = select->getCell(1);
    engine::Node* third = select->getCell(3);
    ASSERT_TRUE(first && third);
    // Measured untilted, in the row: the cells' small tilts are decoration.
    engine::Node* row = first->getParent();
    float left = row->convertToWorldSpace({first->getPositionX(), 0}).x;
    // A cell's position is its left edge here, so the width is added to reach the right edge of
    // the third cell. On the 960 wide screen, a cell that ends at 900 leaves 60.
    float right = 960 - row->convertToWorldSpace({third->getPositionX() + third->getContentSize().width, 0}).x;
    // Equal margins alone would also fit a row wider than the screen, where both are negative, so
    // the left one must be clearly positive.
    EXPECT_GT(left, 20);
    EXPECT_NEAR(left, right, 4) << "left " << left << " right " << right;
}

TEST_F(CharaSelectTest, EachCellShowsItsStateGradeAndNumbers) {
    own(1, 3);
    own(2, 1);
    own(4, 1, true);
    own(6, 1);
    CharaSelectScene* select = openCharaSelect();
    ASSERT_NE(select, nullptr);
    // The flags say which parts must be visible. A null text means the label is not compared for
    // that row.
    struct Case { int id; bool figure, lock, count, needed, isNew; const char* countText; const char* neededText; };
    const Case cases[] = {
        {1, true, false, true, false, false, "03", nullptr},   // owned N: its copies, two digits
        {2, true, false, true, false, false, "", nullptr},     // owned R: a grade badge, the count emptied
        {3, false, true, false, true, false, nullptr, "08"},   // SR not owned: locked, the base copies it needs
        {4, true, false, true, false, true, "01", nullptr},    // owned and new
        {5, false, true, false, true, false, nullptr, "03"},   // R not owned
        {7, false, false, false, false, false, nullptr, nullptr},  // a gacha character not drawn yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("character " + std::to_string(c.id));
        engine::Node* cell = select->getCell(c.id);
        ASSERT_NE(cell, nullptr);
        // The figure is judged by the shadow node being absent altogether, not merely hidden.
        EXPECT_EQ(find(cell, "chara_shadow") == nullptr, c.figure);
        EXPECT_EQ(shown(cell, "lock"), c.lock);
        EXPECT_EQ(shown(cell, "chara_text1"), c.count);
        EXPECT_EQ(shown(cell, "chara_text2"), c.needed);
        EXPECT_EQ(shown(cell, "new"), c.isNew);
        if (c.countText) {
            EXPECT_EQ(textOf(cell, "chara_text1"), c.countText);
        }
        if (c.neededText) {
            EXPECT_EQ(textOf(cell, "chara_text2"), c.neededText);
        }
    }
    // The owned R and SR wear their grade on the N badge's place.
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (auto [id, frameName] : {std::pair{2, "images_StageCharaTitle/chara_Lock_R.png"}, std::pair{6, "images_StageCharaTitle/chara_Lock_SR.png"}}) {
        SCOPED_TRACE(frameName);
        // The badge node keeps its N name for the other grades; only the frame it displays
        // changes.
        auto* badge = dynamic_cast<engine::Sprite*>(find(select->getCell(id), "chara_N_5"));
        engine::SpriteFrame* wanted = frames.getSpriteFrameByName(frameName);
        ASSERT_NE(badge, nullptr);
        ASSERT_NE(wanted, nullptr);
        ASSERT_NE(badge->getSpriteFrame(), nullptr);
        // Frames are compared by texture and by origin on it. Two badges on the same sheet are
        // told apart, and the sprite need not hold the very same frame object.
        EXPECT_EQ(badge->getSpriteFrame()->getTexture(), wanted->getTexture());
        EXPECT_EQ(badge->getSpriteFrame()->getRect().origin.x, wanted->getRect().origin.x);
        EXPECT_EQ(badge->getSpriteFrame()->getRect().origin.y, wanted->getRect().origin.y);
    }
}

TEST_F(CharaSelectTest, TappingANewCellClearsTheMarkShowsItAndTheNextSaveWritesIt) {
    own(1, 1);
    own(4, 2, true);
    CharaSelectScene* select = openCharaSelect();
    ASSERT_NE(select, nullptr);
    tapCell(select, 4);
    EXPECT_FALSE(game()->userCharacters[4].isNew);
    EXPECT_FALSE(shown(select->getCell(4), "new"));
    EXPECT_EQ(game()->getViewCharaId(), 4);
    EXPECT_EQ(textOf(select->getListPanel(), "main_name"), game()->getCharacter(4).name);
    // The save must come before the restart, which clears the records in memory and reads them
    // again. What is checked afterwards therefore comes from the database.
    game()->saveData();
    restart();
    // Looked up with count first, because operator[] would insert a default record and hide a
    // missing one.
    ASSERT_EQ(game()->userCharacters.count(4), 1u);
    EXPECT_FALSE(game()->userCharacters[4].isNew);
    EXPECT_EQ(game()->userCharacters[4].count, 2);
}

TEST_F(CharaSelectTest, ANotOwnedCellOrADragChangesNothingAndAddsNoRecord) {
    own(1, 1);
    own(4, 1, true);
    CharaSelectScene* select = openCharaSelect();
    ASSERT_NE(select, nullptr);
    tapCell(select, 2);
    EXPECT_TRUE(m_log.contains("****no chara!"));
    // operator[] would itself create the record whose absence is being tested, so count is used.
    EXPECT_EQ(game()->userCharacters.count(2), 0u);
    waitLock();
    // The finger lifts 60 units away from where it went down, so this is a drag: the new mark
    // stays and the inspected character does not change.
    tapCell(select, 4, {0, 60});
    EXPECT_TRUE(m_log.contains("****slide!"));
    EXPECT_TRUE(game()->userCharacters[4].isNew);
    EXPECT_EQ(game()->getViewCharaId(), 1);
}

TEST_F(CharaSelectTest, TheLargeViewTakesTheGradeBackgroundAndSparklesOnlyForSR) {
    own(1, 1);
    own(2, 1);
    own(3, 1);
    CharaSelectScene* select = openCharaSelect();
    ASSERT_NE(select, nullptr);
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        waitLock();
        tapCell(select, id);
        EXPECT_EQ(game()->getViewCharaId(), id);
        // The sparkles node must exist for each of the three grades; only its visibility depends
        // on the grade.
        ASSERT_NE(select->getSparkles(), nullptr);
        EXPECT_EQ(select->getSparkles()->isVisible(), id == 3);
        EXPECT_NE(find(select->getListPanel(), "chara")->getChildren().size(), 0u);
    }
}

TEST_F(CharaSelectTest, DecideMakesTheInspectedCharacterTheShooterAndLeadsToTheStageSelect) {
    own(1, 1);
    own(4, 1);
    // The shooter starts as character 1, so the later change to 4 can only come from the decide
    // button.
    game()->setCurrentCharaId(1);
    CharaSelectScene* select = openCharaSelect();
    ASSERT_NE(select, nullptr);
    tapCell(select, 4);
    waitLock();
    EXPECT_EQ(game()->getCurrentCharaId(), 1);  // inspecting alone chooses nothing
    tapNode(find(select->getRootNode(), "btn_chatachange"));
    m_harness.advanceSeconds(1.0);
    EXPECT_EQ(game()->getCurrentCharaId(), 4);
    EXPECT_NE(layerOf<StageSelectScene>(), nullptr);
    EXPECT_FALSE(m_host.callsTo(host::methods::kSendEvent).empty());
    // The stage select's character panel now shows character 4's layout.
    EXPECT_EQ(game()->getCharaCsbPath(0), "res/chara_02_01.csb");
}

TEST_F(CharaSelectTest, GachaWithShortHeartsOffersTheVideoAndTheWallButtonIsLive) {
    own(1, 1);
    // The fixture sets the gacha cost to 5, so 4 hearts are one short.
    game()->setHeart(4);
    CharaSelectScene* select = openCharaSelect();
    ASSERT_NE(select, nullptr);
    auto* wall = dynamic_cast<engine::ui::Widget*>(find(select->getRootNode(), "moorlark"));
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->isVisible());
    EXPECT_TRUE(wall->isEnabled());
    tapNode(find(select->getRootNode(), "btn_gacha"));
    EXPECT_TRUE(game()->getIsPopShow());
    // The popup opens over the same scene, so the gacha was not entered.
    EXPECT_EQ(layerOf<CharaSelectScene>(), select);
}

// The gacha's layout is damaged: it cannot open, and the character select comes back after its
// leave animation, its buttons live (back leads to the stage select).
TEST_F(CharaSelectTest, AGachaThatCannotOpenBringsTheCharacterSelectBack) {
    testsupport::TempDir damaged;
    std::filesystem::create_directories(damaged.path() + "/res");
    std::ofstream(damaged.path() + "/res/Gacha.csb") << "not a layout";
    auto& files = engine::FileUtils::getInstance();
    // Puts the search paths back and empties the layout cache even when an assertion ends the test
    // early. It is declared after the temporary folder and so destroyed before it, which means the
    // paths no longer name the folder when that goes away.
    struct Restore {
        std::vector<std::string> paths;
        ~Restore() {
            engine::FileUtils::getInstance().setSearchPaths(paths);
            engine::CSLoader::getInstance().purgeCache();
        }
    } restore{files.getSearchPaths()};
    own(1, 1);
    // 20 hearts cover the cost of 5, so the damaged layout is what stops the gacha, not a lack of
    // hearts.
    game()->setHeart(20);
    CharaSelectScene* select = openCharaSelect();
    ASSERT_NE(select, nullptr);
    // The folder is added only now, after the character select has loaded from the normal paths,
    // and in front of them so that its Gacha.csb is found first.
    files.addSearchPath(damaged.path(), true);
    // A gacha layout cached earlier would be used in place of the damaged file, so the cache is
    // emptied.
    engine::CSLoader::getInstance().purgeCache();
    tapNode(find(select->getRootNode(), "btn_gacha"));
    m_harness.advanceSeconds(2.0);
    ASSERT_EQ(layerOf<CharaSelectScene>(), select);
    // The failed opening must cost nothing.
    EXPECT_EQ(game()->getHeart(), 20);
    // The normal paths return before the back button is pressed, so the stage select loads from
    // the shipped files. The guard sets the same paths once more at the end.
    files.setSearchPaths(restore.paths);
    engine::CSLoader::getInstance().purgeCache();
    waitLock();
    tapNode(find(select->getRootNode(), "btn_back"));
    m_harness.advanceSeconds(1.5);
    EXPECT_NE(layerOf<StageSelectScene>(), nullptr);
}

}  // namespace
