// The desktop host: browser without a shell, shares as web links, files in the data folder,
// the rewarded video's codes from its worker thread, and the overlay panels in the window.
#include <gtest/gtest.h>

#include <picojson.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextInput.h"
#include "native/AdNativeBridge.h"
#include "native/CommonNativeBridge.h"
#include "native/LobiNativeBridge.h"
#include "native/NotificationNativeBridge.h"
#include "native/ShareNativeBridge.h"
#include "support/Harness.h"
#include "ui/NativeBannerLauncher.h"
#include "DesktopHost.h"
#include "HostBridge.h"
#include "HostMethodTable.h"
#include "HostOverlay.h"
#include "HostSignature.h"
#include "ProcessLauncher.h"
#include "PromoCards.h"
#include "ReminderStore.h"
#include "ShareLinks.h"

using namespace NativeExt;
using host::DesktopHost;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own data folder, an empty running scene for the overlay to attach to, and a
// shell script in the browser's place. Tests can therefore check launches and saved files without
// touching the user's browser or data.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path belongs to the shared FileUtils instance, so it is kept here and put back in
        // TearDown, before tmp is destroyed.
        m_oldWritable = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(tmp.path());
        harness.runScene(engine::Scene::create());
        // A stand-in browser that writes down how many arguments it got and the first one.
        browser = tmp.path() + "/browser.sh";
        // The temporary stream closes at the end of this statement. It has to be closed before the
        // script is launched, as Linux refuses to execute a file that is still open for writing.
        std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << tmp.path() << "/opened\"\n";
        chmod(browser.c_str(), 0755);
        desktop.setBrowserCommand(browser);
        LobiNativeBridge::reset();
    }
    void TearDown() override { engine::FileUtils::getInstance().setWritablePath(m_oldWritable); }

    // Waits for the launched processes to end, since the script writes its file in its own time.
    // Each launch overwrites that file, so the result describes the last launch only, and is "" if
    // there was none.
    std::string opened() {
        host::ProcessLauncher::waitForAll();
        return readFile(tmp.path() + "/opened");
    }
    // Frames with real time passing, until `done` holds or a few seconds went by.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline, so one that already holds returns true
        // without advancing a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            harness.advanceFrames(1);
            // Harness frames alone take almost no real time; the pause lets the video player's
            // thread make progress and keeps the loop from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Searches the node and everything below it for a label with exactly this text. A null node
    // gives false, so the result of find can be passed straight in.
    static bool hasLabel(engine::Node* node, const std::string& text) {
        if (!node) return false;
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == text) return true;
        for (engine::Node* child : node->getChildren())
            if (hasLabel(child, text)) return true;
        return false;
    }
    // Taps the centre of the node, converted from its own space to world space so that the placing
    // and scaling of its parents count. The ASSERT leaves only this helper: when the node is
    // missing, the test is marked failed but carries on after the call.
    void tapNode(const std::string& path) {
        engine::Node* n = harness.find(path);
        ASSERT_NE(n, nullptr) << path;
        const auto& size = n->getContentSize();
        harness.tap(n->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    testsupport::Harness harness;
    testsupport::TempDir tmp;
    testsupport::LogCapture log;
    // Declared after the harness, the folder and the log, so it is destroyed before them. It is
    // also constructed before SetUp runs, that is, before the writable path is moved to the
    // temporary folder.
    DesktopHost desktop;
    std::string browser;

private:
    std::string m_oldWritable;
};

// The table is the one list of host methods: each entry is a signature the bridge carries, no
// name comes twice, and the desktop host answers every entry and nothing else.
TEST_F(DesktopHostTest, AnswersExactlyTheMethodsOfTheTable) {
    using Methods = std::set<std::pair<std::string, std::string>>;
    Methods table;
    std::set<std::string> names;
    for (const host::HostMethodName& m : host::kHostMethods) {
        EXPECT_TRUE(host::HostSignature::parse(m.signature)) << m.name << " " << m.signature;
        // Uniqueness is judged by name alone, so one name listed with two different signatures
        // fails here although the pairs in the table differ.
        EXPECT_TRUE(names.insert(m.name).second) << m.name << " is in the table twice";
        table.insert({m.name, m.signature});
    }
    auto registered = host::HostBridge::getInstance().registeredMethods();
    // Both sides are compared as sets, so the order of registration does not matter.
    EXPECT_EQ(Methods(registered.begin(), registered.end()), table);
}

TEST_F(DesktopHostTest, BrowserGetsTheAddressAsOneArgumentWithoutAShell) {
    // A shell would split this text at the spaces, drop the quotes, run touch after the semicolon
    // and expand $(id). The script must instead report one argument holding the text unchanged.
    const std::string url = "https://example.org/a b?q='x'&y=\"z\";touch " + tmp.path() + "/pwned $(id)";
    CommonNativeBridge::launchBrowser(url);
    EXPECT_EQ(opened(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(tmp.path() + "/pwned"));
}

TEST_F(DesktopHostTest, BrowserRefusesWhatIsNotAWebAddress) {
    // Covers other schemes, a text the browser would take for an option, the empty text, and a
    // market link that is a search and not an app's details page.
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "", "market://search?q=x"})
        CommonNativeBridge::launchBrowser(url);
    // The script writes its file on every run, even for an empty argument, so "" shows it was
    // never started.
    EXPECT_EQ(opened(), "");
    EXPECT_EQ(log.count("not a web address"), 5u);
}

