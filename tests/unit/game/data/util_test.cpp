// Date texts in local time, zero-padded numbers and the printf-style formatter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "data/StringUtil.h"
#include "data/TimeUtil.h"

namespace {

using MLUtil::TimeUtil;

// Tokyo time without needing the zone database: nine hours east of UTC, no daylight saving.
class TimeUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz) m_savedTz = tz;
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    void TearDown() override {
        if (m_hadTz) setenv("TZ", m_savedTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_savedTz;
};

// 2024-03-05 00:00:00 in Tokyo.
constexpr time_t kMarch5Tokyo = 1709564400;

TEST_F(TimeUtilTest, ConvertDateReadsLocalTime) {
    EXPECT_EQ(TimeUtil::convertDate("2024-03-05 00:00:00"), kMarch5Tokyo);
    EXPECT_EQ(TimeUtil::convertDate("2024-03-05 01:02:03"), kMarch5Tokyo + 3723);
    EXPECT_EQ(TimeUtil::convertDate("2024/03/05 00:00:00"), 0);
    EXPECT_EQ(TimeUtil::convertDate(""), 0);
}

TEST_F(TimeUtilTest, TermBoundsAreInclusive) {
    const std::string start = "2024-03-05 00:00:00", end = "2024-03-06 12:00:00";
    time_t endTime = kMarch5Tokyo + 36 * 3600;
    EXPECT_FALSE(TimeUtil::isDuringTheTerm(start, end, kMarch5Tokyo - 1));
    EXPECT_TRUE(TimeUtil::isDuringTheTerm(start, end, kMarch5Tokyo));
    EXPECT_TRUE(TimeUtil::isDuringTheTerm(start, end, endTime));
    EXPECT_FALSE(TimeUtil::isDuringTheTerm(start, end, endTime + 1));
    // An unreadable start has begun long ago; an unreadable end has ended.
    EXPECT_TRUE(TimeUtil::isDuringTheTerm("soon", end, kMarch5Tokyo));
    EXPECT_FALSE(TimeUtil::isDuringTheTerm(start, "later", kMarch5Tokyo));
    EXPECT_TRUE(TimeUtil::isDuringTheTerm("2000-01-01 00:00:00", "2999-01-01 00:00:00"));
}

TEST_F(TimeUtilTest, MonthDayTextUsesLocalCalendar) {
    EXPECT_EQ(TimeUtil::convertDateToMonthDay(kMarch5Tokyo, "月", "日"), "3月05日");
    // 01:00 on the 5th in Tokyo is still the 4th in UTC.
    EXPECT_EQ(TimeUtil::convertDateToMonthDay(kMarch5Tokyo + 3600, "/", ""), "3/05");
    EXPECT_EQ(TimeUtil::convertDateToMonthDay(kMarch5Tokyo - 1, "/", ""), "3/04");
    EXPECT_EQ(TimeUtil::convertDateToMonthDay(TimeUtil::convertDate("2024-12-31 23:59:59"), "月", "日"), "12月31日");
}

struct PadCase {
    int value;
    int width;
    const char* text;
};

class ZeroPad : public ::testing::TestWithParam<PadCase> {};

TEST_P(ZeroPad, FillsOnTheLeftAndNeverCuts) {
    EXPECT_EQ(MLUtil::StringUtil::zeroPadNumber(GetParam().value, GetParam().width), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, ZeroPad,
                         ::testing::Values(PadCase{5, 2, "05"}, PadCase{123, 2, "123"}, PadCase{0, 3, "000"},
                                           PadCase{42, 0, "42"}, PadCase{7, 1, "7"}));

TEST(FormatText, WritesWhatPrintfWouldWithoutCuttingLongResults) {
    using MLUtil::StringUtil;
    EXPECT_EQ(StringUtil::formatText("res/girl_%02d.csb", 7), "res/girl_07.csb");
    EXPECT_EQ(StringUtil::formatText("ハートを%02d個消費して", 5), "ハートを05個消費して");
    EXPECT_EQ(StringUtil::formatText("%d, %ld, %lld, %g", -3, 1700000000L, 1LL << 40, 0.5),
              "-3, 1700000000, 1099511627776, 0.5");
    EXPECT_EQ(StringUtil::formatText("%s", ""), "");
    // Longer than any buffer the callers used to print into: nothing is lost at the end.
    std::string folder(1000, 'a');
    std::string path = StringUtil::formatText("%s%s.mp3", folder.c_str(), "se_hit");
    EXPECT_EQ(path.size(), 1000u + 10u);
    EXPECT_EQ(path.substr(1000), "se_hit.mp3");
}

}  // namespace
