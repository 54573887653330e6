// Text from outside (host answers, stored ranking files) that picojson cannot hold: a number such
// as 1e999 makes picojson throw, and nothing may end the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/JsonText.h"
#include "state/RankingManager.h"
#include "DataTestSupport.h"
#include "LocalRankingStore.h"

namespace datatest {
namespace {

// Feeds damaged JSON text to three readers: the parseJson wrapper, the ranking list parser and the
// local ranking store. None may throw, and each has its own way to carry on: an error text, no
// reports, or an empty list that accepts new scores. 1e999 is the recurring example because it is
// beyond the range of a double, while 1e308 still fits.
TEST(JsonText, OutOfRangeNumbersAreRefusedNotThrown) {
    struct Case {
        const char* text;
        bool usable;
    } cases[] = {
        {"{\"a\": 1e308}", true}, {"{\"a\": 1e999}", false},
        {"[-1e999]", false},      {"{\"a\": [1, {\"b\": 2e400}]}", false},
        {"{\"a\": ", false},      {"\"text\"", true},
    };
    for (const Case& c : cases) {
        picojson::value value;
        std::string error;
        EXPECT_NO_THROW(error = engine::parseJson(c.text, value)) << c.text;
        EXPECT_EQ(error.empty(), c.usable) << c.text << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.text;
    }
}

// The host's ranking list: hostile texts report nothing and end nothing; a good entry next to a
// bad one is still read.
TEST(RankingList, HostileTextsReportNothingAndEndNothing) {
    const std::string good = R"({"ranking":{"id":"ev1"},"order":{"rank":"3","name":"me","score":"120"}})";
    // Two levels of damage. A number out of range spoils the whole text, so even the good entry
    // beside it goes unreported; entries of the wrong shape are skipped one by one, and the good
    // entry still counts.
    struct Case {
        std::string text;
        int reports;
    } cases[] = {
        {R"({"rankings":[)" + good + "]}", 1},
        {R"({"rankings":[{"ranking":{"id":"ev1"},"order":{"rank":"3","name":"me","score":1e999}}]})", 0},
        {R"({"rankings":[)" + good + R"(,{"x":-1e999}]})", 0},
        {R"({"rankings":[)" + good + R"(,{"ranking":7,"order":[]},{"order":{}}]})", 1},
        {"{\"rankings\":[", 0},
        {"", 0},
    };
    engine::Log::setQuiet(true);
    for (const Case& c : cases) {
        int reports = 0;
        // The rank and score are texts in the JSON, "3" and "120", and must arrive as integers.
        EXPECT_NO_THROW(RankingManager::parseRankingList(c.text, "ev1", [&](int rank, const std::string&, int score) {
            ++reports;
            EXPECT_EQ(rank, 3);
            EXPECT_EQ(score, 120);
        })) << c.text;
        EXPECT_EQ(reports, c.reports) << c.text;
    }
    engine::Log::setQuiet(false);
}

// Writes a damaged file first, then opens a store on it. The list must come back empty, and a
// score submitted afterwards must be stored and readable through the same parser the game uses.
TEST(RankingList, DamagedLocalRankingFileStartsAfresh) {
    std::string path = dataFolder() + "ranking-local.json";
    std::ofstream(path) << R"({"rankings":[{"ranking":{"id":"ev1"},"order":{"rank":"1","score":1e999}}]})";
    engine::Log::setQuiet(true);
    host::LocalRankingStore store(path);
    std::string list;
    EXPECT_NO_THROW(list = store.listDocument());
    EXPECT_EQ(list, R"({"rankings":[]})");
    EXPECT_TRUE(store.submit("ev1", 40));
    engine::Log::setQuiet(false);
    // -1 stays if the callback is not called, which keeps a missing entry apart from a real score.
    int score = -1;
    RankingManager::parseRankingList(store.listDocument(), "ev1", [&](int, const std::string&, int s) { score = s; });
    EXPECT_EQ(score, 40);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace datatest