TEST_F(DesktopHostTest, AStoreLinkOpensTheStoresWebPage) {
    CommonNativeBridge::launchBrowser("market://details?id=jp.moorlark.ninja");
    EXPECT_EQ(opened(), "1\nhttps://play.google.com/store/apps/details?id=jp.moorlark.ninja\n");
}

TEST_F(DesktopHostTest, ShareOpensTheWebLinkAndAnswersInTheNextFrame) {
    const std::string text = "クリア！ #pelto https://example.org/app";
    std::vector<int> results;
    ShareNativeBridge::setCallFunc([&](int r) { results.push_back(r); });
    ShareNativeBridge::shareTwitterRun(text, "");
    // The result must not be delivered from inside the share call; it comes with the frame below.
    EXPECT_TRUE(results.empty());
    harness.advanceFrames(1);
    EXPECT_EQ(results, std::vector<int>{DesktopHost::kShareOpened});
    EXPECT_EQ(opened(), "1\n" + host::ShareLinks::twitterUrl(text) + "\n");

    ShareNativeBridge::setCallFunc([&](int r) { results.push_back(r); });
    ShareNativeBridge::shareFacebookRun(text, "/tmp/shot.jpg");
    harness.advanceFrames(1);
    // The second launch has overwritten the file, so it now holds just this link. The picture's
    // path plays no part in it: the link is built from the text alone.
    EXPECT_EQ(opened(), "1\n" + host::ShareLinks::facebookUrl(text) + "\n");
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(DesktopHostTest, ShareThatCannotOpenTheBrowserReportsFailure) {
    // Points the browser command at a program that does not exist, so the launch itself fails. The
    // failure is reported through the same callback, after a frame, as a success is.
    desktop.setBrowserCommand(tmp.path() + "/no-such-browser");
    int result = -1;
    ShareNativeBridge::setCallFunc([&](int r) { result = r; });
    ShareNativeBridge::shareTwitterRun("t", "");
    harness.advanceFrames(1);
    EXPECT_EQ(result, DesktopHost::kShareFailed);
}

TEST(ShareLinksTest, LinksAreEncodedAndCarryTheFirstAddress) {
    // A space becomes %20 and not a plus sign, the tilde stays as it is, and é is encoded byte by
    // byte from its UTF-8 form, C3 A9.
    EXPECT_EQ(host::ShareLinks::urlEncode("a b&#/~é"), "a%20b%26%23%2F~%C3%A9");
    EXPECT_EQ(host::ShareLinks::twitterUrl("x y"), "https://twitter.com/intent/tweet?text=x%20y");
    EXPECT_EQ(host::ShareLinks::firstUrl("go https://a.b/c?d=1 now"), "https://a.b/c?d=1");
    // The address found in the text goes into u, while quote still carries the whole text, address
    // included. Without an address, u is left out altogether.
    EXPECT_EQ(host::ShareLinks::facebookUrl("see http://a.b"),
              "https://www.facebook.com/sharer/sharer.php?u=http%3A%2F%2Fa.b&quote=see%20http%3A%2F%2Fa.b");
    EXPECT_EQ(host::ShareLinks::facebookUrl(""), "https://www.facebook.com/sharer/sharer.php?quote=");
}

// The rank, name and score of one service id in a ranking-list document, "" when absent.
std::string entryOf(const std::string& doc, const std::string& id) {
    picojson::value v;
    // picojson::parse returns an error text that is empty on success. The word returned here makes
    // a failed comparison say what went wrong.
    if (!picojson::parse(v, doc).empty()) return "unparsable";
    for (const auto& e : v.get("rankings").get<picojson::array>()) {
        if (e.get("ranking").get("id").get<std::string>() != id) continue;
        const auto& o = e.get("order");
        // The rank and score are read as strings too: the document carries them as text, and get
        // would fail on a JSON number.
        return o.get("rank").get<std::string>() + "/" + o.get("name").get<std::string>() + "/" +
               o.get("score").get<std::string>();
    }
    return "";
}

TEST_F(DesktopHostTest, RankingsKeepTheBestScoreAndAnswerAsARankingList) {
    int confirmations = 0;
    // The lower 80 comes after 120 and must not replace it. The 5000000000 for the second id does
    // not fit in 32 bits, so it shows that scores stay wide all the way into the file and back.
    LobiNativeBridge::sendRanking("lobi-1", 120, [&](const std::string&) { ++confirmations; });
    LobiNativeBridge::sendRanking("lobi-1", 80, [&](const std::string&) { ++confirmations; });
    LobiNativeBridge::sendRanking("lobi-2", 5000000000LL, [&](const std::string&) { ++confirmations; });
    EXPECT_EQ(confirmations, 0);
    harness.advanceFrames(1);
    // One pending completion: only the last send's runs.
    EXPECT_EQ(confirmations, 1);

    std::string doc;
    LobiNativeBridge::getRankingList([&](const std::string& d) { doc = d; });
    harness.advanceFrames(1);
    EXPECT_EQ(entryOf(doc, "lobi-1"), "1/プレイヤー/120");
    EXPECT_EQ(entryOf(doc, "lobi-2"), "1/プレイヤー/5000000000");
    EXPECT_EQ(entryOf(doc, "lobi-3"), "");
}

TEST_F(DesktopHostTest, BrokenRankingFileGivesAnEmptyList) {
    // Starts like an object but is not JSON. The request must still be answered, with a
    // well-formed empty list, and the problem logged once.
    std::ofstream(desktop.dataPath(DesktopHost::kRankingsFile)) << "{not json";
    std::string doc;
    LobiNativeBridge::getRankingList([&](const std::string& d) { doc = d; });
    harness.advanceFrames(1);
    EXPECT_EQ(doc, "{\"rankings\":[]}");
    EXPECT_EQ(log.count("is not a ranking list"), 1u);
}

TEST_F(DesktopHostTest, RemindersAreReplacedByIdAndAllCancelled) {
    // A second store on the same file, so the checks see what was really written to disk and not
    // what the host holds in memory.
    host::ReminderStore store(desktop.dataPath(DesktopHost::kRemindersFile));
    // The clock is read before the calls and again in the last check, so the due time is held
    // between two bounds and a second ticking over cannot break the test.
    auto before = std::time(nullptr);
    NotificationNativeBridge::registerNotificationOnce(3600, "first", 1);
    NotificationNativeBridge::registerNotificationOnce(60, "two\tlines\nhere", 2);
    NotificationNativeBridge::registerNotificationOnce(7200, "first again", 1);
    auto list = store.list();
    // Three registrations leave two entries because id 1 was used twice. Id 2, due in 60 s, stands
    // ahead of id 1, now due in 7200 s.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 2);
    // The tab and the line break are each stored as one space.
    EXPECT_EQ(list[0].text, "two lines here");
    EXPECT_EQ(list[1].text, "first again");
    EXPECT_GE(list[1].due, before + 7200);
    EXPECT_LE(list[1].due, std::time(nullptr) + 7200);

    NotificationNativeBridge::cancelAll();
    EXPECT_TRUE(store.list().empty());
}

TEST_F(DesktopHostTest, AnalyticsAreAppendedAsLines) {
    CommonNativeBridge::sendScreen("Title");
    CommonNativeBridge::sendEvent("EventStage", "12", "", 1);
    std::istringstream text(readFile(desktop.dataPath(DesktopHost::kAnalyticsFile)));
    // Each line starts with its time stamp; the rest is what was sent.
    std::string lines, line;
    while (std::getline(text, line)) {
        // Only the first tab separates the stamp; the later ones belong to the record and must
        // survive the cut.
        size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_GT(std::stoll(line.substr(0, tab)), 0);
        lines += line.substr(tab + 1) + "\n";
    }
    // The empty third argument still gets its place, hence the tab before the line end. The number
    // 1 passed last to sendEvent does not appear in the line.
    EXPECT_EQ(lines, "screen\tTitle\nevent\tEventStage\t12\t\n");
}

TEST_F(DesktopHostTest, SavedPictureIsCopiedToThePicturesFolder) {
    std::string shot = tmp.path() + "/screenshot.jpg";
    std::ofstream(shot) << "JPEGDATA";
    // The test does not create this folder; listing it below would throw if it were still missing.
    desktop.setPicturesFolder(tmp.path() + "/Pictures");
    ShareNativeBridge::saveImageToPhotos(shot);
    // Saving the same picture again must add a second file and not overwrite the first, which is
    // why two are expected below.
    ShareNativeBridge::saveImageToPhotos(shot);
    ShareNativeBridge::saveImageToPhotos(tmp.path() + "/missing.jpg");
    std::vector<std::string> saved;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path() + "/Pictures")) {
        saved.push_back(e.path().extension().string());
        EXPECT_EQ(readFile(e.path().string()), "JPEGDATA");
    }
    // Directory order is unspecified, but as both entries are equal the lists can be compared
    // directly.
    EXPECT_EQ(saved, (std::vector<std::string>{".jpg", ".jpg"}));
    EXPECT_EQ(log.count("nothing saved"), 1u);
}

