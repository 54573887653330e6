// The weighted draws (gacha pool, title banner) by cumulative weights: each id's share of the
// total, whatever the size of the weights.
#include "StateFixture.h"

#include <climits>
#include <random>

namespace statetest {
namespace {

TEST(WeightedPoolTest, TicketsFollowTheOrderOfTheWeightsAndSkipEmptyOnes) {
    WeightedPool pool;
    EXPECT_EQ(pool.at(0), 0);
    std::mt19937 generator(5489);
    EXPECT_EQ(pool.draw(generator), 0);
    pool.add(4, 2);
    pool.add(9, 0);
    pool.add(6, -5);
    pool.add(5, 1);
    ASSERT_EQ(pool.total(), 3u);
    std::pair<uint64_t, int> cases[] = {{0, 4}, {1, 4}, {2, 5}, {3, 0}};
    for (auto [ticket, id] : cases) EXPECT_EQ(pool.at(ticket), id) << ticket;
}

class WeightedDraw : public StateTest {};

TEST_F(WeightedDraw, BannerDrawReachesBannersBeyondTheFirstTwoBillionTickets) {
    // Two banners of the largest weight: a draw limited to lrand48's 31 bits would never pass
    // the first one.
    game()->editMaster().banners = {{1, Banner{1, "a", INT_MAX}}, {2, Banner{2, "b", INT_MAX}}, {3, Banner{3, "c", 0}}};
    std::map<int, int> seen;
    srand48(11);
    for (int i = 0; i < 2000; ++i) ++seen[game()->getBannerId()];
    EXPECT_NEAR(seen[1], 1000, 120);
    EXPECT_NEAR(seen[2], 1000, 120);
    EXPECT_EQ(seen.count(3), 0u);
    game()->editMaster().banners = {{1, Banner{1, "a", 0}}};
    EXPECT_EQ(game()->getBannerId(), 1);  // nothing to draw: the first banner
}

}  // namespace
}  // namespace statetest
