// The more-apps wall on a real page served over loopback (runs under Xvfb): the reorder script,
// market links, failure and retry, the slide in and out, and a helper that dies.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/GameSettings.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/web/WebView.h"
#include "host/RecordingHost.h"
#include "state/GameManager.h"
#include "support/Harness.h"
#include "ui/HouseWall.h"
#include "unit/engine/web/PageServer.h"

using engine::Vec2;
using MoorLark::HouseWall;
using testsupport::Harness;
using webtest::pumpFor;
using webtest::pumpUntil;

namespace {

// The processes whose parent is `parent` (the page helper's WebKit processes), from /proc.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Entries of /proc whose names are not all digits are not processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The process name stands in parentheses and may itself hold spaces or a ')', so fields
        // are counted from the last one. For "42 (a) b) S 7", the text from two characters past it
        // is "S 7", which gives state S and parent 7.
        const size_t close = line.rfind(')');
        // A process may end between the listing and the read, which leaves an empty line.
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        // A zombie has already ended and merely waits for its parent to collect it, so it is left
        // out.
        if (ppid == parent && state != 'Z') found.push_back(std::stoi(name));
    }
    return found;
}

// The page's own web process: the helper child WebKit runs the page in.
pid_t webProcessOf(pid_t helper) {
    for (pid_t child : childrenOf(helper)) {
        std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
        std::string name;
        std::getline(comm, name);
        // Linux cuts this name to 15 characters, so the 16 letters of WebKitWebProcess arrive
        // without the last "s".
        if (name.rfind("WebKitWebProces", 0) == 0) return child;
    }
    // Callers poll for a value above 0, so -1 means "not there yet".
    return -1;
}

// Signal 0 delivers nothing and just asks whether the process exists. The pid > 0 test comes first
// because kill() takes 0 and negative numbers as groups of processes. A zombie still counts as
// alive here, so a false result means that it has been collected too.
bool alive(pid_t pid) { return pid > 0 && kill(pid, 0) == 0 && std::filesystem::exists("/proc/" + std::to_string(pid)); }