// Collects advert codes in the order they arrive. The callback set by listen() points at this
// object, so an AdLog must not be copied or moved once it is listening.
struct AdLog {
    std::vector<int> codes;
    bool allOnMain = true;
    void listen() {
        AdNativeBridge::setAdCallBack([this](int c) {
            codes.push_back(c);
            // Once false it stays false, so a single code on another thread is enough to fail the
            // check at the end.
            allOnMain = allOnMain && host::HostBridge::isMainThread();
        });
    }
    bool has(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
};

TEST_F(DesktopHostTest, WatchedVideoReportsStartRewardAndFinishOnClose) {
    AdLog ads;
    ads.listen();
    // Real seconds, kept well below pumpUntil's limit of five so that the video can play to its
    // end.
    desktop.setVideoSeconds(0.2);
    AdNativeBridge::showAdstirVideo();
    ASSERT_TRUE(pumpUntil([&] { return ads.has(105); }));
    // The reward is told from the player's thread: the close button comes with the overlay's next
    // look at the player, which may be the frame after the one that delivered the reward.
    EXPECT_TRUE(pumpUntil([&] { return harness.find("//ad_video_close") != nullptr; }));
    // The end of the video brings 105 but not 104; that one waits for the close button.
    EXPECT_FALSE(ads.has(104));
    tapNode("//ad_video_close");
    ASSERT_TRUE(pumpUntil([&] { return ads.has(104); }));
    EXPECT_EQ(ads.codes, (std::vector<int>{102, 105, 104}));
    EXPECT_TRUE(ads.allOnMain);
    harness.advanceFrames(1);
    EXPECT_EQ(harness.find("//ad_video"), nullptr);
}

TEST_F(DesktopHostTest, SkippedVideoReportsRewardCanceledThenFinish) {
    AdLog ads;
    ads.listen();
    // Longer than pumpUntil is ready to wait, so the video cannot run out by itself and the codes
    // must come from the skip button.
    desktop.setVideoSeconds(30);
    AdNativeBridge::showAdstirVideo();
    ASSERT_TRUE(pumpUntil([&] { return ads.has(102); }));
    tapNode("//ad_video_skip");
    ASSERT_TRUE(pumpUntil([&] { return ads.has(104); }));
    // 106 stands where a watched video has 105, and 104 still closes the sequence.
    EXPECT_EQ(ads.codes, (std::vector<int>{102, 106, 104}));
}

TEST_F(DesktopHostTest, VideoRequestedWhilePlayingCannotStart) {
    AdLog ads;
    ads.listen();
    desktop.setVideoSeconds(30);
    AdNativeBridge::showAdstirVideo();
    AdNativeBridge::showAdstirVideo();
    // Waits for both codes without fixing their order: one belongs to the video that is starting,
    // the other to the refused second request.
    ASSERT_TRUE(pumpUntil([&] { return ads.has(103) && ads.has(102); }));
    EXPECT_EQ(std::count(ads.codes.begin(), ads.codes.end(), 102), 1);
}

TEST_F(DesktopHostTest, AdvertPlaceholdersFollowTheCalls) {
    NativeBannerLauncher::bannerInstance(true, "BOTTOM", "CENTER_HORIZONTAL");
    harness.advanceFrames(1);
    EXPECT_EQ(harness.find("//ad_banner"), nullptr);  // created, not loaded yet
    NativeBannerLauncher::loadBannerView();
    AdNativeBridge::createRectangle(false);
    AdNativeBridge::createNendNative(100, 200, 760, 300, 760, 300);
    harness.advanceFrames(1);
    ASSERT_NE(harness.find("//ad_banner"), nullptr);
    // The y axis points up, so a low y means the bottom of the screen, as asked for by "BOTTOM".
    EXPECT_LT(harness.find("//ad_banner")->getPositionY(), 200);
    ASSERT_NE(harness.find("//ad_native"), nullptr);
    // The first four numbers given to createNendNative are taken over as they are: x, y, width and
    // height.
    EXPECT_EQ(harness.find("//ad_native")->getBoundingBox(), engine::Rect(100, 200, 760, 300));
    EXPECT_NE(harness.find("//ad_rectangle"), nullptr);

    NativeBannerLauncher::hideBannerView();
    AdNativeBridge::hideNendNative();
    AdNativeBridge::removeRectangle();
    AdNativeBridge::showRectangle();  // removed: nothing to show
    harness.advanceFrames(1);
    EXPECT_EQ(harness.find("//ad_banner"), nullptr);
    EXPECT_EQ(harness.find("//ad_native"), nullptr);
    EXPECT_EQ(harness.find("//ad_rectangle"), nullptr);
}

// The slots show the maker's apps as opaque cards (the name of an app of the recommended-apps
// page on each); a tap on one names its app to the game; the pause and failed screens' rectangle
// takes under a fifth of the screen; "adverts = off" leaves every slot empty.
TEST_F(DesktopHostTest, AdvertSlotsAreAppCardsThatOpenTheirAppAndTheSettingHidesThem) {
    std::string tapped;
    host::PromoCards::setOnTap([&tapped](const std::string& id) { tapped = id; });
    NativeBannerLauncher::bannerInstance(true, "BOTTOM", "CENTER_HORIZONTAL");
    host::PromoCards::setOnTap([&tapped](const std::string& id) { tapped = id; });
    NativeBannerLauncher::loadBannerView();
    AdNativeBridge::createRectangle(true);
    // Created now but not shown until the adverts are switched off, so that its absence below is
    // due to the setting and not to a missing create.
    host::HostBridge::getInstance().callVoid(host::methods::kCreateNADInterstitial, std::string(40, 'a'), "123456");
    harness.advanceFrames(1);
    for (const char* slot : {"//ad_banner", "//ad_rectangle"}) {
        SCOPED_TRACE(slot);
        auto* card = dynamic_cast<engine::ui::Layout*>(harness.find(slot));
        ASSERT_NE(card, nullptr);
        // Which app a slot shows is not fixed, so the card passes if it carries the name of any
        // app in the list.
        bool named = false;
        for (int i = 0; i < host::PromoCards::appCount(); ++i)
            named = named || hasLabel(card, host::PromoCards::app(i).name);
        EXPECT_TRUE(named);
        EXPECT_FALSE(hasLabel(card, "AD"));
    }
    const engine::Size rectangle = harness.find("//ad_rectangle")->getContentSize();
    // A fifth of the 960 by 1704 screen is 327168 square units.
    EXPECT_LT(rectangle.width * rectangle.height, 960 * 1704 / 5.0f);
    tapNode("//ad_banner");
    EXPECT_FALSE(tapped.empty());
    // Turns the id given to the tap handler back into the app's name and looks for it on the
    // banner, so the card must open the app it names. An unknown id becomes "?", which is on no
    // card.
    EXPECT_TRUE(hasLabel(harness.find("//ad_banner"), [&] {
        for (int i = 0; i < host::PromoCards::appCount(); ++i)
            if (tapped == host::PromoCards::app(i).id) return std::string(host::PromoCards::app(i).name);
        return std::string("?");
    }()));

    // The setting is static and outlives this test, so it is switched on again at the end.
    host::HostOverlay::setAdvertsShown(false);
    host::HostBridge::getInstance().callVoid(host::methods::kShowNADInterstitialView);
    // Asks for the overlay to be rebuilt in the next frame, so that the slots already on screen
    // follow the new setting.
    desktop.overlay().markDirty();
    harness.advanceFrames(1);
    for (const char* slot : {"//ad_banner", "//ad_rectangle", "//ad_interstitial"}) EXPECT_EQ(harness.find(slot), nullptr) << slot;
    host::HostOverlay::setAdvertsShown(true);
    // The handler holds a reference to the local string, so it must be removed before the test
    // returns.
    host::PromoCards::setOnTap(nullptr);
}

TEST_F(DesktopHostTest, OverlayMovesToTheNextSceneOnTop) {
    NativeBannerLauncher::bannerInstance(true, "BOTTOM", "CENTER_HORIZONTAL");
    NativeBannerLauncher::loadBannerView();
    harness.advanceFrames(1);
    engine::Scene* next = engine::Scene::create();
    // A node with a high z order, so that the overlay is on top only if it uses its own higher
    // one.
    next->addChild(engine::Node::create(), 100);
    engine::Director::getInstance()->replaceScene(next);
    // Leaves room for the scene change itself and for the overlay to follow it into the new scene.
    harness.advanceFrames(2);
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), next);
    engine::Node* root = desktop.overlay().getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), next);
    EXPECT_EQ(root->getLocalZOrder(), host::HostOverlay::kZOrder);
    EXPECT_NE(harness.find("//ad_banner"), nullptr);
}

