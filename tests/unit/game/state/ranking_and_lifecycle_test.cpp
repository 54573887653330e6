// Event rankings through the recording host, and the application's lifecycle steps.
#include "StateFixture.h"

#include <thread>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "native/LobiNativeBridge.h"
#include "state/RankingManager.h"
#include "RecordingHost.h"

namespace statetest {
namespace {

// Drives RankingManager and AppDelegate against a recording host, then checks which host calls
// came out and what the host's replies did inside the game. The ranking tests write rows straight
// into the editable master data, act through the manager and compare the sends in call order.
// After firing a reply they advance the harness by a frame before looking at the result. The
// lifecycle tests call the application's entry points directly, and read the log, the tables or
// the events heard.
class Rankings : public StateTest {
protected:
    // The bridge is reset through a static call, so its state is not tied to one fixture object;
    // every ranking test starts from a reset one.
    void SetUp() override {
        StateTest::SetUp();
        NativeExt::LobiNativeBridge::reset();
    }
    // Indexing makes the row on first use with default fields, so the id is written as well to
    // keep key and id equal.
    void addRanking(int id, const std::string& lobiId) {
        game()->editMaster().rankings[id].id = id;
        game()->editMaster().rankings[id].lobiId = lobiId;
    }
    /// The (ranking id, score) pairs the host was asked to send, in order.
    std::vector<std::pair<std::string, int64_t>> sends(const host::RecordingHost& host) {
        std::vector<std::pair<std::string, int64_t>> out;
        // at() and std::get both throw on a mismatch, so a score passed as anything but a 64-bit
        // integer fails the test instead of being converted.
        for (const auto& call : host.callsTo(host::methods::kSendRanking))
            out.emplace_back(std::get<std::string>(call.args.at(0)), std::get<int64_t>(call.args.at(1)));
        return out;
    }
    // As a member it exists before SetUp runs and stays until after TearDown, so calls made during
    // either still reach it.
    host::RecordingHost m_host;
};

TEST_F(Rankings, WithoutRankingsNothingIsSentAndDoneRunsAtOnce) {
    EXPECT_EQ(RankingManager::getInstance()->getActiveRankingId(), -1);
    bool done = false;
    // No frame is advanced before the check: with nothing to send, done has to run before
    // sendRanking returns, or a caller waiting on it would hang.
    RankingManager::getInstance()->sendRanking([&] { done = true; });
    EXPECT_TRUE(done);
    RankingManager::getInstance()->addRankingScore(3);
    EXPECT_TRUE(game()->userRankings.empty());
    EXPECT_EQ(m_host.count(host::methods::kSendRanking), 0u);
}

TEST_F(Rankings, PointsGoToEveryRankingAndEachSendCarriesTheScoresSoFar) {
    addRanking(1, "lobi_a");
    addRanking(2, "lobi_b");
    game()->addUserRanking(2);
    // Ranking 2 starts from 10 while ranking 1 has no player record at all, so the points must
    // both create a record and add to an existing one.
    game()->setRankingScore(2, 10);
    RankingManager::getInstance()->addRankingScore(3);
    EXPECT_EQ(game()->getRankingScore(1), 3);
    EXPECT_EQ(game()->getRankingScore(2), 13);
    using Send = std::pair<std::string, int64_t>;
    // One call gives two rounds of sends. Ranking 1 goes from nothing to 3 and both are sent, with
    // ranking 2 still at 10; then ranking 2 becomes 10 + 3 = 13 and both are sent again.
    EXPECT_EQ(sends(m_host), (std::vector<Send>{{"lobi_a", 3}, {"lobi_b", 10}, {"lobi_a", 3}, {"lobi_b", 13}}));
}

TEST_F(Rankings, FirstSendMakesAZeroRecordAndDoneWaitsForTheHost) {
    addRanking(1, "lobi_a");
    int done = 0;
    RankingManager::getInstance()->sendRanking([&] { ++done; });
    ASSERT_EQ(sends(m_host).size(), 1u);
    EXPECT_EQ(sends(m_host)[0].second, 0);
    // A send is now waiting on the host, so done must not have run yet, unlike the case with no
    // rankings.
    EXPECT_EQ(done, 0);
    m_host.fireSendRanking("ok");
    m_harness.advanceFrames(1);
    m_host.fireSendRanking("ok");  // a late second confirmation finds nothing pending
    m_harness.advanceFrames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(Rankings, NegativeScoresAreNotSent) {
    addRanking(1, "lobi_a");
    game()->addUserRanking(1);
    // Zero is still a score to send, as the first-send test shows, but -5 is held back. That
    // leaves no reply to wait for, so done runs at once.
    game()->setRankingScore(1, -5);
    bool done = false;
    RankingManager::getInstance()->sendRanking([&] { done = true; });
    EXPECT_EQ(m_host.count(host::methods::kSendRanking), 0u);
    EXPECT_TRUE(done);
}

TEST_F(Rankings, RankListEntriesOfTheRankingAreReportedInOrder) {
    addRanking(1, "lobi_a");
    std::vector<std::tuple<int, std::string, int>> got;
    // The caller gives the ranking's number, but entries are matched by the lobiId of that row.
    // The request comes before the list is fired, so that a callback is there to receive it.
    RankingManager::getInstance()->getRank(1, [&](int rank, const std::string& name, int score) {
        got.emplace_back(rank, name, score);
    });
    // Only the first and last of the six entries survive. The second belongs to another ranking,
    // the third has an empty order, the fourth has a number as its id and the fifth a number as
    // its rank. In the last, the empty rank reads as 0 and "5pt" as 5.
    m_host.fireRankingList(R"({"rankings": [
        {"ranking": {"id": "lobi_a"}, "order": {"rank": "12", "name": "ぺる", "score": "340"}},
        {"ranking": {"id": "lobi_b"}, "order": {"rank": "1", "name": "x", "score": "9"}},
        {"ranking": {"id": "lobi_a"}, "order": {}},
        {"ranking": {"id": 7}, "order": {"rank": "1", "name": "y", "score": "1"}},
        {"ranking": {"id": "lobi_a"}, "order": {"rank": 3, "name": "z", "score": "1"}},
        {"ranking": {"id": "lobi_a"}, "order": {"rank": "", "name": "ぺる2", "score": "5pt"}}]})");
    m_harness.advanceFrames(1);
    using Entry = std::tuple<int, std::string, int>;
    EXPECT_EQ(got, (std::vector<Entry>{{12, "ぺる", 340}, {0, "ぺる2", 5}}));
}

// Ranks and scores come as text from the host: read as their leading decimal integer, and an
// entry whose number does not fit (or is negative) is skipped instead of guessed at.
TEST_F(Rankings, RankAndScoreTextsAreReadWithinRange) {
    // The two read values count only when reported is true. 2147483647 is the largest int and
    // passes, while one more drops the entry. One bad number is enough: rank 1 is lost along with
    // a score of -1. A leading space or plus sign is accepted.
    struct Case {
        const char* rank;
        const char* score;
        bool reported;
        int rankRead, scoreRead;
    } cases[] = {
        {"12", "340", true, 12, 340},
        {"", "5pt", true, 0, 5},
        {" 7", "+8", true, 7, 8},
        {"2147483647", "0", true, 2147483647, 0},
        {"2147483648", "1", false, 0, 0},
        {"1", "99999999999999999999999999", false, 0, 0},
        {"-3", "1", false, 0, 0},
        {"1", "-1", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rank) + " / " + c.score);
        // The raw strings break off inside an open JSON quote, so both values arrive as text: the
        // third case yields "rank": " 7" with its space kept.
        std::string list = std::string(R"({"rankings": [{"ranking": {"id": "lobi_a"}, "order": {"rank": ")") + c.rank +
                           R"(", "name": "ぺる", "score": ")" + c.score + R"("}}]})";
        std::vector<std::pair<int, int>> got;
        // The static parser calls back before it returns, so this table needs neither a host reply
        // nor a frame.
        RankingManager::parseRankingList(list, "lobi_a", [&](int rank, const std::string&, int score) {
            got.emplace_back(rank, score);
        });
        if (c.reported) EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{c.rankRead, c.scoreRead}}));
        else EXPECT_TRUE(got.empty());
    }
}

