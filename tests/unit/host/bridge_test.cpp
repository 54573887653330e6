// The host bridge: skipped calls, argument marshalling per signature kind, callback delivery.
#include <gtest/gtest.h>

#include <thread>

#include "HostBridge.h"
#include "HostCallbacks.h"
#include "HostSignature.h"
#include "RecordingHost.h"
#include "support/Harness.h"

using host::HostArgs;
using host::HostBridge;
using host::HostValue;

namespace {

// Each test calls the shared HostBridge instance and reads the outcome from the return value, the
// recorder's list of calls or the captured log. Where arguments matter, a test registers its own
// "probe" lambda and compares what that received. Callbacks run the other way: a receiver is set
// on the bridge, a code or text is fired, and the firing thread decides whether it arrives at once
// or with the next harness frame.
class BridgeTest : public ::testing::Test {
protected:
    testsupport::Harness harness;
    testsupport::LogCapture log;
    // Members are destroyed in reverse order, so the recorder goes first, while the harness and
    // the log capture still exist.
    host::RecordingHost recorder;
};

TEST_F(BridgeTest, UnregisteredMethodIsSkippedWithTheEmptyValueOfItsKind) {
    // Answers other than the empty values are set first, and the true is seen to come through, so
    // the false and "" after the removal come from the skipped call.
    recorder.answer(host::methods::kIsIphone4S, true);
    recorder.answer(host::methods::kGetTextFieldString, std::string("typed"));
    ASSERT_TRUE(HostBridge::getInstance().callBool(host::methods::kIsIphone4S));
    recorder.removeMethod(host::methods::kIsIphone4S);
    recorder.removeMethod(host::methods::kGetTextFieldString);
    recorder.clear();

    EXPECT_FALSE(HostBridge::getInstance().callBool(host::methods::kIsIphone4S));
    EXPECT_EQ(HostBridge::getInstance().callString(host::methods::kGetTextFieldString), "");
    // The return kind is read from the signature even for a name nobody registered: "()I" gives
    // the int32_t alternative. The type is checked here, not the number.
    EXPECT_TRUE(std::holds_alternative<int32_t>(HostBridge::getInstance().call("noSuchMethod", "()I", {})));
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_EQ(log.count("call skipped"), 3u);
}

TEST_F(BridgeTest, SameNameWithAnotherSignatureIsNotTheSameMethod) {
    // Methods are found by name and signature together: with "(Z)V" the count stays 0, with the
    // method's own signature it becomes 1.
    HostBridge::getInstance().callVoid(host::methods::kShowRectangle.name, "(Z)V", true);
    EXPECT_EQ(recorder.count(host::methods::kShowRectangle), 0u);
    HostBridge::getInstance().callVoid(host::methods::kShowRectangle);
    EXPECT_EQ(recorder.count(host::methods::kShowRectangle), 1u);
}

// A variant compares its alternative before its value, so an int64_t -7 arriving where int32_t -7
// is expected counts as a difference.
struct MarshalCase {
    const char* signature;
    HostArgs given;
    HostArgs expected;
};

TEST_F(BridgeTest, ArgumentsArriveInTheKindsOfTheSignature) {
    // Whole numbers go in as int64_t and decimals as double; the signature alone picks the
    // arriving kind. So int64_t 3 under D arrives as 3.0, and 2.5 under F as 2.5f.
    const MarshalCase cases[] = {
        {"(Z)V", {true}, {true}},
        {"(I)V", {int64_t{-7}}, {int32_t{-7}}},
        {"(J)V", {int64_t{5000000000LL}}, {int64_t{5000000000LL}}},
        {"(F)V", {2.5}, {2.5f}},
        {"(D)V", {int64_t{3}}, {3.0}},
        {"(Ljava/lang/String;)V", {std::string("日本語 text")}, {std::string("日本語 text")}},
        {"(FFFFLjava/lang/String;)V",
         {1.5, int64_t{2}, 3.0, 4.0, std::string("p")},
         {1.5f, 2.0f, 3.0f, 4.0f, std::string("p")}},
        {"(DLjava/lang/String;I)V", {60.0, std::string("t"), int64_t{3}}, {60.0, std::string("t"), int32_t{3}}},
    };
    for (const auto& c : cases) {
        // Fresh for each row: a call that never arrives leaves it empty and fails the comparison,
        // rather than passing on the previous row's values.
        HostArgs seen;
        HostBridge::getInstance().registerMethod("probe", c.signature, [&](const HostArgs& a) {
            seen = a;
            return HostValue();
        });
        HostBridge::getInstance().call("probe", c.signature, c.given);
        EXPECT_EQ(seen, c.expected) << c.signature;
    }
}

TEST_F(BridgeTest, TypedCallsConvertCppValues) {
    HostArgs seen;
    HostBridge::getInstance().registerMethod("probe", "(ZIJDLjava/lang/String;)V", [&](const HostArgs& a) {
        seen = a;
        return HostValue();
    });
    // The float is widened to a double for D and the literal becomes a std::string. 0.25 is exact
    // in both widths, so plain equality holds.
    HostBridge::getInstance().callVoid("probe", "(ZIJDLjava/lang/String;)V", false, 12, 9000000000LL, 0.25f, "id");
    HostArgs expected{false, int32_t{12}, int64_t{9000000000LL}, 0.25, std::string("id")};
    EXPECT_EQ(seen, expected);
}

TEST_F(BridgeTest, ArgumentsThatDoNotFitSkipTheCall) {
    const std::pair<const char*, HostArgs> cases[] = {
        {"(I)V", {}},                                 // too few
        {"(I)V", {int64_t{1}, int64_t{2}}},           // too many
        {"(I)V", {int64_t{1} << 40}},                 // beyond an int
        {"(I)V", {2.5}},                              // a decimal is not narrowed
        {"(Z)V", {int64_t{1}}},                       // a number is not a flag
        {"(Ljava/lang/String;)V", {int64_t{1}}},      // a number is not a text
    };
    // One counter serves all rows. Four of them share "(I)V", so it does not matter which of their
    // handlers a wrongly delivered call would reach.
    int calls = 0;
    for (const auto& [sig, args] : cases) {
        HostBridge::getInstance().registerMethod("probe", sig, [&](const HostArgs&) {
            ++calls;
            return HostValue();
        });
        HostBridge::getInstance().call("probe", sig, args);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.count("arguments do not fit"), std::size(cases));
}

TEST_F(BridgeTest, MalformedSignaturesAreRefused) {
    // In order: empty, no opening bracket, no closing bracket, void as a parameter, an object
    // other than String, text after the return type, an unknown letter.
    for (const char* sig : {"", "I)V", "(I", "(V)V", "(Ljava/lang/Object;)V", "(I)VV", "(Q)V"}) {
        EXPECT_FALSE(host::HostSignature::parse(sig).has_value()) << sig;
        EXPECT_FALSE(HostBridge::getInstance().registerMethod("bad", sig, nullptr)) << sig;
    }
}

TEST_F(BridgeTest, AnswerOfTheWrongKindGivesTheEmptyValue) {
    recorder.answer(host::methods::kGetTextFieldString, int32_t{5});
    EXPECT_EQ(HostBridge::getInstance().callString(host::methods::kGetTextFieldString), "");
}

TEST_F(BridgeTest, AdCodeFromAWorkerThreadReachesTheGameOnTheMainThread) {
    std::vector<int> codes;
    std::vector<bool> onMain;
    HostBridge::getInstance().setAdReceiver([&](int code) {
        codes.push_back(code);
        onMain.push_back(HostBridge::isMainThread());
    });
    std::thread worker([&] { recorder.fireAd(102); recorder.fireAd(105); });
    // Joining first means both codes have been fired before the list is checked, so its being
    // empty is not a matter of timing.
    worker.join();
    // Nothing runs on the worker: the codes wait for the next frame.
    EXPECT_TRUE(codes.empty());
    harness.advanceFrames(1);
    EXPECT_EQ(codes, (std::vector<int>{102, 105}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

TEST_F(BridgeTest, CallbacksOnTheMainThreadArriveAtOnce) {
    int ad = 0, share = 0;
    std::string sent, list;
    auto& bridge = HostBridge::getInstance();
    bridge.setAdReceiver([&](int c) { ad = c; });
    // The +1 tells a delivered 0 from a receiver that never ran, since share also starts at 0.
    bridge.setShareReceiver([&](int r) { share = r + 1; });
    bridge.setSendRankingReceiver([&](const std::string& t) { sent = t; });
    bridge.setRankingListReceiver([&](const std::string& t) { list = t; });
    // No frame is advanced between these calls and the checks, so a queued delivery would fail the
    // test.
    host::cbAd(104);
    host::cbShare(0);
    host::cbSendRanking("ok");
    host::cbGetRankingList("{}");
    EXPECT_EQ(ad, 104);
    EXPECT_EQ(share, 1);
    EXPECT_EQ(sent, "ok");
    EXPECT_EQ(list, "{}");
}

TEST_F(BridgeTest, RecordingHostNotesTheCallingThread) {
    std::thread worker([] { HostBridge::getInstance().callVoid(host::methods::kLoadNendNative); });
    // The join fixes the order of the two records: the worker's call is calls[0], the main
    // thread's calls[1].
    worker.join();
    HostBridge::getInstance().callVoid(host::methods::kLoadNendNative);
    auto calls = recorder.callsTo(host::methods::kLoadNendNative);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].onMainThread);
    EXPECT_TRUE(calls[1].onMainThread);
    EXPECT_NE(calls[0].thread, calls[1].thread);
}

}  // namespace
