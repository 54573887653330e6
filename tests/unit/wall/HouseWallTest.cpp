// The more-apps wall on a real page served over loopback (runs under Xvfb): the reorder script,
// market links, failure and retry, the slide in and out, and a helper that dies.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>

#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "host/HouseWall.h"
#include "host/RecordingHost.h"
#include "support/Harness.h"
#include "unit/web/PageServer.h"
#include "web/WebView.h"

using engine::Vec2;
using MoorLark::HouseWall;
using testsupport::Harness;
using webtest::pumpFor;
using webtest::pumpUntil;

namespace {

// Drives the wall node against small HTML pages and checks both its scene nodes and the state of
// the page inside it. SetUp publishes the pages, stores the wall's address in the game settings
// and runs a scene with an empty layer, after which a test opens a wall on that layer. The page is
// run by a helper process in real time, so results are polled while frames advance. The popup
// flag, search paths and wall address sit in shared singletons and are set again before each test.
std::string jquery() {
    // Read from the source tree, so the working directory does not matter; a file that cannot be
    // opened yields an empty script.
    std::ifstream in(std::string(PELTO_SOURCE_DIR) + "/res/houseWall/jquery.min.js");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Five entries; ids tell them apart. Tall enough that the first entry fills the top of the view.
std::string wallPage(bool withJquery) {
    std::string entries;
    // c and d carry two classes, so an entry can be in the hottest group and in a category at
    // once; the expected orders below depend on that overlap.
    for (auto [id, classes] : std::vector<std::pair<const char*, const char*>>{
             {"a", "others"}, {"b", "action"}, {"c", "girl hottest"}, {"d", "action hottest"}, {"e", "houchi"}})
        entries += std::string("<li id='") + id + "' class='" + classes + "'><a href='market://details?id=" + id +
                   "' style='display:block;height:300px'>" + id + "</a></li>";
    // The script address names no host, so it is fetched from the same PageServer that served the
    // page.
    return std::string("<html><head>") + (withJquery ? "<script src='/jquery.js'></script>" : "") +
           "</head><body style='margin:0'><ul id='js-service' style='margin:0;padding:0'>" + entries + "</ul></body></html>";
}

class HouseWallTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::FileUtils::getInstance().setSearchPaths({"res", "res/houseWall"});
        // An open popup makes HouseWall::open return null, so a flag left set by an earlier test
        // would keep the wall from opening here.
        GameManager::sharedGameManager()->setIsPopShow(false);
        m_server.page("/jquery.js", jquery(), "application/javascript");
        m_server.page("/wall.html", wallPage(true));
        m_server.page("/plain.html", wallPage(false));
        setWallUrl(m_server.url("/wall.html"));
        m_layer = engine::Node::create();
        auto* scene = engine::Scene::create();
        scene->addChild(m_layer);
        m_harness.runScene(scene);
    }
    void TearDown() override {
        GameManager::sharedGameManager()->setIsPopShow(false);
        engine::Log::setQuiet(false);
    }
    // The address stays in the settings until overwritten, so a test that needs another page calls
    // this before it creates its wall.
    static void setWallUrl(const std::string& url) { GameSettings::getInstance().set("wall_url", url); }

    // EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns a pointer.
    HouseWall* openWall() {
        HouseWall* wall = HouseWall::open(m_layer);
        EXPECT_NE(wall, nullptr);
        return wall;
    }
    bool waitLoaded(HouseWall* wall) { return pumpUntil(m_harness, [&] { return wall->getIsPageLoaded(); }); }
    // Gives the script's value as text, with strings still in their quotes, which is why the
    // expected orders contain escaped ones. A script error gives the word error, and no answer
    // within 15 real seconds leaves the initial placeholder.
    std::string eval(HouseWall* wall, const std::string& script) {
        std::string result = "<none>";
        bool done = false;
        wall->getWebView()->evaluateJS(script, [&](bool ok, const std::string& text) {
            result = ok ? text : "error";
            done = true;
        });
        pumpUntil(m_harness, [&] { return done; }, 15);
        return result;
    }
    // Joining the ids gives one short string to compare: the untouched page reads abcde.
    static std::string order() {
        return "Array.prototype.map.call(document.querySelectorAll('#js-service li'), function(e){return e.id}).join('')";
    }
    // The panels hang below wallInner, not directly below the wall. A name that is not found also
    // counts as not shown.
    static bool shown(HouseWall* wall, const std::string& name) {
        engine::Node* node = wall->getChildByName("wallInner")->getChildByName(name);
        return node && node->isVisible();
    }
    // Uses the node's place at the moment of the call, so during a slide the point must be taken
    // right before the tap.
    static Vec2 worldCentre(engine::Node* node) {
        const auto& size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    // Members are destroyed in reverse order, so the page server stops and joins its thread while
    // the harness still exists.
    Harness m_harness;
    host::RecordingHost m_host;
    webtest::PageServer m_server;
    engine::Node* m_layer = nullptr;
};

TEST_F(HouseWallTest, TheLoadedPageIsReorderedHottestFirstThenTheCategory) {
    // For action, b and then d move to the front, giving dbace; the hottest, now in the order d,
    // c, follow and give cdbae. For houchi, e moves first (eabcd), then c and d go in front of it:
    // dceab.
    const struct {
        int category;
        std::string expected;
    } cases[] = {
        // Category entries are prepended one by one (so they reverse), then the hottest likewise.
        {HouseWall::kCategoryAction, "cdbae"},
        {HouseWall::kCategoryHouchi, "dceab"},
        {HouseWall::kCategoryOthers, "dcabe"},
    };
    for (const auto& c : cases) {
        // create takes the category as an argument, whereas open gives kCategoryAction.
        HouseWall* wall = HouseWall::create(m_layer, HouseWall::kCategory(c.category));
        ASSERT_NE(wall, nullptr);
        wall->show();
        ASSERT_TRUE(waitLoaded(wall)) << c.category;
        // Polled rather than read once, so the test does not rely on the reorder being done the
        // moment the page counts as loaded.
        EXPECT_TRUE(pumpUntil(m_harness, [&] { return eval(wall, order()) == "\"" + c.expected + "\""; }, 10))
            << c.category << ": " << eval(wall, order());
        EXPECT_FALSE(shown(wall, "icon_loadhing"));
        EXPECT_FALSE(shown(wall, "failed"));
        wall->removeFromParent();
    }
}

TEST_F(HouseWallTest, APageWithoutJqueryStaysAsItIsAndNothingFails) {
    setWallUrl(m_server.url("/plain.html"));
    HouseWall* wall = openWall();
    ASSERT_TRUE(waitLoaded(wall));
    // Half a real second gives a late reorder or failure time to show up before the checks.
    pumpFor(m_harness, 0.5);
    EXPECT_EQ(eval(wall, order()), "\"abcde\"");
    EXPECT_FALSE(shown(wall, "failed"));
    EXPECT_TRUE(wall->getWebView()->isVisible());
}

TEST_F(HouseWallTest, AMarketLinkGoesToTheBrowserAndTheWallStaysOpen) {
    HouseWall* wall = openWall();
    ASSERT_TRUE(waitLoaded(wall));
    m_harness.advanceSeconds(1);  // slid in
    // The tap has to wait for this order; before the reorder another entry lies at the top.
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return eval(wall, order()) == "\"cdbae\""; }, 10));
    // The first entry ("c") sits at the top of the page, right under the header.
    engine::Node* view = wall->getWebView();
    // Entries are 300 high, so 150 below the view's top edge is the middle of the first one. Node
    // coordinates grow upwards, hence the subtraction from the height.
    m_harness.tap(view->convertToWorldSpace(Vec2(480, view->getContentSize().height - 150)));
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return m_host.count("onLaunchBrowser") > 0; }, 15));
    auto calls = m_host.callsTo("onLaunchBrowser");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "market://details?id=c");
    m_harness.advanceSeconds(1);
    EXPECT_TRUE(wall->isVisible());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(wall->getPositionY(), 0);
    // The unchanged path shows that the link was handed over and not followed inside the page.
    EXPECT_EQ(eval(wall, "location.pathname"), "\"/wall.html\"");
}