TEST_F(Rankings, AListThatIsNotJsonCallsNothing) {
    addRanking(1, "lobi_a");
    bool called = false;
    RankingManager::getInstance()->getRank(1, [&](int, const std::string&, int) { called = true; });
    m_host.fireRankingList("{rankings");
    // The frame gives a queued callback its chance to run; without it the check could pass merely
    // by looking too early.
    m_harness.advanceFrames(1);
    EXPECT_FALSE(called);
}

class Lifecycle : public StateTest {
protected:
    host::RecordingHost m_host;
};

TEST_F(Lifecycle, BackgroundSendsTheScreenAndTheStageEvent) {
    // The category follows the event flag and the action is the stage number as text, so event
    // stage 12 on the Failed screen gives EventStage and 12. The Title screen sends no event even
    // though a stage is set.
    struct Case {
        const char* screen;
        bool event;
        int stage;
        std::vector<std::string> expectedEvent;  // category, action; empty: none
    } cases[] = {
        {"Title", false, 1, {}},
        {"Failed", true, 12, {"EventStage", "12"}},
        {"Game", false, 5, {"NormalStage", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The recorder is shared by all cases, and the counts below are per case, so earlier calls
        // have to go first.
        m_host.clear();
        game()->setScreenName(c.screen);
        game()->setIsEventStage(c.event);
        game()->setStageNumber(c.stage);
        AppDelegate app;
        app.applicationDidEnterBackground();
        auto screens = m_host.callsTo(host::methods::kSendScreen);
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(std::get<std::string>(screens[0].args.at(0)), c.screen);
        auto events = m_host.callsTo(host::methods::kSendEvent);
        if (c.expectedEvent.empty()) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(std::get<std::string>(events[0].args.at(0)), c.expectedEvent[0]);
        EXPECT_EQ(std::get<std::string>(events[0].args.at(1)), c.expectedEvent[1]);
        EXPECT_EQ(std::get<std::string>(events[0].args.at(2)), "");
        EXPECT_EQ(events[0].args.size(), 3u);  // the host method takes no value
        // The player's state was saved on the way.
        EXPECT_EQ(table(sqliteDAO::kUserData)->getAllData().size(), 1u);
    }
    // The director is shared by the whole process, so it is left running for the tests that
    // follow.
    engine::Director::getInstance()->startAnimation();
}

TEST_F(Lifecycle, ForegroundRestoresTheAdvertLastShown) {
    // 0 brings back the banner, 1 and 2 the rectangle. Those two differ in the flag given when the
    // rectangle is created, which is true for 1 alone.
    struct Case {
        int visibleRect;
        bool rectangleFlag;
        host::HostMethodName shown, hidden;
    } cases[] = {{0, false, host::methods::kShowBannerView, host::methods::kHideRectangle},
                 {1, true, host::methods::kShowRectangle, host::methods::kHideBannerView},
                 {2, false, host::methods::kShowRectangle, host::methods::kHideBannerView}};
    for (const Case& c : cases) {
        m_host.clear();
        game()->setVisibleRect(c.visibleRect);
        AppDelegate app;
        app.applicationWillEnterForeground();
        auto create = m_host.callsTo(host::methods::kCreateRectangle);
        ASSERT_EQ(create.size(), 1u);
        EXPECT_EQ(std::get<bool>(create[0].args.at(0)), c.rectangleFlag);
        EXPECT_EQ(m_host.count(c.shown), 1u) << c.visibleRect;
        EXPECT_EQ(m_host.count(c.hidden), 1u) << c.visibleRect;
        EXPECT_EQ(m_host.count(host::methods::kOnCancelAll), 1u);
    }
}

TEST_F(Lifecycle, AdvertCodesBecomeEventsOnTheMainThread) {
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : {"adstirVideoOnLoad", "adstirVideoOnStart", "adstirVideoOnRewardCanceled"}) {
        // The name is captured by value because the loop variable is gone by the time an event
        // arrives; the two vectors are captured by reference to collect across all listeners.
        auto* listener = engine::EventListenerCustom::create(name, [&, name](engine::EventCustom*) {
            heard.push_back(name);
            threads.push_back(std::this_thread::get_id());
        });
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
    }
    // This must come before the first fireAd, since the codes reach the application through the
    // callback set here.
    AppDelegate::setAdCB();
    m_host.fireAd(200);
    m_host.fireAd(99);
    m_host.fireAd(107);
    m_harness.advanceFrames(1);
    EXPECT_TRUE(heard.empty());
    std::thread hostThread([&] {
        m_host.fireAd(100);
        m_host.fireAd(102);
    });
    // After the join both codes have surely been handed over, so an empty list means they are
    // queued, not that they have yet to be fired.
    hostThread.join();
    EXPECT_TRUE(heard.empty());  // from the host's thread: only once the main thread runs its queue
    m_harness.advanceFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"adstirVideoOnLoad", "adstirVideoOnStart"}));
    m_host.fireAd(106);  // on the main thread already: at once
    EXPECT_EQ(heard.back(), "adstirVideoOnRewardCanceled");
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    // Of 200, 99 and 107 none raised a listened event, yet only two lines are expected: one of the
    // three is accepted without being called unknown.
    EXPECT_EQ(m_log.count("unknown advert callback code"), 2u);
}

