// The game's native bridges: each operation calls its host method by name and signature, and
// the one-shot and pending completions behave as the screens rely on.
#include <gtest/gtest.h>

#include <functional>

#include "native/AdNativeBridge.h"
#include "native/CommonNativeBridge.h"
#include "native/LobiNativeBridge.h"
#include "native/NotificationNativeBridge.h"
#include "native/ShareNativeBridge.h"
#include "support/Harness.h"
#include "ui/NativeBannerLauncher.h"
#include "HostBridge.h"
#include "NendInterstitialModule.h"
#include "RecordingHost.h"

using host::HostArgs;
namespace methods = host::methods;
using namespace NativeExt;

namespace {

// Calls the native bridges against a recording host and compares what arrives there by name,
// signature and arguments. Answers go the other way: the recorder returns scripted values or fires
// a completion, and the tests check how often the stored callback runs. Ranking and share
// completions are used up by one result, while the ad callback stays registered. The ranking
// bridge and the interstitial module are reset before each test, because their state is static and
// would carry over from the test before.
class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        LobiNativeBridge::reset();
        NendInterstitialModule::reset();
    }
    // Members are built in this order before SetUp runs and destroyed in reverse, so the recorder
    // goes before the log capture and the harness.
    testsupport::Harness harness;
    testsupport::LogCapture log;
    host::RecordingHost recorder;
};

// One row of the table below. The call is kept as a function so that it runs inside the loop,
// after the recorder has been cleared, and not while the table is built.
struct OperationCase {
    std::function<void()> run;
    host::HostMethodName method;
    HostArgs args;
};

