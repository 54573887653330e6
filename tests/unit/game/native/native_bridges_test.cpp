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
using namespace NativeExt;

namespace {

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        LobiNativeBridge::reset();
        NendInterstitialModule::reset();
    }
    testsupport::Harness harness;
    testsupport::LogCapture log;
    host::RecordingHost recorder;
};

struct OperationCase {
    std::function<void()> run;
    const char* name;
    const char* signature;
    HostArgs args;
};

TEST_F(NativeBridgeTest, EachOperationCallsItsHostMethod) {
    const std::string s = "Ljava/lang/String;";
    const OperationCase cases[] = {
        {[] { AdNativeBridge::isIphone4s(); }, "isIphone4S", "()Z", {}},
        {[] { AdNativeBridge::createRectangle(true); }, "createRectangle", "(Z)V", {true}},
        {[] { AdNativeBridge::showRectangle(); }, "showRectangle", "()V", {}},
        {[] { AdNativeBridge::hideRectangle(); }, "hideRectangle", "()V", {}},
        {[] { AdNativeBridge::removeRectangle(); }, "removeRectangle", "()V", {}},
        {[] { AdNativeBridge::createNendNative(1, 2, 3, 4, 5, 6); }, "createNendNative", "(IIIIII)V",
         {int32_t{1}, int32_t{2}, int32_t{3}, int32_t{4}, int32_t{5}, int32_t{6}}},
        {[] { AdNativeBridge::loadNendNative(); }, "loadNendNative", "()V", {}},
        {[] { AdNativeBridge::showNendNative(); }, "showNendNative", "()V", {}},
        {[] { AdNativeBridge::hideNendNative(); }, "hideNendNative", "()V", {}},
        {[] { AdNativeBridge::showAdstirVideo(); }, "showAdstirVideo", "()V", {}},
        {[] { CommonNativeBridge::launchBrowser("https://example.org/"); }, "onLaunchBrowser",
         "(Ljava/lang/String;)V", {std::string("https://example.org/")}},
        {[] { CommonNativeBridge::initTextField(40, 90, 200, 150, "タップ"); }, "initTextField",
         "(FFFFLjava/lang/String;)V", {40.0f, 90.0f, 200.0f, 150.0f, std::string("タップ")}},
        {[] { CommonNativeBridge::setTextFieldVisible(false); }, "setTextFieldVisible", "(Z)V", {false}},
        {[] { CommonNativeBridge::setTextFieldString("abc"); }, "setTextFieldString", "(Ljava/lang/String;)V",
         {std::string("abc")}},
        {[] { CommonNativeBridge::deleteKeyboard(); }, "deleteKeyboard", "()V", {}},
        {[] { CommonNativeBridge::getTextFieldString(); }, "getTextFieldString", "()Ljava/lang/String;", {}},
        {[] { CommonNativeBridge::sendScreen("Title"); }, "sendScreen", "(Ljava/lang/String;)V",
         {std::string("Title")}},
        {[] { CommonNativeBridge::sendEvent("EventStage", "12", "", 1); }, "sendEvent",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("EventStage"), std::string("12"), std::string("")}},
        {[] { CommonNativeBridge::showMsgBox("msg"); }, "showMsg", "(Ljava/lang/String;)V", {std::string("msg")}},
        {[] { LobiNativeBridge::sendRanking("lobi-1", 4000000000LL, nullptr); }, "sendRanking",
         "(Ljava/lang/String;J)V", {std::string("lobi-1"), int64_t{4000000000LL}}},
        {[] { LobiNativeBridge::getRankingList(nullptr); }, "getRankingList", "()V", {}},
        {[] { NativeBannerLauncher::bannerInstance(true, "BOTTOM", "CENTER_HORIZONTAL"); }, "bannerInstance",
         "(ZLjava/lang/String;Ljava/lang/String;)V",
         {true, std::string("BOTTOM"), std::string("CENTER_HORIZONTAL")}},
        {[] { NativeBannerLauncher::loadBannerView(); }, "loadBannerView", "()V", {}},
        {[] { NativeBannerLauncher::showBannerView(); }, "showBannerView", "()V", {}},
        {[] { NativeBannerLauncher::hideBannerView(); }, "hideBannerView", "()V", {}},
        {[] { NotificationNativeBridge::initNotification(); }, "onInitNotification", "()V", {}},
        {[] { NotificationNativeBridge::registerNotificationOnce(3600.5, "また遊んでね", 7); },
         "onRegisterNotificationOnce", "(DLjava/lang/String;I)V",
         {3600.5, std::string("また遊んでね"), int32_t{7}}},
        {[] { NotificationNativeBridge::cancelAll(); }, "onCancelAll", "(I)V", {int32_t{-1}}},
        {[] { ShareNativeBridge::shareTwitterRun("t", "/p.jpg"); }, "onShareTwitter",
         "(Ljava/lang/String;Ljava/lang/String;)V", {std::string("t"), std::string("/p.jpg")}},
        {[] { ShareNativeBridge::shareFacebookRun("", "/p.jpg"); }, "onShareFacebook",
         "(Ljava/lang/String;Ljava/lang/String;)V", {std::string(""), std::string("/p.jpg")}},
        {[] { ShareNativeBridge::saveImageToPhotos("/p.jpg"); }, "onSaveImageToPhotos", "(Ljava/lang/String;)V",
         {std::string("/p.jpg")}},
    };
    for (const auto& c : cases) {
        recorder.clear();
        c.run();
        auto calls = recorder.calls();
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0].name, c.name);
        EXPECT_EQ(calls[0].signature, c.signature) << c.name;
        EXPECT_EQ(calls[0].args, c.args) << c.name;
    }
    EXPECT_EQ(log.count("call skipped"), 0u);
}

