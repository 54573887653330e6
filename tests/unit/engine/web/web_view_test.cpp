// The WebView node against a real WebKit page in its helper process (runs under Xvfb).
#include <gtest/gtest.h>
#include <signal.h>

#include <SDL.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/Texture2D.h"
#include "engine/web/WebView.h"
#include "support/Harness.h"
#include "PageServer.h"

using engine::Vec2;
using engine::ui::WebView;
using testsupport::Harness;
using webtest::pumpFor;
using webtest::pumpUntil;

namespace {

// Drives a WebView node through the frame loop against a local page server and checks what the
// game gets to see of it. The fixture puts one view into a running scene, and its callbacks add to
// m_seen, so a test starts an action, pumps frames until a counter moves and then compares exact
// counts. loadShop brings up this red page and eval asks the live page for its state. Later tests
// withhold the server's answer or kill, stop or replace the helper process, and expect the loss to
// come back through the same callbacks.
const char* kRedPage =
    "<html><head><title>Shop</title></head>"
    "<body style='margin:0;background:#ff0000'>"
    "<a id='m' href='market://details?id=moor.lark' style='display:block;width:100%;height:200px'>go</a>"
    "<div style='height:3000px'></div></body></html>";

// Counters rather than flags, so an outcome reported twice shows up as 2.
struct Outcomes {
    int finished = 0, failed = 0, gone = 0;
    std::vector<std::string> links;
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The helper path is static and outlives a test. Resetting it here and in TearDown keeps
        // the path set by one test from reaching the next.
        WebView::setHelperPath("");
        auto* scene = engine::Scene::create();
        m_view = WebView::create();
        m_view->setContentSize({400, 600});
        // The node covers x 100 to 500 and y 200 to 800, with y pointing up. The tap, drag and
        // wheel positions below are chosen against that rectangle.
        m_view->setPosition({100, 200});
        m_view->setOnDidFinishLoading([this](WebView*, const std::string&) { ++m_seen.finished; });
        m_view->setOnDidFailLoading([this](WebView*, const std::string&) { ++m_seen.failed; });
        m_view->setOnProcessGone([this](WebView*) { ++m_seen.gone; });
        m_view->setOnJSCallback([this](WebView*, const std::string& url) { m_seen.links.push_back(url); });
        scene->addChild(m_view);
        m_harness.runScene(scene);
        m_server.page("/shop.html", kRedPage);
    }
    void TearDown() override { WebView::setHelperPath(""); }

    // Evaluates and waits for the answer; "<none>" when no answer came.
    std::string eval(const std::string& script) {
        std::string result = "<none>";
        bool done = false;
        m_view->evaluateJS(script, [&](bool ok, const std::string& text) {
            // The prefix keeps a failed script apart from one that returns the same text.
            result = ok ? text : "error: " + text;
            done = true;
        });
        pumpUntil(m_harness, [&] { return done; }, 15);
        return result;
    }
    // Expects fresh counters: after an earlier load the wait would end at once on the old count.
    // Waiting for either outcome lets a failed load end the wait early instead of running into the
    // time limit.
    bool loadShop() {
        m_view->setJavascriptInterfaceScheme("market");
        m_view->loadURL(m_server.url("/shop.html"));
        return pumpUntil(m_harness, [&] { return m_seen.finished > 0 || m_seen.failed > 0; }) && m_seen.finished == 1;
    }

    Harness m_harness;
    webtest::PageServer m_server;
    WebView* m_view = nullptr;
    Outcomes m_seen;
};

TEST_F(WebViewTest, LoadsThePageRunsScriptsAndDrawsItsPicture) {
    ASSERT_TRUE(loadShop());
    EXPECT_EQ(eval("document.title"), "\"Shop\"");
    EXPECT_EQ(eval("1 + 2"), "3");
    EXPECT_EQ(eval("undefined"), "undefined");
    EXPECT_EQ(eval("throw new Error('boom')").rfind("error: ", 0), 0u);

    // The picture is the page's: red, at the page's size (the first may predate its paint).
    const auto pixelAt = [&](int x, int y) -> const uint8_t* {
        engine::Texture2D* texture = m_view->getPageTexture();
        SDL_Surface* pixels = texture ? texture->getSurface() : nullptr;
        if (!pixels || pixels->w != 400 || pixels->h != 600) return nullptr;
        // Rows are stepped by pitch, which may be wider than 400 * 4 bytes.
        return static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
    };
    ASSERT_TRUE(pumpUntil(m_harness, [&] {
        // Row 500 lies below the 200 pixel link, so only the body's background can colour it. A
        // null pixel counts as "not yet" and keeps the pump going.
        const uint8_t* p = m_view->hasPageFrame() ? pixelAt(200, 500) : nullptr;
        return p && p[0] > 200 && p[1] < 50 && p[2] < 50 && p[3] == 255;
    }, 10));
    EXPECT_EQ(m_seen.failed, 0);
}