TEST_F(Lifecycle, LaunchCreatesEveryTableAndRegistersTheKinds) {
    // With the old file gone, the tables found below can only come from this launch step.
    std::filesystem::remove(datatest::dataFolder() + "pelto.db");
    AppDelegate::initSqlite();
    // The position in this list is the kTable value, so a kind added or moved in the enum needs
    // the same change here; a shorter list would be read past its end.
    const char* names[] = {"character", "stage", "stage_event", "area", "area_unlock", "gacha", "ranking",
                           "ranking_present", "ranking_loop_reward", "girl", "jammer", "jammer_serif", "serif",
                           "parameter", "word", "local_push", "banner_image", "banner", "tiled", "tiled_event",
                           "user_character", "user_girl", "user_stage", "user_stage_event", "user_data",
                           "user_ranking", "user_config", "version_master"};
    sqliteDAO master;
    // SQLite keeps its schema in sqlite_master, which is not one of the registered kinds, so this
    // accessor is pointed at it by hand.
    master.dbPath = datatest::dataFolder() + "pelto.db";
    master.tableName = "sqlite_master";
    std::set<std::string> stored;
    for (auto& row : master.getDataBySentence("type = 'table'", 0)) stored.insert(row["name"]);
    for (int kind = 0; kind < sqliteDAO::kTableCount; ++kind) {
        sqliteDAO* dao = sqliteDAO::getInstance(static_cast<sqliteDAO::kTable>(kind));
        EXPECT_EQ(dao->tableName, names[kind]);
        EXPECT_TRUE(stored.count(names[kind])) << names[kind];
    }
    // The loop proves that the known tables exist; the exact count also catches an extra one.
    EXPECT_EQ(stored.size(), 28u);
}

}  // namespace
}  // namespace statetest