// Reads the copy in the source tree, so the test page needs no network. A file that cannot be
// opened gives an empty string.
std::string jquery() {
    std::ifstream in(std::string(PELTO_SOURCE_DIR) + "/res/houseWall/jquery.min.js");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Five entries; ids tell them apart. Tall enough that the first entry fills the top of the view.
std::string wallPage(bool withJquery) {
    // The classes carry the category and the "hottest" mark that the reorder script sorts by; "d"
    // has both "action" and "hottest". The ids are single letters so that an order can be written
    // as one word.
    std::string entries;
    for (auto [id, classes] : std::vector<std::pair<const char*, const char*>>{
             {"a", "others"}, {"b", "action"}, {"c", "girl hottest"}, {"d", "action hottest"}, {"e", "houchi"}})
        entries += std::string("<li id='") + id + "' class='" + classes + "'><a href='market://details?id=" + id +
                   "' style='display:block;height:300px'>" + id + "</a></li>";
    return std::string("<html><head>") + (withJquery ? "<script src='/jquery.js'></script>" : "") +
           "</head><body style='margin:0'><ul id='js-service' style='margin:0;padding:0'>" + entries + "</ul></body></html>";
}

// Each test gets its own server, recording host, harness and empty layer, while the game manager
// and the settings are singletons that outlive it. SetUp() therefore puts back the values a wall
// depends on.
class HouseWallTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::FileUtils::getInstance().setSearchPaths({"res", "res/houseWall"});
        // The flag lives in a singleton, and HouseWall::open() returns null while it is set, so
        // one left on would break the tests that follow. TearDown() clears it again for the same
        // reason.
        GameManager::sharedGameManager()->setIsPopShow(false);
        m_server.page("/jquery.js", jquery(), "application/javascript");
        m_server.page("/wall.html", wallPage(true));
        m_server.page("/plain.html", wallPage(false));
        // The address has to be in the settings before a wall opens; tests that need another page
        // replace it first.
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
    static void setWallUrl(const std::string& url) { GameSettings::getInstance().set("wall_url", url); }

    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value, so
    // the test goes on even when this returns null.
    HouseWall* openWall() {
        HouseWall* wall = HouseWall::open(m_layer);
        EXPECT_NE(wall, nullptr);
        return wall;
    }
    // The page loads in another process, so the wait polls with a time limit instead of counting
    // frames. False means that the limit passed.
    bool waitLoaded(HouseWall* wall) { return pumpUntil(m_harness, [&] { return wall->getIsPageLoaded(); }); }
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
    // Joins the ids in page order, so the untouched page reads "abcde".
    static std::string order() {
        return "Array.prototype.map.call(document.querySelectorAll('#js-service li'), function(e){return e.id}).join('')";
    }
    // A child that does not exist counts as not shown.
    static bool shown(HouseWall* wall, const std::string& name) {
        engine::Node* node = wall->getChildByName("wallInner")->getChildByName(name);
        return node && node->isVisible();
    }
    // Taps are given in world coordinates, so this must be worked out when the node is where the
    // tap should land: during a slide the result soon goes stale.
    static Vec2 worldCentre(engine::Node* node) {
        const auto& size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    Harness m_harness;
    host::RecordingHost m_host;
    webtest::PageServer m_server;
    // Walls are opened into this layer and stay its children when closed; a test ends them by
    // removing them from it.
    engine::Node* m_layer = nullptr;
};

TEST_F(HouseWallTest, TheLoadedPageIsReorderedHottestFirstThenTheCategory) {
    // Traced for action: "b" then "d" go to the front of "abcde", giving "dbace"; then the hottest
    // in that order, "d" and "c", go to the front, giving "cdbae". For houchi, "e" gives "eabcd",
    // then "c" and "d" give "dceab".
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
        // create() is used because it takes the category, while open() gives an action wall. It
        // does not start the slide or the load for the test, so show() follows.
        HouseWall* wall = HouseWall::create(m_layer, HouseWall::kCategory(c.category));
        ASSERT_NE(wall, nullptr);
        wall->show();
        ASSERT_TRUE(waitLoaded(wall)) << c.category;
        // A loaded page is not yet a reordered one, so the order is polled and not read once.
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
    // Gives the reorder script time to run; an order read at once would prove nothing.
    pumpFor(m_harness, 0.5);
    EXPECT_EQ(eval(wall, order()), "\"abcde\"");
    EXPECT_FALSE(shown(wall, "failed"));
    EXPECT_TRUE(wall->getWebView()->isVisible());
}

TEST_F(HouseWallTest, AMarketLinkGoesToTheBrowserAndTheWallStaysOpen) {
    HouseWall* wall = openWall();
    ASSERT_TRUE(waitLoaded(wall));
    m_harness.advanceSeconds(1);  // slid in
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return eval(wall, order()) == "\"cdbae\""; }, 10));
    // The first entry ("c") sits at the top of the page, right under the header.
    engine::Node* view = wall->getWebView();
    // The y axis points up and an entry is 300 high, so 150 below the top edge is the middle of
    // the first one.
    m_harness.tap(view->convertToWorldSpace(Vec2(480, view->getContentSize().height - 150)));
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return m_host.count(host::methods::kOnLaunchBrowser) > 0; }, 15));
    auto calls = m_host.callsTo(host::methods::kOnLaunchBrowser);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "market://details?id=c");
    // Time for a slide out to show itself, should the link wrongly close the wall.
    m_harness.advanceSeconds(1);
    EXPECT_TRUE(wall->isVisible());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(wall->getPositionY(), 0);
    // The link was handed over, not followed: the view is still on the wall page.
    EXPECT_EQ(eval(wall, "location.pathname"), "\"/wall.html\"");
}

