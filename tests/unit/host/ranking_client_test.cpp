// The desktop host with a ranking server: registers once, keeps the account 0600, confirms only
// what the server took, and stays silent (no callback, no stalled frame) on every failure.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/GameSettings.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "native/LobiNativeBridge.h"
#include "support/Harness.h"
#include "DesktopHost.h"
#include "RankingClient.h"

using NativeExt::LobiNativeBridge;
using host::DesktopHost;

namespace {

// One token serves three checks: it goes out in the registration answer, must come back in the
// bearer header, and must not turn up in a log line.
const std::string kToken(64, 'c');
const std::string kListDocument = R"({"rankings":[{"ranking":{"id":"ev"},"order":{"rank":"2","name":"n","score":"7"}}]})";

// A stand-in pelto-server: what the score and list routes answer is set per test.
class FakeServer {
public:
    // The routes are in place before the port is bound, and the port is known before the thread
    // starts, so url() is valid once the constructor returns. The wait for is_running keeps a test
    // from sending to the server, or stopping it, before it listens.
    FakeServer() {
        m_http.Post("/v1/players", [this](const httplib::Request&, httplib::Response& res) {
            ++registrations;
            res.status = 201;
            res.set_content(R"({"id":"p1","token":")" + kToken + "\"}", "application/json");
        });
        m_http.Put("/v1/rankings/([^/]+)/score", [this](const httplib::Request& req, httplib::Response& res) {
            lastAuthorization = req.get_header_value("Authorization");
            lastBody = req.body;
            answer(res);
        });
        m_http.Get("/v1/rankings", [this](const httplib::Request&, httplib::Response& res) { answer(res); });
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        while (!m_http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // stop() makes listen_after_bind return, which lets join() finish. Destroying a thread that is
    // still joinable would end the process.
    ~FakeServer() {
        m_http.stop();
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // The atomics may be changed while a server thread reads them. The strings below are
    // unguarded, so touch them only while no request is being answered.
    std::atomic<int> status{200};
    std::atomic<int> delayMs{0};
    std::string body = R"({"rank":1,"score":5})";
    std::atomic<int> registrations{0};
    std::string lastAuthorization, lastBody;

private:
    // Scores and lists share one status, body and delay, so a single setting changes both routes.
    // Registration does not come through here and is answered 201 at once. The status and body are
    // read after the sleep, not when the request arrives.
    void answer(httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
        res.status = status;
        res.set_content(body, "application/json");
    }
    httplib::Server m_http;
    int m_port = 0;
    std::thread m_thread;
};

class RankingServerHost : public ::testing::Test {
protected:
    // The writable path moves to the temporary folder before the host gets its server, so nothing
    // done for that server uses the real folder.
    void SetUp() override {
        m_oldWritable = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(tmp.path() + "/");
        harness.runScene(engine::Scene::create());
        LobiNativeBridge::reset();
        desktop.setRankingServer(server.url(), "テスト");
    }
    // This runs before the fixture's members are destroyed, so the server and the temporary folder
    // still exist while the host is given an empty address.
    void TearDown() override {
        desktop.setRankingServer("", "");
        engine::FileUtils::getInstance().setWritablePath(m_oldWritable);
    }

    // Frames until `done` holds or about two seconds pass (the answers come from a worker).
    bool framesUntil(const std::function<bool()>& done) {
        // 120 turns of 15 ms sleep make at least 1.8 s. The condition is tested before each frame,
        // so one that already holds costs no frame.
        for (int i = 0; i < 120 && !done(); ++i) {
            harness.advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        // Asked once more, so that an answer delivered by the 120th frame still counts.
        return done();
    }
    int sendAndCount(int64_t score) { return sendAndCount(score, desktop); }
    // Returns how often the callback ran. The send goes through the static bridge; `host` only
    // says whose worker to wait for, so pass the host that serves the bridge at that moment.
    int sendAndCount(int64_t score, DesktopHost& host) {
        int confirmations = 0;
        // The callback refers to a local variable, so it must have had its chance to run before
        // this function returns.
        LobiNativeBridge::sendRanking("ev", score, [&](const std::string&) { ++confirmations; });
        // Once the worker is idle, its completion is already posted to the main thread.
        host.finishRankingRequests();
        harness.advanceFrames(2);
        return confirmations;
    }

    // Declared first and so destroyed last: the host goes away while the server it was talking to
    // is still up.
    FakeServer server;
    testsupport::Harness harness;
    testsupport::TempDir tmp;
    testsupport::LogCapture log;
    DesktopHost desktop;
    std::string m_oldWritable;
};

TEST_F(RankingServerHost, RegistersOnceAndConfirmsWhatTheServerTook) {
    EXPECT_EQ(sendAndCount(5), 1);
    // A second send with the account already there: the registration count below must stay at 1,
    // and the recorded request is this one, with score 6.
    EXPECT_EQ(sendAndCount(6), 1);
    EXPECT_EQ(server.registrations, 1);
    EXPECT_EQ(server.lastAuthorization, "Bearer " + kToken);
    EXPECT_EQ(server.lastBody, "{\"score\":6}");
    struct stat st {};
    ASSERT_EQ(::stat(desktop.dataPath(DesktopHost::kRankingAccountFile).c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    // A new host on the same data folder uses the kept account.
    DesktopHost again;
    again.setRankingServer(server.url(), "テスト");
    EXPECT_EQ(sendAndCount(7, again), 1);
    EXPECT_EQ(server.registrations, 1);
}

struct Failure {
    const char* what;
    int status;
    const char* body;
};

// Every failure is tried on both the score route and the list route, since the fake server gives
// them the same answer.
TEST_F(RankingServerHost, FailuresRunNoCallbackAndTheNextSendRetries) {
    // The last two cases answer 200, so the status alone must not count as success: the body has
    // to parse and hold a rank.
    const Failure failures[] = {
        {"store down", 503, R"({"error":"store unavailable"})"},
        {"rate limited", 429, R"({"error":"too many"})"},
        {"garbage", 200, "<html>oops"},
        {"an object without a rank", 200, "{}"},
    };
    for (const Failure& f : failures) {
        server.status = f.status;
        server.body = f.body;
        EXPECT_EQ(sendAndCount(3), 0) << f.what;
        int lists = 0;
        LobiNativeBridge::getRankingList([&](const std::string&) { ++lists; });
        desktop.finishRankingRequests();
        harness.advanceFrames(3);
        EXPECT_EQ(lists, 0) << f.what;
    }
    // The same score 3 that failed four times is now confirmed once, so earlier failures neither
    // block a send nor add late callbacks.
    server.status = 200;
    server.body = R"({"rank":1,"score":3})";
    EXPECT_EQ(sendAndCount(3), 1);
}

TEST_F(RankingServerHost, TheListArrivesWholeAndAnUnknownTokenRegistersAgain) {
    server.body = kListDocument;
    std::string received;
    LobiNativeBridge::getRankingList([&](const std::string& d) { received = d; });
    ASSERT_TRUE(framesUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, kListDocument);
    // The server lost its store: the token is refused, the account dropped, the next send registers.
    server.status = 401;
    EXPECT_EQ(sendAndCount(4), 0);
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(desktop.dataPath(DesktopHost::kRankingAccountFile)));
    server.status = 200;
    server.body = R"({"rank":1,"score":4})";
    EXPECT_EQ(sendAndCount(4), 1);
    // One registration came before the refusal and one with the send after it. A refused send that
    // registered again by itself would raise the count to 3.
    EXPECT_EQ(server.registrations, 2);
}

TEST_F(RankingServerHost, ASlowServerNeverStallsAFrame) {
    // Three times the 0.5 s allowed below, so waiting for the answer in the send or in a frame
    // would fail the test, yet short enough for framesUntil to see the confirmation.
    server.delayMs = 1500;
    int confirmations = 0;
    auto start = std::chrono::steady_clock::now();
    LobiNativeBridge::sendRanking("ev", 2, [&](const std::string&) { ++confirmations; });
    harness.advanceFrames(5);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
    EXPECT_EQ(confirmations, 0);
    EXPECT_TRUE(framesUntil([&] { return confirmations == 1; }));
}

TEST(RankingClient, AServerThatIsDownOrTooSlowGetsNoCompletion) {
    testsupport::TempDir tmp;
    std::atomic<int> completions{0};
    // Completions run on whichever thread delivers them, with no main loop in between, hence the
    // atomic counter.
    auto deliverNow = [](const std::function<void()>& fn) { fn(); };
    {
        // Nobody listens on this port.
        host::RankingClient down({"http://127.0.0.1:1", "n", tmp.path() + "/a.json", 1, 1}, deliverNow);
        down.sendScore("ev", 1, [&] { ++completions; });
        EXPECT_TRUE(down.finish(std::chrono::seconds(5)));
    }
    FakeServer slow;
    // Only the score answer is delayed; registration still succeeds at once, so it is the score
    // request that runs into the slow server.
    slow.delayMs = 2500;
    {
        host::RankingClient client({slow.url(), "n", tmp.path() + "/b.json", 1, 1}, deliverNow);
        client.sendScore("ev", 1, [&] { ++completions; });
        EXPECT_TRUE(client.finish(std::chrono::seconds(5)));
    }
    // Read after both clients have gone out of scope, not just after finish() reported them idle.
    EXPECT_EQ(completions, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(host::RankingClient::defaultPlayerName().rfind("プレイヤー", 0), 0u);
    // Sizes are in bytes: five characters of three UTF-8 bytes each make 15, plus 4 for the
    // ending, so 19.
    EXPECT_EQ(host::RankingClient::defaultPlayerName().size(), std::string("プレイヤー").size() + 4);
}

struct SettingCase {
    const char* key;
    const char* value;
    bool accepted;
};

TEST(RankingSettings, TheServerAddressAndThePlayerNameTakeOnlyWhatTheServerAccepts) {
    // The name limit lies between 16 letters, accepted, and 17, refused. It does not count bytes:
    // the Japanese name has 9 characters but 19 bytes in UTF-8. Control characters and invalid
    // UTF-8 are refused, as is an address without http or https, while empty is accepted for both
    // keys.
    const SettingCase cases[] = {
        {"ranking_url", "", true},
        {"ranking_url", "http://127.0.0.1:8080", true},
        {"ranking_url", "https://rank.example", true},
        {"ranking_url", "file:///etc/passwd", false},
        {"ranking_url", "127.0.0.1:8080", false},
        {"player_name", "", true},
        {"player_name", "プレイヤー1234", true},
        {"player_name", "abcdefghijklmnop", true},
        {"player_name", "abcdefghijklmnopq", false},
        {"player_name", "tab\there", false},
        {"player_name", "\xff\xfe", false},
    };
    auto& settings = GameSettings::getInstance();
    for (const auto& c : cases) {
        EXPECT_EQ(settings.set(c.key, c.value), c.accepted) << c.key << " = " << c.value;
        // For a refused value only the return value is checked, not what the setting holds
        // afterwards.
        if (!c.accepted) continue;
        EXPECT_EQ(std::string(c.key) == "ranking_url" ? settings.rankingUrl : settings.playerName, c.value);
    }
    // The settings object is shared by the whole process, so the last accepted address and name
    // must not stay for later tests. The checks above are EXPECTs, which do not leave the
    // function, so a failed case still gets here.
    settings.set("ranking_url", "");
    settings.set("player_name", "");
}

}  // namespace