TEST_F(DesktopHostTest, MessageBoxesQueueAndCloseWithOk) {
    CommonNativeBridge::showMsgBox("一つ目");
    CommonNativeBridge::showMsgBox("二つ目");
    harness.advanceFrames(1);
    ASSERT_NE(harness.find("//host_message"), nullptr);
    tapNode("//host_message_ok");
    harness.advanceFrames(1);
    // The message on screen is the front of the queue; OK removed the first text, so the second
    // has moved up.
    EXPECT_EQ(desktop.panels().messages.front(), "二つ目");
    tapNode("//host_message_ok");
    harness.advanceFrames(1);
    EXPECT_EQ(harness.find("//host_message"), nullptr);
}

TEST_F(DesktopHostTest, InterstitialShowsAfterCreateAndCloses) {
    // Showing before creating must do nothing; the same call succeeds further down, once the
    // advert exists.
    host::HostBridge::getInstance().callVoid(host::methods::kShowNADInterstitialView);
    harness.advanceFrames(1);
    EXPECT_EQ(harness.find("//ad_interstitial"), nullptr);
    host::HostBridge::getInstance().callVoid(host::methods::kCreateNADInterstitial, std::string(40, 'a'), "123456");
    host::HostBridge::getInstance().callVoid(host::methods::kShowNADInterstitialView);
    harness.advanceFrames(1);
    ASSERT_NE(harness.find("//ad_interstitial"), nullptr);
    // For its first frames the advert lets taps through, so the close button answers only when
    // these have passed.
    harness.advanceFrames(host::HostOverlay::kInterstitialGraceFrames);
    tapNode("//ad_interstitial_close");
    harness.advanceFrames(1);
    EXPECT_EQ(harness.find("//ad_interstitial"), nullptr);
}

