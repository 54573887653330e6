// Bands of rows: every row drawn exactly once, whole tiles kept, small areas left to the caller's
// thread, the workers reused from one blend to the next and callers on two threads kept apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/render/RowBands.h"

using engine::RowBands;

namespace {
// Checks how RowBands::run splits rows into bands and shares them among threads. drawAll calls it
// with a callback that draws nothing but records each band, the thread it ran on and how often
// each row was visited; the tests then judge that record.
struct Drawn {
    std::vector<std::pair<int, int>> bands;
    std::set<std::thread::id> threads;
    std::vector<int> timesPerRow;
};

Drawn drawAll(int top, int height, int width, int multiple) {
    Drawn drawn;
    std::mutex mutex;
    drawn.timesPerRow.assign(static_cast<size_t>(height), 0);
    RowBands::run(
        top, height, width,
        [&](int from, int rows) {
            // Bands may run at the same time on several threads, and all of them write to the same
            // record.
            std::lock_guard<std::mutex> lock(mutex);
            drawn.bands.emplace_back(from, rows);
            drawn.threads.insert(std::this_thread::get_id());
            // Counts are indexed from top, so with top -40 row -40 is entry 0. at() throws on a
            // row outside the area instead of writing past the vector.
            for (int y = from; y < from + rows; ++y) ++drawn.timesPerRow.at(static_cast<size_t>(y - top));
        },
        multiple);
    return drawn;
}
}  // namespace

TEST(RowBands, EveryRowIsDrawnOnceWhateverTheSize) {
    struct Case {
        int top, height, width, multiple;
    };
    const Case cases[] = {
        {0, 1, 1, 1},        {5, 3, 10, 1},       {0, 1704, 960, 1}, {13, 1040, 1040, 32},
        {-40, 977, 855, 32}, {0, 100, 100000, 7}, {2, 4096, 64, 1},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.top << "+" << c.height << " x " << c.width << " round " << round);
            Drawn drawn = drawAll(c.top, c.height, c.width, c.multiple);
            for (size_t i = 0; i < drawn.timesPerRow.size(); ++i) ASSERT_EQ(drawn.timesPerRow[i], 1) << "row " << i;
            // All bands but the last hold whole tiles.
            auto sorted = drawn.bands;
            // Bands are recorded in the order they got the lock; sorting by first row puts the
            // last band at the end. It may be cut short: 1040 rows are 32 tiles of 32 and 16 rows
            // over.
            std::sort(sorted.begin(), sorted.end());
            for (size_t i = 0; i + 1 < sorted.size(); ++i) EXPECT_EQ(sorted[i].second % c.multiple, 0);
            EXPECT_LE(static_cast<int>(drawn.bands.size()), RowBands::bandCount());
        }
    }
}

TEST(RowBands, SmallAreasStayOnTheCallersThreadAndLargeOnesSpreadWhereThereAreCores) {
    Drawn small = drawAll(0, 40, 40, 1);
    ASSERT_EQ(small.bands.size(), 1u);
    EXPECT_EQ(*small.threads.begin(), std::this_thread::get_id());
    Drawn large = drawAll(0, 1704, 960, 1);
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: everything is drawn here";
    EXPECT_GT(large.bands.size(), 1u);
    // As many threads as bands means that no thread took two of them.
    EXPECT_EQ(static_cast<int>(large.threads.size()), static_cast<int>(large.bands.size()));
}

TEST(RowBands, CallersOnTwoThreadsEachGetAllTheirRows) {
    // Atomic because both callers add to it.
    std::atomic<int> wrong{0};
    auto caller = [&] {
        for (int i = 0; i < 50; ++i) {
            Drawn drawn = drawAll(i, 600 + i, 900, 1);
            for (int times : drawn.timesPerRow)
                if (times != 1) ++wrong;
        }
    };
    std::thread other(caller);
    // The same loop runs here while the other thread is at it, so the two callers' runs can
    // overlap; join() comes before the total is read.
    caller();
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}
