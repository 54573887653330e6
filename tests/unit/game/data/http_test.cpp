// GET requests through ApiCenter and the engine's client, against loopback servers and files,
// and the device-clock check built on them.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "data/ApiCenter.h"
#include "data/TimeUtil.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpResponse.h"
#include "DataTestSupport.h"
#include "HttpTestSupport.h"

namespace datatest {
namespace {

// Runs real requests through ApiCenter and HttpClient and checks what reaches the callback. A test
// sets an answer on the loopback server and sends a request; the client hands the completion to
// the MainThread queue, and it runs only when the test pumps that queue. An Outcome records what
// the callback saw, including its thread. ApiCenter, UserDefault, GameSettings and the log's quiet
// flag are shared by the whole process, so what a test changes there has to be put back. The clock
// tests check the verdict first as a plain function, then through verifyTime and the network.
struct Outcome {
    bool done = false;
    bool succeed = false;
    // Starts at -1 so that the 0 reported for a refused connection can be told from a callback
    // that never ran.
    long code = -1;
    std::string body;
    std::thread::id thread;
};

class Http : public ::testing::Test {
protected:
    void SetUp() override {
        // Completions go to the test's own queue, so nothing runs behind the test's back between
        // two pumps.
        m_client = std::make_unique<engine::HttpClient>(m_main.delivery());
        ApiCenter::getInstance()->setHttpClient(m_client.get());
        // The clock check keeps its mark in UserDefault: in the test's folder, not the player's.
        engine::FileUtils::getInstance().setWritablePath(dataFolder());
        // Reloading has to follow the change of path, so that the values come from the test's
        // folder and not from an earlier load.
        engine::UserDefault::getInstance().reload();
        engine::Log::setQuiet(true);
        m_log.start();
        m_server.on("/version", [] { return LoopbackServer::Answer{200, "{\"gameMaster\":{}}"}; });
        m_server.on("/missing", [] { return LoopbackServer::Answer{404, "no such page"}; });
    }
    void TearDown() override {
        // ApiCenter is given a raw pointer, so it is cleared before the client it points to is
        // destroyed.
        ApiCenter::getInstance()->setHttpClient(nullptr);
        m_client.reset();
        m_log.stop();
        engine::Log::setQuiet(false);
    }

    ApiCenter::Callback recordInto(Outcome& outcome) {
        // The outcome is captured by reference and must outlive the request. Tests that call this
        // directly keep it as a local and pump until done is set.
        return [&outcome](engine::HttpClient*, engine::HttpResponse* response) {
            outcome.done = true;
            outcome.succeed = response->isSucceed();
            outcome.code = response->getResponseCode();
            outcome.body.assign(response->getResponseData().begin(), response->getResponseData().end());
            outcome.thread = std::this_thread::get_id();
        };
    }

    // Turns the asynchronous call into a blocking one by pumping until the callback has run. A
    // connectTimeout of 0 means the request has none of its own and takes the client's. The
    // expectation on the pump also makes each caller check that a failed request still gets its
    // callback.
    Outcome fetch(const std::string& url, int connectTimeout = 0) {
        Outcome outcome;
        ApiCenter::getInstance()->getData(url, recordInto(outcome), connectTimeout, true);
        EXPECT_TRUE(m_main.pumpUntil([&] { return outcome.done; }));
        return outcome;
    }