TEST_F(NativeBridgeTest, EachOperationCallsItsHostMethod) {
    // Number types are written out because the arguments are compared as host values. 4000000000
    // is above the 32-bit maximum of 2147483647, so that row also shows that the value crosses in
    // 64 bits. Some rows differ from the call on purpose: sendEvent takes four arguments but hands
    // over its three strings, and cancelAll takes none but hands over -1.
    const OperationCase cases[] = {
        {[] { AdNativeBridge::isIphone4s(); }, methods::kIsIphone4S, {}},
        {[] { AdNativeBridge::createRectangle(true); }, methods::kCreateRectangle, {true}},
        {[] { AdNativeBridge::showRectangle(); }, methods::kShowRectangle, {}},
        {[] { AdNativeBridge::hideRectangle(); }, methods::kHideRectangle, {}},
        {[] { AdNativeBridge::removeRectangle(); }, methods::kRemoveRectangle, {}},
        {[] { AdNativeBridge::createNendNative(1, 2, 3, 4, 5, 6); }, methods::kCreateNendNative,
         {int32_t{1}, int32_t{2}, int32_t{3}, int32_t{4}, int32_t{5}, int32_t{6}}},
        {[] { AdNativeBridge::loadNendNative(); }, methods::kLoadNendNative, {}},
        {[] { AdNativeBridge::showNendNative(); }, methods::kShowNendNative, {}},
        {[] { AdNativeBridge::hideNendNative(); }, methods::kHideNendNative, {}},
        {[] { AdNativeBridge::showAdstirVideo(); }, methods::kShowAdstirVideo, {}},
        {[] { CommonNativeBridge::launchBrowser("https://example.org/"); }, methods::kOnLaunchBrowser,
         {std::string("https://example.org/")}},
        {[] { CommonNativeBridge::initTextField(40, 90, 200, 150, "タップ"); }, methods::kInitTextField,
         {40.0f, 90.0f, 200.0f, 150.0f, std::string("タップ")}},
        {[] { CommonNativeBridge::setTextFieldVisible(false); }, methods::kSetTextFieldVisible, {false}},
        {[] { CommonNativeBridge::setTextFieldString("abc"); }, methods::kSetTextFieldString, {std::string("abc")}},
        {[] { CommonNativeBridge::deleteKeyboard(); }, methods::kDeleteKeyboard, {}},
        {[] { CommonNativeBridge::getTextFieldString(); }, methods::kGetTextFieldString, {}},
        {[] { CommonNativeBridge::sendScreen("Title"); }, methods::kSendScreen, {std::string("Title")}},
        {[] { CommonNativeBridge::sendEvent("EventStage", "12", "", 1); }, methods::kSendEvent,
         {std::string("EventStage"), std::string("12"), std::string("")}},
        {[] { CommonNativeBridge::showMsgBox("msg"); }, methods::kShowMsg, {std::string("msg")}},
        {[] { LobiNativeBridge::sendRanking("lobi-1", 4000000000LL, nullptr); }, methods::kSendRanking,
         {std::string("lobi-1"), int64_t{4000000000LL}}},
        {[] { LobiNativeBridge::getRankingList(nullptr); }, methods::kGetRankingList, {}},
        {[] { NativeBannerLauncher::bannerInstance(true, "BOTTOM", "CENTER_HORIZONTAL"); }, methods::kBannerInstance,
         {true, std::string("BOTTOM"), std::string("CENTER_HORIZONTAL")}},
        {[] { NativeBannerLauncher::loadBannerView(); }, methods::kLoadBannerView, {}},
        {[] { NativeBannerLauncher::showBannerView(); }, methods::kShowBannerView, {}},
        {[] { NativeBannerLauncher::hideBannerView(); }, methods::kHideBannerView, {}},
        {[] { NotificationNativeBridge::initNotification(); }, methods::kOnInitNotification, {}},
        {[] { NotificationNativeBridge::registerNotificationOnce(3600.5, "また遊んでね", 7); },
         methods::kOnRegisterNotificationOnce, {3600.5, std::string("また遊んでね"), int32_t{7}}},
        {[] { NotificationNativeBridge::cancelAll(); }, methods::kOnCancelAll, {int32_t{-1}}},
        {[] { ShareNativeBridge::shareTwitterRun("t", "/p.jpg"); }, methods::kOnShareTwitter,
         {std::string("t"), std::string("/p.jpg")}},
        {[] { ShareNativeBridge::shareFacebookRun("", "/p.jpg"); }, methods::kOnShareFacebook,
         {std::string(""), std::string("/p.jpg")}},
        {[] { ShareNativeBridge::saveImageToPhotos("/p.jpg"); }, methods::kOnSaveImageToPhotos,
         {std::string("/p.jpg")}},
    };
    for (const auto& c : cases) {
        // Drops the calls of the previous row, so the size check below counts this row alone.
        recorder.clear();
        c.run();
        auto calls = recorder.calls();
        // Exactly one call is allowed, so an extra host call fails as much as a missing one. The
        // assertion also guards calls[0], and a failure here ends the test without running the
        // later rows.
        ASSERT_EQ(calls.size(), 1u) << c.method.name;
        EXPECT_EQ(calls[0].name, c.method.name);
        EXPECT_EQ(calls[0].signature, c.method.signature) << c.method.name;
        EXPECT_EQ(calls[0].args, c.args) << c.method.name;
    }
    // Checked once after the loop, so a skipped call logged by any row fails the test here.
    EXPECT_EQ(log.count("call skipped"), 0u);
}

