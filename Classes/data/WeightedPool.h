// A weighted lottery held as cumulative weights: an id's chance is its weight over the total, and
// the memory grows with the number of entries, never with the size of the weights.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

class WeightedPool {
public:
    /// Appends `weight` tickets for `id`, after those already held; 0 or less adds nothing.
    void add(int id, int64_t weight);
    void clear();
    bool empty() const { return total() == 0; }
    /// The number of tickets: the sum of the positive weights.
    uint64_t total() const { return m_ends.empty() ? 0 : m_ends.back().first; }
    /// The id holding ticket `ticket` (tickets count from 0 in the order ids were added); 0 when
    /// the ticket is not below total().
    int at(uint64_t ticket) const;
    /// One uniform ticket of `generator` → its id; 0 for an empty pool.
    template <typename Generator>
    int draw(Generator& generator) const {
        if (empty()) return 0;
        return at(std::uniform_int_distribution<uint64_t>(0, total() - 1)(generator));
    }

private:
    // (end of the entry's tickets, id), ends strictly rising.
    std::vector<std::pair<uint64_t, int>> m_ends;
};