    MainThread m_main;
    LoopbackServer m_server;
    std::unique_ptr<engine::HttpClient> m_client;
    LogCapture m_log;
};

TEST_F(Http, BodyArrivesOnTheMainThread) {
    Outcome outcome = fetch(m_server.url("/version"));
    EXPECT_TRUE(outcome.succeed);
    EXPECT_EQ(outcome.code, 200);
    EXPECT_EQ(outcome.body, "{\"gameMaster\":{}}");
    // The callback runs inside pumpUntil, so its thread must be the one running this test.
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
}

TEST_F(Http, ErrorStatusAndRefusedConnectionFail) {
    Outcome missing = fetch(m_server.url("/missing"));
    EXPECT_FALSE(missing.succeed);
    EXPECT_EQ(missing.code, 404);

    std::string closedUrl = "http://127.0.0.1:1/";
    Outcome refused = fetch(closedUrl);
    EXPECT_FALSE(refused.succeed);
    // No status line was ever received, so the code is 0, unlike the 404 above, where the server
    // did answer.
    EXPECT_EQ(refused.code, 0);
}

TEST_F(Http, FileUrlSucceedsWhenTheFileIsRead) {
    std::string file = std::string(PELTO_FIXTURES) + "/data/server_time.json";
    Outcome found = fetch("file://" + file);
    EXPECT_TRUE(found.succeed);
    // The comparison is exact to the byte: the newline that ends the fixture file belongs to the
    // body.
    EXPECT_EQ(found.body, "{\"serverTime\": 1700000000}\n");

    Outcome absent = fetch("file://" + file + ".absent");
    EXPECT_FALSE(absent.succeed);
}

TEST_F(Http, OtherSchemesAreNotFetched) {
    Outcome outcome = fetch("ftp://127.0.0.1/x");
    EXPECT_FALSE(outcome.succeed);
}

TEST_F(Http, ConnectTimeoutEndsAnUnansweredConnectInAboutTheAskedTime) {
    StalledPort stalled;
    auto start = std::chrono::steady_clock::now();
    Outcome outcome = fetch(stalled.url(), 1);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_FALSE(outcome.succeed);
    // The lower bound shows that the connect was really waited for and not refused at once. The
    // upper bound lies far below the client's 30 seconds, so the one second asked for must be what
    // ended it.
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 2.5);
    EXPECT_EQ(m_client->getTimeoutForConnect(), 30) << "the request's timeout is not the client's";
}

// A short time check sent first and a download with no timeout of its own, both in the queue at
// once: the check gives up after its one second, the download waits the client's three.
TEST_F(Http, EachRequestInFlightKeepsItsOwnConnectTimeout) {
    StalledPort stalled;
    // Three seconds differs clearly from the check's one, so the measured times show which timeout
    // each request used.
    m_client->setTimeoutForConnect(3);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> checkEnd, downloadEnd;
    ApiCenter* api = ApiCenter::getInstance();
    // The two calls pick different overloads: this one passes a timeout of 1 before the final
    // flag, the next passes only the flag. That flag is false in both, so the request is returned
    // and can be inspected.
    auto check = api->getData(stalled.url(), [&](auto*, auto*) { checkEnd = Clock::now(); }, 1, false);
    auto download = api->getData(stalled.url(), [&](auto*, auto*) { downloadEnd = Clock::now(); }, false);
    EXPECT_EQ(check->getTimeoutForConnect(), 1);
    EXPECT_EQ(download->getTimeoutForConnect(), 0) << "it takes the client's";
    ASSERT_TRUE(m_main.pumpUntil([&] { return checkEnd && downloadEnd; }, 15));
    const double checkSeconds = std::chrono::duration<double>(*checkEnd - start).count();
    // Measured from the end of the check, not from the start, because the requests are expected to
    // run one after the other. The check ends near 1 second and the download near 4, which gives
    // about 3 here; with the check's timeout it would be about 1.
    const double downloadSeconds = std::chrono::duration<double>(*downloadEnd - *checkEnd).count();
    EXPECT_GE(checkSeconds, 0.9);
    EXPECT_LT(checkSeconds, 2.5);
    EXPECT_GE(downloadSeconds, 2.8) << "the download ran on the check's timeout";
    EXPECT_LT(downloadSeconds, 4.5);
    EXPECT_EQ(m_client->getTimeoutForConnect(), 3);
}

// Every download is capped: an announced, an endless and a file body past the cap all fail and
// keep nothing; a body of exactly the cap arrives whole.
TEST_F(Http, BodiesBeyondTheCapFailAndKeepNothing) {
    // The bodies of 100000 and 100001 bytes sit on either side of the limit and show that the cap
    // itself is still allowed.
    constexpr size_t kCap = 100000;
    m_server.on("/exact", [] { return LoopbackServer::Answer{200, std::string(kCap, 'x')}; });
    m_server.on("/over", [] { return LoopbackServer::Answer{200, std::string(kCap + 1, 'x')}; });
    m_server.onEndless("/endless");
    // The device never ends and has no useful size to announce, so the cap can only work by
    // counting the bytes as they are read.
    std::string zeroes = "file:///dev/zero";
    struct Case {
        std::string url;
        bool succeed;
    } cases[] = {{m_server.url("/exact"), true}, {m_server.url("/over"), false},
                 {m_server.url("/endless"), false}, {zeroes, false}};
    m_client->setMaxBodySize(kCap);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The callback writes here by reference, so each round waits for its completion before the
        // variable goes out of scope.
        std::optional<std::pair<bool, std::string>> result;
        auto request = std::make_shared<engine::HttpRequest>();
        request->setUrl(c.url);
        request->setResponseCallback([&](engine::HttpClient*, engine::HttpResponse* response) {
            result.emplace(response->isSucceed(), response->getErrorBuffer());
            // A refused body must be empty, not cut to the cap: the part already received is
            // dropped too.
            EXPECT_EQ(response->getResponseData().size(), c.succeed ? kCap : 0u);
        });
        m_client->send(request);
        ASSERT_TRUE(m_main.pumpUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->first, c.succeed) << result->second;
        if (!c.succeed) {
            EXPECT_EQ(result->second, "the body is longer than 100000 bytes");
        }
    }
}

