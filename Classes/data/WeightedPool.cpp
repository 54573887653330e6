#include "data/WeightedPool.h"

#include <algorithm>

void WeightedPool::add(int id, int64_t weight) {
    if (weight <= 0) return;
    m_ends.emplace_back(total() + static_cast<uint64_t>(weight), id);
}

void WeightedPool::clear() {
    m_ends.clear();
}

int WeightedPool::at(uint64_t ticket) const {
    // The first entry whose end lies beyond the ticket holds it.
    auto it = std::upper_bound(m_ends.begin(), m_ends.end(), ticket,
                               [](uint64_t t, const std::pair<uint64_t, int>& entry) { return t < entry.first; });
    return it == m_ends.end() ? 0 : it->second;
}