TEST_F(HouseWallTest, AFailedFirstLoadOffersARetryThatLoadsOnceTheServerIsUp) {
    // Nothing listens on this port yet, so the first load is refused; the server below then takes
    // the same port, and the retry works with the address unchanged.
    const int port = webtest::closedPort();
    setWallUrl("http://127.0.0.1:" + std::to_string(port) + "/wall.html");
    HouseWall* wall = openWall();
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return shown(wall, "failed"); }));
    EXPECT_FALSE(wall->getWebView()->isVisible());
    EXPECT_FALSE(shown(wall, "icon_loadhing"));
    EXPECT_FALSE(wall->getIsPageLoaded());

    webtest::PageServer late(port);
    late.page("/jquery.js", jquery(), "application/javascript");
    late.page("/wall.html", wallPage(true));
    m_harness.advanceSeconds(1);
    m_harness.tap(worldCentre(wall->getChildByName("wallInner")->getChildByName("failed")->getChildByName("btn_reload")));
    // The panel goes as soon as the button is tapped, before the new load has finished.
    EXPECT_FALSE(shown(wall, "failed"));
    EXPECT_TRUE(wall->getWebView()->isVisible());
    ASSERT_TRUE(waitLoaded(wall));
    // The refused attempt reached no server, so the retry is the single hit.
    EXPECT_EQ(late.hits("/wall.html"), 1);

    // A failure once the page has loaded changes nothing.
    testsupport::LogCapture log;
    // Unlike the first failure, this one must leave the loaded page on show; the wait for the log
    // line makes sure that it has really happened.
    wall->getWebView()->loadURL("http://127.0.0.1:" + std::to_string(webtest::closedPort()) + "/gone.html");
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return log.contains("failed"); }));
    EXPECT_FALSE(shown(wall, "failed"));
    EXPECT_TRUE(wall->getWebView()->isVisible());
}

TEST_F(HouseWallTest, CloseDuringTheSlideInSlidesOutAndAReopenDoesNotReload) {
    HouseWall* wall = openWall();
    // The wall slides between -base, out of sight below, and 0, fully open.
    const float base = wall->getBaseWinSize().height;
    m_harness.advanceSeconds(0.2);
    ASSERT_LT(wall->getPositionY(), -1);  // still coming up
    engine::Node* close = wall->getChildByName("wallInner")->getChildByName("//Button_1");
    wall->onCloseWall(close, engine::ui::Widget::TouchEventType::BEGAN);  // only the release closes
    m_harness.advanceSeconds(0.1);
    const float y = wall->getPositionY();
    // Had the press started a close, the wall would be heading back to -base.
    EXPECT_GT(y, -base);
    m_harness.tap(worldCentre(close));
    m_harness.advanceSeconds(1);
    EXPECT_FLOAT_EQ(wall->getPositionY(), -base);
    EXPECT_FALSE(wall->isVisible());
    EXPECT_FALSE(wall->getWebView()->isVisible());
    // Closing hides the wall but keeps it in the layer, which is what lets it be shown again
    // without a load.
    EXPECT_EQ(wall->getParent(), m_layer);

    // The load goes on behind the closed wall. Waiting for its hit fixes the count at 1, so the
    // check at the end can catch a second load.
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
    // A refused open leaves no half-built wall behind in the layer.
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
    ASSERT_EQ(kill(helper, SIGKILL), 0);
    // A failed link after a load is ignored, but a dead helper is not: nothing is left to draw the
    // page.
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return shown(wall, "failed"); }, 10));
    EXPECT_FALSE(wall->getWebView()->isVisible());
    m_harness.advanceSeconds(1);
    m_harness.tap(worldCentre(wall->getChildByName("wallInner")->getChildByName("failed")->getChildByName("btn_reload")));
    ASSERT_TRUE(waitLoaded(wall));
    // The reload cannot revive the old helper, so it has to start another one, with another pid.
    EXPECT_NE(wall->getWebView()->getHelperPid(), helper);
}

// Opening the wall again shows the same wall on the same helper: four openings, one helper.
TEST_F(HouseWallTest, ReopeningTheWallReusesItsPageHelper) {
    HouseWall* wall = openWall();
    ASSERT_TRUE(waitLoaded(wall));
    const pid_t helper = wall->getWebView()->getHelperPid();
    ASSERT_GT(helper, 0);
    for (int i = 0; i < 3; ++i) {
        m_harness.tap(worldCentre(wall->getChildByName("wallInner")->getChildByName("//Button_1")));
        // Lets the slide out finish, so each round reopens a wall that is fully closed.
        m_harness.advanceSeconds(1);
        EXPECT_EQ(openWall(), wall);
    }
    EXPECT_EQ(m_layer->getChildrenCount(), 1u);
    EXPECT_EQ(wall->getWebView()->getHelperPid(), helper);
    EXPECT_EQ(m_server.hits("/wall.html"), 1);
}