TEST_F(Http, ApiCenterCapsEveryDownloadAtTheSetting) {
    // This is the smallest value the setting accepts, which keeps the transfer short. The setting
    // is global, so the last line of the test puts 4194304 back.
    GameSettings::getInstance().set("max_download_bytes", "65536");
    m_server.onEndless("/endless");
    auto start = std::chrono::steady_clock::now();
    Outcome outcome = fetch(m_server.url("/endless"));
    EXPECT_FALSE(outcome.succeed);
    EXPECT_TRUE(outcome.body.empty());
    EXPECT_EQ(m_client->getMaxBodySize(), engine::HttpClient::kDefaultMaxBodySize) << "the cap is the request's";
    // The endless body would never finish by itself, so an early end shows that the transfer was
    // cut off and not merely judged afterwards.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    GameSettings::getInstance().set("max_download_bytes", "4194304");
}

TEST(DownloadCap, SettingTakesOnlyASaneByteCount) {
    engine::Log::setQuiet(true);
    GameSettings& settings = GameSettings::getInstance();
    std::pair<const char*, bool> cases[] = {{"65536", true},  {"4194304", true}, {"1073741824", true},
                                            {"65535", false}, {"1073741825", false}, {"-1", false},
                                            {"4M", false},    {"", false}};
    for (auto [text, accepted] : cases) {
        // Each round starts from a known value, so a refused text can be seen to change nothing.
        // For example, 65535 is one below the lowest accepted count: set returns false and
        // maxDownloadBytes stays 4194304. The last case is refused as well, which leaves that
        // value in place for later tests.
        settings.set("max_download_bytes", "4194304");
        EXPECT_EQ(settings.set("max_download_bytes", text), accepted) << text;
        EXPECT_EQ(settings.maxDownloadBytes, accepted ? std::stoull(text) : 4194304u) << text;
    }
    engine::Log::setQuiet(false);
}

