// The title's wall button through the real title scene: it opens the wall over the title with
// the bundled page, and does nothing while a popup is open (runs under Xvfb).
#include "engine/core/FileUtils.h"
#include "engine/web/WebView.h"
#include "screens/TitleScene.h"
#include "ui/HouseWall.h"
#include "unit/game/screens/select/SelectFixture.h"
#include "unit/engine/web/PageServer.h"

namespace {

class TitleWallTest : public selecttest::SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({"res", "res/houseWall"});
    }
    static MoorLark::HouseWall* wallOf(TitleScene* title) {
        return dynamic_cast<MoorLark::HouseWall*>(title->getChildByName("wallScene"));
    }
};

TEST_F(TitleWallTest, TheWallButtonOpensTheBundledWallUnlessAPopupIsOpen) {
    TitleScene* title = open<TitleScene>(TitleScene::createScene());
    ASSERT_NE(title, nullptr);
    engine::Node* button = find(title, "Button_1");

    game()->setIsPopShow(true);
    tapNode(button);
    m_harness.advanceSeconds(1);
    EXPECT_EQ(wallOf(title), nullptr);

    game()->setIsPopShow(false);
    tapNode(button);
    MoorLark::HouseWall* wall = wallOf(title);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getCategory(), MoorLark::HouseWall::kCategoryAction);
    EXPECT_TRUE(wall->isVisible());
    // The bundled page (res/houseWall/index.html) loads and is put in order: hottest first.
    ASSERT_TRUE(webtest::pumpUntil(m_harness, [&] { return wall->getIsPageLoaded(); }));
    EXPECT_EQ(wall->getPositionY(), 0);
    std::string first;
    bool done = false;
    ASSERT_TRUE(webtest::pumpUntil(m_harness, [&] {
        done = false;
        wall->getWebView()->evaluateJS("document.querySelector('#js-service li a').getAttribute('href')",
                                       [&](bool ok, const std::string& text) {
                                           first = ok ? text : "";
                                           done = true;
                                       });
        webtest::pumpUntil(m_harness, [&] { return done; }, 5);
        return first == "\"market://details?id=jp.moorlark.idol\"";
    }, 10)) << first;
}

// The settings' privacy, licence and credits buttons show the game's own pages in its web view,
// over the popup, under a header with their name; nothing is handed to an outside program.
TEST_F(TitleWallTest, TheSettingsPagesOpenInTheGamesOwnWebView) {
    TitleScene* title = open<TitleScene>(TitleScene::createScene());
    ASSERT_NE(title, nullptr);
    title->pushConfig(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    m_harness.advanceFrames(20);
    struct Case { const char* button; const char* heading; const char* mustMention; };
    for (Case c : {Case{"btn_license", "ライセンス", "Chipmunk2D"}, Case{"btn_agree", "プライバシー", "暗号化"},
                   Case{"btn_credit", "クレジット", "ありがとう"}}) {
        SCOPED_TRACE(c.button);
        waitLock();
        tapNode(find(title->getConfigPopup(), c.button));
        MoorLark::HouseWall* wall = wallOf(title);
        ASSERT_NE(wall, nullptr);
        ASSERT_TRUE(webtest::pumpUntil(m_harness, [&] { return wall->getIsPageLoaded(); }));
        EXPECT_TRUE(wall->isVisible());
        EXPECT_EQ(textOf(wall, "title"), c.heading);
        std::string body;
        bool done = false;
        wall->getWebView()->evaluateJS("document.title + '|' + document.body.innerText", [&](bool ok, const std::string& text) {
            body = ok ? text : "";
            done = true;
        });
        ASSERT_TRUE(webtest::pumpUntil(m_harness, [&] { return done; }, 10));
        EXPECT_EQ(body.rfind(std::string("\"") + c.heading + "|", 0), 0u) << body.substr(0, 80);
        EXPECT_NE(body.find(c.mustMention), std::string::npos);
        wall->onCloseWall(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        m_harness.advanceSeconds(1);
        EXPECT_FALSE(wall->isVisible());
    }
    EXPECT_TRUE(m_host.callsTo(host::methods::kOnLaunchBrowser).empty());
    EXPECT_TRUE(game()->getIsPopShow()) << "the settings popup is still open under the pages";
}

}  // namespace
