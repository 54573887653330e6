// What the server takes from a request: names, scores, tokens, limits and the master data's caps.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "MasterCatalog.h"
#include "RequestParser.h"
#include "Store.h"

using server::RequestParser;

namespace {

// Checks, with no server or store running, how request text becomes values, how ranks are given
// and how the ranking catalog is loaded. Parser cases pass literal bodies and headers to static
// functions and expect an empty result for a refusal, while the catalog cases read bundled
// resources and expect an exception. Nothing is shared between the tests, so they can run in any
// order.
struct NameCase {
    const char* body;
    bool accepted;
};

TEST(RequestParser, NamesAreOneToSixteenCharactersOfCleanUtf8) {
    const NameCase cases[] = {
        {R"({"name": "a"})", true},
        {R"({"name": "プレイヤー1234"})", true},
        {R"({"name": "abcdefghijklmnop"})", true},             // 16
        {R"({"name": "abcdefghijklmnopq"})", false},           // 17
        {R"({"name": "あいうえおかきくけこさしすせそた"})", true},  // 16 of three bytes each
        {R"({"name": "あいうえおかきくけこさしすせそたち"})", false},
        {R"({"name": ""})", false},
        {R"({"name": "tab\there"})", false},
        {R"({"name": "nul\u0000"})", false},
        {R"({"name": "\u0085"})", false},
        {"{\"name\": \"\xc3\x28\"}", false},                    // broken sequence
        {"{\"name\": \"\xc0\xaf\"}", false},                    // overlong '/'
        {"{\"name\": \"\xed\xa0\x80\"}", false},                // surrogate
        {R"({"name": 12})", false},
        {R"(["name"])", false},
        {"not json", false},
        {R"({"nome": "a"})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RequestParser::playerName(c.body).has_value(), c.accepted) << c.body;
}

// Parsing does not judge the range: -3 comes through here, and the HTTP route answers 422 for a
// negative score but 400 for a body that gives no integer.
TEST(RequestParser, ScoresAreIntegersOnly) {
    EXPECT_EQ(RequestParser::score(R"({"score": 42})"), 42);
    EXPECT_EQ(RequestParser::score(R"({"score": -3})"), -3);
    EXPECT_EQ(RequestParser::score(R"({"score": 0, "other": [1]})"), 0);
    // 1e400 overflows a double, while 1e300 is finite and whole but far beyond 64 bits, so a test
    // for a missing fraction alone would not do.
    for (const char* body : {R"({"score": 1.5})", R"({"score": "5"})", R"({"score": 1e400})", R"({"score": 1e300})",
                             R"({})", "[]", "", "{\"score\": 3", R"({"score": null})"})
        EXPECT_FALSE(RequestParser::score(body).has_value()) << body;
}

TEST(RequestParser, BearerTokensAndLimits) {
    const std::string token(64, 'a');
    EXPECT_EQ(RequestParser::bearerToken("Bearer " + token), token);
    EXPECT_FALSE(RequestParser::bearerToken("bearer " + token));
    EXPECT_FALSE(RequestParser::bearerToken("Bearer " + token.substr(1)));
    EXPECT_FALSE(RequestParser::bearerToken("Bearer " + std::string(63, 'a') + "G"));
    EXPECT_FALSE(RequestParser::bearerToken(""));
    // The flag tells an absent parameter from an empty one: "" gives the default 10 when absent
    // and is refused when present.
    EXPECT_EQ(RequestParser::limit("", false, 10), 10);
    EXPECT_EQ(RequestParser::limit("100", true, 10), 100);
    for (const char* bad : {"0", "101", "-1", "", "1x", "9999"}) EXPECT_FALSE(RequestParser::limit(bad, true, 10)) << bad;
    EXPECT_TRUE(RequestParser::isRankingId("pelto_event_01"));
    EXPECT_FALSE(RequestParser::isRankingId("../x"));
}

TEST(Ranks, EqualScoresShareARankAndTheNextCountsEveryoneAbove) {
    std::vector<server::RankEntry> entries{{0, "a", "", 9}, {0, "b", "", 7}, {0, "c", "", 7}, {0, "d", "", 5}};
    server::assignRanks(entries, 1, 0);
    EXPECT_EQ((std::vector<int64_t>{entries[0].rank, entries[1].rank, entries[2].rank, entries[3].rank}),
              (std::vector<int64_t>{1, 2, 2, 4}));
    // A window that starts inside a tie: the first shares the rank of those above the window.
    std::vector<server::RankEntry> window{{0, "c", "", 7}, {0, "d", "", 5}};
    // The arguments are the first entry's rank and the number of entries above the window. The 7
    // takes rank 2, and the 5 has two entries above the window and one inside it, so 2 + 1 + 1 =
    // 4.
    server::assignRanks(window, 2, 2);
    EXPECT_EQ(window[0].rank, 2);
    EXPECT_EQ(window[1].rank, 4);
}

std::string bundledMaster() {
    std::ifstream in(PELTO_SOURCE "/res/assets/prd/resource/game-master.json.encrypted", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(MasterCatalog, TheCapIsTheEventStagesGirlsTimesTheLoopAllowance) {
    auto catalog = server::MasterCatalog::load(PELTO_SOURCE "/res/assets", "prd", 0x5A, 10);
    ASSERT_EQ(catalog.rankings().size(), 1u);
    const auto* ranking = catalog.find("pelto_event_01");
    ASSERT_NE(ranking, nullptr);
    // Stages 1…8 of the bundled event place 3+4+3+2+2+3+3+3 girls.
    EXPECT_EQ(ranking->maxScore, 23 * 10);
    EXPECT_EQ(ranking->start, server::MasterCatalog::convertDate("2024-01-01 00:00:00"));
    EXPECT_GT(ranking->end, ranking->start);
}

TEST(MasterCatalog, AWrongKeyOrABrokenDocumentIsRefusedWithAReason) {
    EXPECT_THROW(server::MasterCatalog::load(PELTO_SOURCE "/res/assets", "prd", 0x11, 10), std::runtime_error);
    EXPECT_THROW(server::MasterCatalog::load(PELTO_SOURCE "/res/assets", "nope", 0x5A, 10), std::runtime_error);
    EXPECT_THROW(server::MasterCatalog::fromDocument(R"({"gameMaster": {}})", 1), std::runtime_error);
    // A missing file reads as an empty string, so this shows that the bundled master is there for
    // the wrong-key case above.
    EXPECT_FALSE(bundledMaster().empty());
}

}  // namespace