TEST_F(HouseWallTest, AFailedFirstLoadOffersARetryThatLoadsOnceTheServerIsUp) {
    // The number is kept so that a server can be started on the same port later.
    const int port = webtest::closedPort();
    setWallUrl("http://127.0.0.1:" + std::to_string(port) + "/wall.html");
    HouseWall* wall = openWall();
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return shown(wall, "failed"); }));
    EXPECT_FALSE(wall->getWebView()->isVisible());
    EXPECT_FALSE(shown(wall, "icon_loadhing"));
    EXPECT_FALSE(wall->getIsPageLoaded());

    // Takes over the port the wall just failed on, so the retry works with the address unchanged.
    // The pages are added before the tap, as an unknown path gets a 404.
    webtest::PageServer late(port);
    late.page("/jquery.js", jquery(), "application/javascript");
    late.page("/wall.html", wallPage(true));
    m_harness.advanceSeconds(1);
    m_harness.tap(worldCentre(wall->getChildByName("wallInner")->getChildByName("failed")->getChildByName("btn_reload")));
    EXPECT_FALSE(shown(wall, "failed"));
    EXPECT_TRUE(wall->getWebView()->isVisible());
    ASSERT_TRUE(waitLoaded(wall));
    // The refused attempt reached no server, so this count comes from the retry alone: one tap,
    // one load.
    EXPECT_EQ(late.hits("/wall.html"), 1);

    // A failure once the page has loaded changes nothing.
    testsupport::LogCapture log;
    wall->getWebView()->loadURL("http://127.0.0.1:" + std::to_string(webtest::closedPort()) + "/gone.html");
    // The log line marks that the second failure has arrived; without this wait the checks below
    // could pass too early.
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return log.contains("failed"); }));
    EXPECT_FALSE(shown(wall, "failed"));
    EXPECT_TRUE(wall->getWebView()->isVisible());
}

TEST_F(HouseWallTest, CloseDuringTheSlideInSlidesOutAndAReopenDoesNotReload) {
    HouseWall* wall = openWall();
    // The open wall rests at 0 and the closed one at minus this height, so y tells how far a slide
    // has got.
    const float base = wall->getBaseWinSize().height;
    m_harness.advanceSeconds(0.2);
    ASSERT_LT(wall->getPositionY(), -1);  // still coming up
    engine::Node* close = wall->getChildByName("wallInner")->getChildByName("//Button_1");
    wall->onCloseWall(close, engine::ui::Widget::TouchEventType::BEGAN);  // only the release closes
    m_harness.advanceSeconds(0.1);
    const float y = wall->getPositionY();
    EXPECT_GT(y, -base);
    m_harness.tap(worldCentre(close));
    m_harness.advanceSeconds(1);
    EXPECT_FLOAT_EQ(wall->getPositionY(), -base);
    EXPECT_FALSE(wall->isVisible());
    EXPECT_FALSE(wall->getWebView()->isVisible());
    // Closing hides the wall but leaves it on the layer, so show() can bring the same node and
    // page back.
    EXPECT_EQ(wall->getParent(), m_layer);

    // The first request has to be counted before the reopen, so that a reload would show as a
    // count of 2.
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return m_server.hits("/wall.html") == 1; }));
    wall->show();
    m_harness.advanceSeconds(1);
    EXPECT_FLOAT_EQ(wall->getPositionY(), 0);
    EXPECT_TRUE(wall->getWebView()->isVisible());
    pumpFor(m_harness, 0.5);
    EXPECT_EQ(m_server.hits("/wall.html"), 1);
}

TEST_F(HouseWallTest, TheButtonDoesNothingWhileAPopupIsOpen) {
    GameManager::sharedGameManager()->setIsPopShow(true);
    EXPECT_EQ(HouseWall::open(m_layer), nullptr);
    // A refused open must leave nothing behind on the layer.
    EXPECT_EQ(m_layer->getChildrenCount(), 0u);
    GameManager::sharedGameManager()->setIsPopShow(false);
    HouseWall* wall = openWall();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getCategory(), HouseWall::kCategoryAction);
    EXPECT_EQ(wall->getName(), "wallScene");
    EXPECT_EQ(wall->getChildByName("webView"), wall->getWebView());
}

TEST_F(HouseWallTest, AKilledHelperShowsTheRetryPanelEvenAfterALoad) {
    HouseWall* wall = openWall();
    ASSERT_TRUE(waitLoaded(wall));
    const pid_t helper = wall->getWebView()->getHelperPid();
    ASSERT_GT(helper, 0);
    // SIGKILL cannot be caught, so the helper ends without sending any last message.
    ASSERT_EQ(kill(helper, SIGKILL), 0);
    // A failed navigation after a load leaves the old page in view, but losing the process takes
    // the page with it, so here the panel does appear.
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return shown(wall, "failed"); }, 10));
    EXPECT_FALSE(wall->getWebView()->isVisible());
    m_harness.advanceSeconds(1);
    m_harness.tap(worldCentre(wall->getChildByName("wallInner")->getChildByName("failed")->getChildByName("btn_reload")));
    ASSERT_TRUE(waitLoaded(wall));
    EXPECT_NE(wall->getWebView()->getHelperPid(), helper);
}

}  // namespace