TEST_F(Http, ASilentServerIsLeftAfterTheLowSpeedTime) {
    SilentServer silent;
    // Both arguments are 1, so a transfer that stays almost idle for about a second is given up.
    m_client->setLowSpeedLimit(1, 1);
    auto start = std::chrono::steady_clock::now();
    // The connect timeout of 20 seconds is far above the upper bound below, so it cannot be what
    // ends this request.
    Outcome outcome = fetch(silent.url(), 20);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(outcome.succeed);
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 3.5);
}

TEST_F(Http, ReturnsTheRequestUnlessReleasedAndTypedFormAlwaysAnswers) {
    Outcome outcome;
    // The final false asks for the request to be returned. The outcome still arrives through the
    // callback, so the queue has to be pumped before the outcome goes out of scope.
    auto request = ApiCenter::getInstance()->getData(m_server.url("/version"), recordInto(outcome), false);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->getUrl(), m_server.url("/version"));
    EXPECT_TRUE(m_main.pumpUntil([&] { return outcome.done; }));

    // Without a callback the typed form still runs the request; its 20-second connect timeout is
    // its own and leaves the client's as it was.
    ApiCenter::getInstance()->getData(m_server.url("/version"), engine::HttpRequest::Type::GET, nullptr, "Tag", {});
    // Checked straight after the call, while the request may still be running: a timeout set on
    // the client for its duration would show here.
    EXPECT_EQ(m_client->getTimeoutForConnect(), 30);
    Outcome after = fetch(m_server.url("/version"));
    EXPECT_TRUE(after.succeed);
}

