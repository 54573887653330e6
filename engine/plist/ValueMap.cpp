/*
 * Keeps dictionary entries in a vector in insertion order, beside a map from key to position.
 * Lookups go through the map into the vector, while iteration and equality use the vector alone.
 * set and erase change both together, so a key's stored position stays that of its entry.
 */
#include "plist/ValueMap.h"

#include "plist/Value.h"

namespace engine {

ValueMap::ValueMap() = default;
ValueMap::ValueMap(const ValueMap&) = default;
ValueMap::ValueMap(ValueMap&&) noexcept = default;
ValueMap& ValueMap::operator=(const ValueMap&) = default;
ValueMap& ValueMap::operator=(ValueMap&&) noexcept = default;
ValueMap::~ValueMap() = default;

bool ValueMap::empty() const { return m_entries.empty(); }
size_t ValueMap::size() const { return m_entries.size(); }
bool ValueMap::contains(std::string_view key) const { return m_index.find(key) != m_index.end(); }

// The pointer aims into the vector, so a later set of a new key or an erase can invalidate it.
const Value* ValueMap::find(std::string_view key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

const Value& ValueMap::at(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value::null();
}

void ValueMap::set(const std::string& key, Value value) {
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        m_entries[it->second].second = std::move(value);
        return;
    }
    // The position is taken before the append, when the size equals the new entry's index.
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(key, std::move(value));
}

bool ValueMap::erase(std::string_view key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    size_t pos = it->second;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(pos));
    m_index.erase(it);
    // Entries behind the gap moved down by one: erasing b from a, b, c leaves c at 1 instead of 2.
    for (auto& [name, index] : m_index) {
        if (index > pos) --index;
    }
    return true;
}

ValueMap::const_iterator ValueMap::begin() const { return m_entries.begin(); }
ValueMap::const_iterator ValueMap::end() const { return m_entries.end(); }

bool ValueMap::operator==(const ValueMap& other) const { return m_entries == other.m_entries; }

}  // namespace engine