TEST_F(WebViewTest, AnUnreachablePageReportsFailureOnly) {
    m_view->loadURL("http://127.0.0.1:" + std::to_string(webtest::closedPort()) + "/wall.html");
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return m_seen.failed > 0; }));
    // Half a second more gives a second failure or a late finish time to show up in the counts.
    pumpFor(m_harness, 0.5);
    EXPECT_EQ(m_seen.failed, 1);
    EXPECT_EQ(m_seen.finished, 0);
    EXPECT_EQ(m_seen.gone, 0);
}

TEST_F(WebViewTest, AServerThatNeverAnswersFailsTheLoadAfterTheTimeout) {
    // A listening socket nobody accepts from: the request goes out and no answer ever comes.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    // The address was bound with port 0, so the kernel picked one; it has to be read back before
    // the URL can be built.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_view->setLoadTimeout(std::chrono::milliseconds(1500));
    m_view->loadURL("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/slow.html");
    // One second is short of the 1.5 second timeout, so a failure seen by now would have come too
    // early.
    pumpFor(m_harness, 1.0);
    EXPECT_EQ(m_seen.failed, 0);
    EXPECT_TRUE(pumpUntil(m_harness, [&] { return m_seen.failed > 0; }, 5));
    pumpFor(m_harness, 0.5);
    EXPECT_EQ(m_seen.failed, 1);
    EXPECT_EQ(m_seen.finished, 0);
    close(listener);
    // The page is still usable afterwards.
    m_view->loadURL(m_server.url("/shop.html"));
    EXPECT_TRUE(pumpUntil(m_harness, [&] { return m_seen.finished == 1; }));
}

TEST_F(WebViewTest, TappingASchemeLinkReportsItAndStaysOnThePage) {
    ASSERT_TRUE(loadShop());
    // The link fills the page's top 200 pixels; the node shows the page's top at its top edge.
    m_harness.tap(Vec2(300, 200 + 600 - 50));
    // The tap at y 750 is 50 below the node's top edge at 800, and x 300 is 200 into the page, so
    // it lands on the link.
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return !m_seen.links.empty(); }, 15));
    EXPECT_EQ(m_seen.links, std::vector<std::string>{"market://details?id=moor.lark"});
    pumpFor(m_harness, 0.3);
    // An unchanged path, together with a finish count still at 1, shows that the tap caused no
    // navigation.
    EXPECT_EQ(eval("location.pathname"), "\"/shop.html\"");
    EXPECT_EQ(m_seen.finished, 1);
}

TEST_F(WebViewTest, ADragScrollsThePageAndATapOutsideDoesNothing) {
    ASSERT_TRUE(loadShop());
    // Moving up by 400 should scroll down by 400. The page is at least 3200 pixels high in a 600
    // pixel view, so the end of the page does not cut this short.
    m_harness.drag(Vec2(300, 300), Vec2(300, 700), 10);
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return eval("window.scrollY") == "400"; }, 10)) << eval("window.scrollY");
    m_harness.tap(Vec2(50, 50));  // beside the node
    pumpFor(m_harness, 0.3);
    // Covers the drag as well: its release must not count as a tap on a link.
    EXPECT_TRUE(m_seen.links.empty());
}

TEST_F(WebViewTest, TheMouseWheelScrollsOnlyOverTheNode) {
    ASSERT_TRUE(loadShop());
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // x 50 is left of the node's edge at 100, so the page must stay at 0.
    engine::Window::MouseWheel beside{Vec2(50, 50), 0, 120};
    dispatcher->dispatchCustomEvent(engine::Window::kMouseWheelEvent, &beside);
    pumpFor(m_harness, 0.3);
    EXPECT_EQ(eval("window.scrollY"), "0");
    engine::Window::MouseWheel over{Vec2(300, 500), 0, 120};
    dispatcher->dispatchCustomEvent(engine::Window::kMouseWheelEvent, &over);
    EXPECT_TRUE(pumpUntil(m_harness, [&] { return eval("window.scrollY") == "120"; }, 10)) << eval("window.scrollY");
}