TEST_F(NativeBridgeTest, OperationsWithNothingToAskCallNothing) {
    AdNativeBridge::initAdstirVideo();
    CommonNativeBridge::registerRemoteNoti();
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(NativeBridgeTest, ScriptedAnswersComeBack) {
    // Answers are scripted before the bridge is asked, because the bridge returns the host's value
    // directly from the call.
    recorder.answer(methods::kIsIphone4S, true);
    recorder.answer(methods::kGetTextFieldString, std::string("入力"));
    EXPECT_TRUE(AdNativeBridge::isIphone4s());
    EXPECT_EQ(CommonNativeBridge::getTextFieldString(), "入力");
}

// There is room for one pending completion. The second send replaces the first, so the first
// result runs "second" and the next result finds nothing left to run.
TEST_F(NativeBridgeTest, NewerSendReplacesThePendingCompletion) {
    std::vector<std::string> done;
    LobiNativeBridge::sendRanking("a", 1, [&](const std::string&) { done.push_back("first"); });
    LobiNativeBridge::sendRanking("b", 2, [&](const std::string&) { done.push_back("second"); });
    recorder.fireSendRanking("ok");
    recorder.fireSendRanking("ok");
    EXPECT_EQ(done, std::vector<std::string>{"second"});
}

TEST_F(NativeBridgeTest, RankingListCompletionGetsTheDocumentOnce) {
    std::vector<std::string> docs;
    LobiNativeBridge::getRankingList([&](const std::string& d) { docs.push_back(d); });
    recorder.fireRankingList("{\"rankings\":[]}");
    // The first document used up the completion, so this later one must be dropped without
    // reaching the caller.
    recorder.fireRankingList("late");
    EXPECT_EQ(docs, std::vector<std::string>{"{\"rankings\":[]}"});
}

// The completion has to leave its slot before it runs. If the slot were cleared afterwards, the
// send made from inside would be lost and the second result would run nothing. Here the first
// result brings runs to 1 and the second adds 10, which makes 11.
TEST_F(NativeBridgeTest, CompletionMaySendAgainFromInsideItself) {
    int runs = 0;
    LobiNativeBridge::sendRanking("a", 1, [&](const std::string&) {
        ++runs;
        LobiNativeBridge::sendRanking("a", 2, [&](const std::string&) { runs += 10; });
    });
    recorder.fireSendRanking("ok");
    EXPECT_EQ(runs, 1);
    recorder.fireSendRanking("ok");
    EXPECT_EQ(runs, 11);
}

TEST_F(NativeBridgeTest, ShareResultRunsTheActionOnce) {
    std::vector<int> results;
    ShareNativeBridge::setCallFunc([&](int r) { results.push_back(r); });
    // A result of 0 uses up the action like any other value, so the 1 that follows is not
    // recorded.
    recorder.fireShare(0);
    recorder.fireShare(1);
    EXPECT_EQ(results, std::vector<int>{0});
}

// Unlike the completions above, this callback is not removed after a run: five codes fired in a
// row arrive in the same order.
TEST_F(NativeBridgeTest, AdCallbackStaysForEveryCode) {
    std::vector<int> codes;
    AdNativeBridge::setAdCallBack([&](int c) { codes.push_back(c); });
    for (int c : {100, 102, 105, 104, 200}) recorder.fireAd(c);
    EXPECT_EQ(codes, (std::vector<int>{100, 102, 105, 104, 200}));
}

TEST_F(NativeBridgeTest, MessageBoxCloseActionRunsAfterTheMessageIsHandedOver) {
    std::vector<std::string> order;
    // The action notes how many messages the host had received when it ran. "1" means the message
    // was handed over first; "0" would mean the action came too early. No host event is fired, so
    // the action runs within showMsgBox itself.
    CommonNativeBridge::showMsgBox("m", [&] { order.push_back(std::to_string(recorder.count(methods::kShowMsg))); });
    EXPECT_EQ(order, std::vector<std::string>{"1"});
}

TEST_F(NativeBridgeTest, InterstitialNeedsAWellFormedKeyAndSpot) {
    const std::string key(40, 'a');
    // Each pair breaks one rule: a key of 39 characters, a key of 40 whose last character is no
    // hex digit, a spot of five digits, and a spot of six characters with a letter in it.
    const std::pair<std::string, std::string> bad[] = {
        {std::string(39, 'a'), "123456"}, {std::string(39, 'a') + "g", "123456"}, {key, "12345"}, {key, "12345x"}};
    for (const auto& [k, spot] : bad) NendInterstitialModule::createNADInterstitial(k.c_str(), spot.c_str());
    NendInterstitialModule::createNADInterstitial(nullptr, nullptr);
    // Showing after refused creations must not reach the host either, which the empty call list
    // below confirms.
    NendInterstitialModule::showNADInterstitialView();
    EXPECT_FALSE(NendInterstitialModule::isCreated());
    EXPECT_TRUE(recorder.calls().empty());
    // The run of 39 letters is part of each key tried above, so this one search shows that none of
    // them was written to the log.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(std::string(39, 'a')), std::string::npos) << line;

    // The same module then accepts a well-formed pair, so earlier refusals do not block a later
    // creation.
    NendInterstitialModule::createNADInterstitial(key.c_str(), "654321");
    NendInterstitialModule::showNADInterstitialView();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{methods::kCreateNADInterstitial.name,
                                                          methods::kShowNADInterstitialView.name}));
    EXPECT_EQ(recorder.callsTo(methods::kCreateNADInterstitial)[0].args[1], host::HostValue(std::string("654321")));
}

}  // namespace