// The advert coming up under a finger does not eat the tap: in its first half second a tap goes
// to the button under it; after that the advert takes taps as a shown one should.
TEST_F(DesktopHostTest, ATapAsTheInterstitialAppearsReachesTheButtonUnderIt) {
    auto* scene = engine::Scene::create();
    auto* under = engine::ui::Layout::create();
    int taps = 0;
    under->setContentSize({400, 200});
    under->setAnchorPoint({0.5f, 0.5f});
    // With the anchor in the middle, the button covers x 280 to 680 and y 800 to 1000, so a tap at
    // (480, 900) meets it at its centre.
    under->setPosition({480, 900});
    under->setTouchEnabled(true);
    under->addClickEventListener([&taps](engine::Ref*) { ++taps; });
    scene->addChild(under);
    harness.runScene(scene);
    host::HostBridge::getInstance().callVoid(host::methods::kCreateNADInterstitial, std::string(40, 'a'), "123456");
    host::HostBridge::getInstance().callVoid(host::methods::kShowNADInterstitialView);
    // Enough frames for the advert to be on screen, yet still within the time in which taps pass
    // through it.
    harness.advanceFrames(2);
    ASSERT_NE(harness.find("//ad_interstitial"), nullptr);
    harness.tap({480, 900});
    EXPECT_EQ(taps, 1);
    harness.advanceFrames(host::HostOverlay::kInterstitialGraceFrames);
    harness.tap({480, 900});
    EXPECT_EQ(taps, 1) << "a shown advert takes the tap";
}