TEST_F(WebViewTest, AKilledHelperIsReportedAndTheNextLoadStartsAFreshOne) {
    ASSERT_TRUE(loadShop());
    const pid_t first = m_view->getHelperPid();
    // Must hold before the kill: getHelperPid gives -1 without a helper, and kill with -1 or 0
    // signals whole groups of processes instead of one.
    ASSERT_GT(first, 0);
    ASSERT_EQ(kill(first, SIGKILL), 0);
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return m_seen.gone > 0; }, 10));
    EXPECT_EQ(m_view->getHelperPid(), -1);
    EXPECT_FALSE(m_view->hasPageFrame());
    // With no helper the script is still answered, as a failure, so a caller is not left waiting.
    EXPECT_EQ(eval("1"), "error: no page");

    ASSERT_TRUE(pumpUntil(m_harness, [&] { return true; }));
    m_view->loadURL(m_server.url("/shop.html"));
    // The first load already counted 1, so the second one makes 2.
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return m_seen.finished == 2; }));
    EXPECT_NE(m_view->getHelperPid(), first);
    EXPECT_EQ(eval("document.title"), "\"Shop\"");
}

TEST_F(WebViewTest, AHungHelperIsGivenUpWithoutStoppingTheFrameLoop) {
    m_view->setResponseTimeout(std::chrono::milliseconds(1500));
    ASSERT_TRUE(loadShop());
    const pid_t helper = m_view->getHelperPid();
    // answer starts as true, so finding false later proves that the callback wrote it.
    bool answered = false, answer = true;
    // SIGSTOP freezes the helper but leaves it alive with its descriptors open, so its silence is
    // the only sign of trouble.
    ASSERT_EQ(kill(helper, SIGSTOP), 0);
    m_view->evaluateJS("1", [&](bool ok, const std::string&) { answered = true; answer = ok; });
    double slowest = 0;
    // The condition advances a frame itself so that the duration of that frame can be measured on
    // its own.
    ASSERT_TRUE(pumpUntil(m_harness, [&] {
        const auto t0 = std::chrono::steady_clock::now();
        m_harness.advanceFrames(1);
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        return m_seen.gone > 0;
    }, 10));
    // A frame that blocked for the helper's answer would last about the 1.5 second response
    // timeout, well over this bound.
    EXPECT_LT(slowest, 0.6);  // frames went on while the helper said nothing (the last one reaps it)
    EXPECT_TRUE(answered);
    EXPECT_FALSE(answer);
    // Signal 0 only probes for the process. A killed but unreaped child would still be found and
    // give 0.
    EXPECT_EQ(kill(helper, 0), -1);  // killed and reaped
}

TEST_F(WebViewTest, AMissingHelperFailsTheLoadWithOneLogLine) {
    testsupport::LogCapture log;
    WebView::setHelperPath("/nonexistent/pelto-webview");
    m_view->loadURL(m_server.url("/shop.html"));
    EXPECT_EQ(m_seen.failed, 0);  // never from inside loadURL
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return m_seen.failed > 0; }, 5));
    pumpFor(m_harness, 0.2);
    EXPECT_EQ(m_seen.failed, 1);
    EXPECT_EQ(log.count("WebView: the page helper cannot start"), 1u);
}

TEST_F(WebViewTest, TheNodeCanBeRemovedFromInsideItsOwnCallback) {
    // Replaces the fixture's handler, so it has to count the finish itself.
    m_view->setOnDidFinishLoading([this](WebView* view, const std::string&) {
        ++m_seen.finished;
        view->removeFromParent();
    });
    m_view->loadURL(m_server.url("/shop.html"));
    ASSERT_TRUE(pumpUntil(m_harness, [&] { return m_seen.finished > 0; }));
    // Runs on after the removal, so that work still pending for the node would surface here.
    // m_view is not used again, since the node may be gone.
    m_harness.advanceFrames(5);
}

}  // namespace