// The page's own process killed (as the system does when memory runs out): the retry panel shows
// at once instead of the dead page's last picture, and 再読み込み really loads the page again.
TEST_F(HouseWallTest, AKilledPageProcessShowsTheRetryPanelWithinTwoSecondsAndReloadLoadsAgain) {
    HouseWall* wall = openWall();
    ASSERT_TRUE(waitLoaded(wall));
    pid_t page = -1;
    // The page process may appear late, so it is polled for; the assignment inside the test keeps
    // the pid that ended the wait.
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return (page = webProcessOf(wall->getWebView()->getHelperPid())) > 0; }, 10));
    ASSERT_EQ(kill(page, SIGKILL), 0);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return shown(wall, "failed"); }, 10));
    // The wait above allows 10 seconds, so a slow panel fails here on its time and not there as a
    // missing one.
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(2));
    EXPECT_FALSE(wall->getIsPageLoaded());
    // A crash must not be reported with the message for a stuck script.
    EXPECT_EQ(wall->getFailedMessage().find("not responding"), std::string::npos);
    m_harness.advanceSeconds(1);
    m_harness.tap(worldCentre(wall->getChildByName("wallInner")->getChildByName("failed")->getChildByName("btn_reload")));
    ASSERT_TRUE(waitLoaded(wall));
    // One hit for the first load and one for the reload.
    EXPECT_EQ(m_server.hits("/wall.html"), 2);
}

// A script that never returns: the wall says the page is not responding (not a network error),
// and the reload starts the page afresh.
TEST_F(HouseWallTest, APageStuckInAScriptSaysItIsNotRespondingAndReloadStartsAfresh) {
    HouseWall* wall = openWall();
    ASSERT_TRUE(waitLoaded(wall));
    // The endless loop is put off with a timer, so this script itself returns 1 first and the page
    // hangs afterwards.
    wall->getWebView()->evaluateJS("setTimeout(function(){for(;;){}}, 0); 1");
    // A hang can be told only from missing answers, so this wait is longer than the one for a
    // killed process.
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return shown(wall, "failed"); }, 20));
    EXPECT_NE(wall->getFailedMessage().find("the page is not responding"), std::string::npos) << wall->getFailedMessage();
    m_harness.advanceSeconds(1);
    m_harness.tap(worldCentre(wall->getChildByName("wallInner")->getChildByName("failed")->getChildByName("btn_reload")));
    ASSERT_TRUE(waitLoaded(wall));
    EXPECT_EQ(m_server.hits("/wall.html"), 2);
    // An answer proves that the page runs scripts again, which the stuck one could not.
    EXPECT_EQ(eval(wall, "1 + 1"), "2");
}

// The wall leaving with its screen takes its helper and the helper's WebKit processes with it.
TEST_F(HouseWallTest, NoHelperOrPageProcessOutlivesTheWall) {
    HouseWall* wall = openWall();
    ASSERT_TRUE(waitLoaded(wall));
    const pid_t helper = wall->getWebView()->getHelperPid();
    std::vector<pid_t> webkit;
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return webProcessOf(helper) > 0; }, 10));
    // The list must be taken while the helper lives: once it dies, its children pass to another
    // parent and could not be found through it.
    webkit = childrenOf(helper);
    m_layer->removeAllChildren();
    // Checked without any wait: removing the wall must end its helper before the call returns.
    EXPECT_FALSE(alive(helper));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The WebKit processes end on their own after the helper, so they get up to 10 seconds, polled
    // every 50 milliseconds.
    auto anyAlive = [&] { return std::any_of(webkit.begin(), webkit.end(), alive); };
    while (anyAlive() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(anyAlive());
}

}  // namespace