TEST_F(Http, NoCompletionRunsAfterTheClientIsGone) {
    std::atomic<int> posted{0};
    // A separate queue that this test alone drains, so the completion can be held back until the
    // client is destroyed.
    MainThread main;
    auto client = std::make_unique<engine::HttpClient>([&](std::function<void()> fn) {
        main.delivery()(std::move(fn));
        // Counted only after the completion has been handed over, so a count of 1 means that it is
        // already in the queue.
        ++posted;
    });
    bool called = false;
    auto request = std::make_shared<engine::HttpRequest>();
    request->setUrl(m_server.url("/version"));
    request->setResponseCallback([&](engine::HttpClient*, engine::HttpResponse*) { called = true; });
    client->send(request);
    // Wait for the completion to be posted, without running it.
    for (int i = 0; i < 1000 && posted.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(posted.load(), 1);

    // The order is the point of the test: the client dies while its completion is still queued,
    // and draining then runs that completion. It must notice that the client is gone and leave the
    // callback alone.
    client.reset();
    main.drain();
    EXPECT_FALSE(called);
}

TEST_F(Http, ShutdownAbortsARunningTransfer) {
    StalledPort stalled;
    auto client = std::make_unique<engine::HttpClient>(m_main.delivery());
    client->setTimeoutForConnect(30);
    auto request = std::make_shared<engine::HttpRequest>();
    request->setUrl(stalled.url());
    client->send(request);
    // Gives the transfer time to reach its connect. Destroying the client at once might only test
    // a request that had not started.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    auto start = std::chrono::steady_clock::now();
    // Destroying the client must not wait out the 30-second connect timeout set above.
    client.reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
}

// The time server's answer against the device clock, and the device clock alone when there is
// no usable answer: trusted unless it is earlier than the last verified launch.
struct ClockCase {
    const char* name;
    bool succeeded;
    std::string body;
    // Seconds by which the last verified launch lies before kNow. A negative value puts it in the
    // future, as after a clock set back: -3600 gives kNow + 3600.
    long lastVerifiedAgo;
    bool correct;
    // The line expected exactly once in the log; an empty text means that nothing may be logged.
    const char* logLine;
};

class ClockCheck : public ::testing::TestWithParam<ClockCase> {};

// A fixed device time makes the cases exact: a server time of 1700000059 is 59 seconds ahead and
// passes, 1699999940 is 60 behind and fails.
constexpr time_t kNow = 1700000000;

TEST_P(ClockCheck, AcceptsLessThanAMinuteOfSkew) {
    LogCapture log;
    // Quiet is set before capturing and cleared after, and the captured lines stay readable once
    // capture has stopped.
    engine::Log::setQuiet(true);
    log.start();
    std::vector<char> body(GetParam().body.begin(), GetParam().body.end());
    time_t lastVerified = kNow - GetParam().lastVerifiedAgo;
    EXPECT_EQ(MLUtil::TimeUtil::isClockCorrect(GetParam().succeeded, body, kNow, lastVerified), GetParam().correct);
    log.stop();
    engine::Log::setQuiet(false);
    if (*GetParam().logLine) EXPECT_EQ(log.countLines(GetParam().logLine), 1);
    else EXPECT_TRUE(log.lines().empty());
}

constexpr const char* kNoAnswer = "NTPサーバとの通信に失敗しました";
constexpr const char* kWentBack = "the device clock is earlier than the last verified launch";

// The cases also fix which source wins. A usable server time decides alone, even against a mark an
// hour in the future. Without one the mark decides: equal to the device time passes, as in
// NotJson, and a single second later is already refused.
INSTANTIATE_TEST_SUITE_P(
    Answers, ClockCheck,
    ::testing::Values(
        ClockCase{"SameSecond", true, "{\"serverTime\":1700000000}", 0, true, ""},
        ClockCase{"FiftyNineAhead", true, "{\"serverTime\":1700000059}", 0, true, ""},
        ClockCase{"SixtyBehind", true, "{\"serverTime\":1699999940}", 0, false, "**** time is inCorrect!!!!!"},
        ClockCase{"ServerAgreesAfterTheClockWentBack", true, "{\"serverTime\":1700000000}", -3600, true, ""},
        ClockCase{"FailedResponse", false, "{\"serverTime\":1700000000}", 3600, true, kNoAnswer},
        ClockCase{"EmptyBody", true, "", 3600, true, kNoAnswer},
        ClockCase{"NotJson", true, "<html>", 0, true, kNoAnswer},
        ClockCase{"TimeIsText", true, "{\"serverTime\":\"1700000000\"}", 1, true, kNoAnswer},
        ClockCase{"NoTime", true, "{\"time\":1700000000}", 3600, true, kNoAnswer},
        ClockCase{"TimeOutOfRange", true, "{\"serverTime\":1e999}", 3600, true, kNoAnswer},
        ClockCase{"NoAnswerAndTheClockWentBack", false, "", -1, false, kWentBack},
        ClockCase{"NotJsonAndTheClockWentBack", true, "<html>", -86400, false, kWentBack}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Http, VerifyTimeAsksTheServerAndReportsTheVerdict) {
    // Atomic because the handler that reads it may run on another thread than the test that sets
    // it.
    std::atomic<long> offset{0};
    m_server.on("/time", [&offset] {
        return LoopbackServer::Answer{200, "{\"serverTime\":" + std::to_string(MLUtil::TimeUtil::getNow() + offset) + "}"};
    });
    // A server 59 seconds ahead is inside the allowed minute, one 70 behind is not. Time passing
    // between the server's stamp and the comparison only lowers the difference, so a short delay
    // cannot push 59 up to 60.
    for (auto [skew, expected] : {std::pair{59L, true}, std::pair{-70L, false}}) {
        offset = skew;
        std::optional<bool> verdict;
        MLUtil::TimeUtil::verifyTime(m_server.url("/time"), [&](bool ok) { verdict = ok; });
        EXPECT_EQ(m_client->getTimeoutForConnect(), 30) << "the check's two seconds are its own";
        ASSERT_TRUE(m_main.pumpUntil([&] { return verdict.has_value(); }));
        EXPECT_EQ(*verdict, expected) << skew;
    }
}

TEST_F(Http, VerifyTimeFallsBackToTheDeviceClockWhenTheServerDoesNotAnswerInTwoSeconds) {
    // A mark left in the store could refuse the clock. Without one the fallback has nothing to
    // hold against it and must accept.
    engine::UserDefault::getInstance().deleteValueForKey("lastVerifiedTime");
    StalledPort stalled;
    std::optional<bool> verdict;
    auto start = std::chrono::steady_clock::now();
    MLUtil::TimeUtil::verifyTime(stalled.url(), [&](bool ok) { verdict = ok; });
    ASSERT_TRUE(m_main.pumpUntil([&] { return verdict.has_value(); }));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(*verdict);
    // The bounds enclose the two seconds the time check allows itself, well short of the client's
    // 30.
    EXPECT_GE(seconds, 1.9);
    EXPECT_LT(seconds, 3.5);
    EXPECT_EQ(m_log.countLines("NTPサーバとの通信に失敗しました"), 1);
}

// The mark of the last verified launch is kept across runs: a clock set back before it is refused,
// with or without an address to ask.
TEST_F(Http, VerifyTimeRefusesAClockEarlierThanTheLastVerifiedLaunch) {
    auto& store = engine::UserDefault::getInstance();
    store.deleteValueForKey("lastVerifiedTime");
    std::optional<bool> verdict;
    // With an empty address no request is needed and the verdict arrives before the call returns,
    // so it is read without pumping.
    MLUtil::TimeUtil::verifyTime("", [&](bool ok) { verdict = ok; });
    ASSERT_TRUE(verdict.value_or(false));
    // The mark is stored as decimal text. An accepted clock must have written the current time
    // there, give or take two seconds.
    long long mark = std::atoll(store.getStringForKey("lastVerifiedTime").c_str());
    EXPECT_NEAR(static_cast<double>(mark), static_cast<double>(MLUtil::TimeUtil::getNow()), 2.0);
    // Moving the mark an hour ahead has the same effect as setting the device clock back an hour,
    // without touching the real clock.
    store.setStringForKey("lastVerifiedTime", std::to_string(MLUtil::TimeUtil::getNow() + 3600));
    verdict.reset();
    MLUtil::TimeUtil::verifyTime("", [&](bool ok) { verdict = ok; });
    ASSERT_TRUE(verdict.has_value());
    EXPECT_FALSE(*verdict);
    // The server does answer here, but with no usable time, so the future mark must decide just as
    // it does without an address.
    m_server.on("/garbled", [] { return LoopbackServer::Answer{200, "<html>"}; });
    verdict.reset();
    MLUtil::TimeUtil::verifyTime(m_server.url("/garbled"), [&](bool ok) { verdict = ok; });
    ASSERT_TRUE(m_main.pumpUntil([&] { return verdict.has_value(); }));
    EXPECT_FALSE(*verdict);
    // The store is shared, and a mark in the future would make later time checks refuse the clock.
    store.deleteValueForKey("lastVerifiedTime");
}

}  // namespace
}  // namespace datatest

namespace datatest {
namespace {

TEST(HttpDelivery, CompletionsGoThroughTheDirectorsMainThreadQueueByDefault) {
    // Built without a delivery function, unlike the fixture's client, so the default path is the
    // one under test.
    engine::HttpClient client;
    bool called = false;
    auto request = std::make_shared<engine::HttpRequest>();
    request->setUrl("file://" + std::string(PELTO_FIXTURES) + "/data/server_time.json");
    request->setResponseCallback([&](engine::HttpClient* from, engine::HttpResponse* response) {
        // Also checks that the callback is handed the client that sent the request.
        called = from == &client && response->isSucceed();
    });
    client.send(request);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // No main loop runs in this test, so it drains the scheduler's queue itself, for at most 1000
    // rounds of 5 milliseconds, about five seconds.
    for (int i = 0; i < 1000 && !called; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        scheduler->drainMainThreadQueue();
    }
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace datatest