TEST_F(NativeBridgeTest, OperationsWithNothingToAskCallNothing) {
    AdNativeBridge::initAdstirVideo();
    CommonNativeBridge::registerRemoteNoti();
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(NativeBridgeTest, ScriptedAnswersComeBack) {
    recorder.answer("isIphone4S", true);
    recorder.answer("getTextFieldString", std::string("入力"));
    EXPECT_TRUE(AdNativeBridge::isIphone4s());
    EXPECT_EQ(CommonNativeBridge::getTextFieldString(), "入力");
}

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
    recorder.fireRankingList("late");
    EXPECT_EQ(docs, std::vector<std::string>{"{\"rankings\":[]}"});
}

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
    recorder.fireShare(0);
    recorder.fireShare(1);
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(NativeBridgeTest, AdCallbackStaysForEveryCode) {
    std::vector<int> codes;
    AdNativeBridge::setAdCallBack([&](int c) { codes.push_back(c); });
    for (int c : {100, 102, 105, 104, 200}) recorder.fireAd(c);
    EXPECT_EQ(codes, (std::vector<int>{100, 102, 105, 104, 200}));
}

TEST_F(NativeBridgeTest, MessageBoxCloseActionRunsAfterTheMessageIsHandedOver) {
    std::vector<std::string> order;
    CommonNativeBridge::showMsgBox("m", [&] { order.push_back(std::to_string(recorder.count("showMsg"))); });
    EXPECT_EQ(order, std::vector<std::string>{"1"});
}

TEST_F(NativeBridgeTest, InterstitialNeedsAWellFormedKeyAndSpot) {
    const std::string key(40, 'a');
    const std::pair<std::string, std::string> bad[] = {
        {std::string(39, 'a'), "123456"}, {std::string(39, 'a') + "g", "123456"}, {key, "12345"}, {key, "12345x"}};
    for (const auto& [k, spot] : bad) NendInterstitialModule::createNADInterstitial(k.c_str(), spot.c_str());
    NendInterstitialModule::createNADInterstitial(nullptr, nullptr);
    NendInterstitialModule::showNADInterstitialView();
    EXPECT_FALSE(NendInterstitialModule::isCreated());
    EXPECT_TRUE(recorder.calls().empty());
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(std::string(39, 'a')), std::string::npos) << line;

    NendInterstitialModule::createNADInterstitial(key.c_str(), "654321");
    NendInterstitialModule::showNADInterstitialView();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"createNADInterstitial", "showNADInterstitialView"}));
    EXPECT_EQ(recorder.callsTo("createNADInterstitial")[0].args[1], host::HostValue(std::string("654321")));
}

}  // namespace
