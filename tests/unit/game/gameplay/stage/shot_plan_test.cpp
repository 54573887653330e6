// Shots as text: what the designer tools accept and how they say what is wrong.
#include <gtest/gtest.h>

#include "designer/ShotPlan.h"

namespace {

// Runs a table of shot lists through the parser, then sends parsed shots through the formatter and
// back. A refused list must leave no shots behind: "90:380,,45:200" expects 0 although its first
// piece is good. The error must quote the bad piece, and an empty piece is quoted as a bare pair
// of quotes.
TEST(ShotPlanText, ParsesListsAndNamesTheBadPiece) {
    struct Case {
        const char* text;
        bool ok;
        size_t count;
        const char* named;  // a piece the error must quote
    } cases[] = {
        {"90:380", true, 1, ""},
        {" 45:300 , 135.5:200 ,0:151", true, 3, ""},
        {"-30:380", true, 1, ""},
        {"", false, 0, ""},
        {"90", false, 0, "90"},
        {"90:", false, 0, "90:"},
        {"90:0", false, 0, "90:0"},
        {"90:-5", false, 0, "90:-5"},
        {"90:380,,45:200", false, 0, "\"\""},
        {"north:far", false, 0, "north:far"},
        {"90:380x", false, 0, "90:380x"},
    };
    for (const Case& c : cases) {
        std::vector<Shot> shots;
        std::string error;
        EXPECT_EQ(ShotPlan::parse(c.text, shots, error), c.ok) << c.text;
        EXPECT_EQ(shots.size(), c.count) << c.text;
        if (!c.ok) {
            // For the empty text the named piece is empty too, and find matches that in whatever
            // the error says.
            EXPECT_NE(error.find(c.named), std::string::npos) << c.text << " → " << error;
        }
    }
}

TEST(ShotPlanText, FormatReadsBackTheSameShots) {
    std::vector<Shot> shots{{36, 380}, {66.5f, 212}, {-3, 151}};
    std::vector<Shot> back;
    std::string error;
    ASSERT_TRUE(ShotPlan::parse(ShotPlan::format(shots), back, error)) << error;
    // Stops here on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(back.size(), shots.size());
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_FLOAT_EQ(back[i].angle, shots[i].angle);
        EXPECT_FLOAT_EQ(back[i].pull, shots[i].pull);
    }
    EXPECT_EQ(ShotPlan::solutionPathFor("assets/stages/normal/7.tmx"), "assets/stages/normal/7.solution");
    // A path without an extension gets .solution appended; the one above has its .tmx replaced.
    EXPECT_EQ(ShotPlan::solutionPathFor("/tmp/try"), "/tmp/try.solution");
}

}  // namespace