TEST_F(DesktopHostTest, TextFieldShowsTheTextAndReturnsWhatWasTyped) {
    CommonNativeBridge::initTextField(40, 90, 200, 150, "タップしてテキストを入力...");
    // The text is set while the field is still hidden and must be there when it is shown.
    CommonNativeBridge::setTextFieldString("prepared\nline");
    harness.advanceFrames(1);
    EXPECT_EQ(harness.find("//host_text_field"), nullptr);  // hidden until asked
    CommonNativeBridge::setTextFieldVisible(true);
    harness.advanceFrames(1);
    // The field is placed from the top of the screen but the engine counts from the bottom, so its
    // lower edge is 1704 - 3 * 90 - 3 * 150 = 984.
    ASSERT_NE(harness.find("//host_text_field"), nullptr);
    // 40 points from the left, 90 from the top, three design units to a point.
    EXPECT_EQ(harness.find("//host_text_field")->getBoundingBox(), engine::Rect(120, 1704 - 270 - 450, 600, 450));
    // The tap gives the field the focus; insertText and deleteBackward name no field and act on
    // the focused one.
    tapNode("//host_text_field");
    engine::ui::TextInput::insertText(" 追記す");
    // Removes the last character typed, which takes three bytes in UTF-8; cutting a single byte
    // would leave broken text.
    engine::ui::TextInput::deleteBackward();
    // The line break of the prepared text survives typing; Backspace takes one whole character.
    EXPECT_EQ(CommonNativeBridge::getTextFieldString(), "prepared\nline 追記");
    CommonNativeBridge::deleteKeyboard();
    CommonNativeBridge::setTextFieldVisible(false);
    harness.advanceFrames(1);
    EXPECT_EQ(harness.find("//host_text_field"), nullptr);
    // Closing the keyboard and hiding the field take it off the screen but keep its text, so the
    // game can still read it afterwards.
    EXPECT_EQ(CommonNativeBridge::getTextFieldString(), "prepared\nline 追記");
}

}  // namespace
