// A dictionary of values that keeps its keys in insertion order (plist <dict>, TMX objects).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Value;

class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;

    ValueMap();
    ValueMap(const ValueMap&);
    ValueMap(ValueMap&&) noexcept;
    ValueMap& operator=(const ValueMap&);
    ValueMap& operator=(ValueMap&&) noexcept;
    ~ValueMap();

    bool empty() const;
    size_t size() const;
    bool contains(std::string_view key) const;
    /// The value under key, or nullptr.
    const Value* find(std::string_view key) const;
    /// The value under key, or a null Value when absent.
    const Value& at(std::string_view key) const;
    const Value& operator[](std::string_view key) const { return at(key); }
    /// Replaces the value of an existing key in place (its position is kept) or appends a new key.
    void set(const std::string& key, Value value);
    bool erase(std::string_view key);

    const_iterator begin() const;
    const_iterator end() const;

    /// Same keys in the same order with equal values.
    bool operator==(const ValueMap& other) const;

private:
    std::vector<Entry> m_entries;
    std::map<std::string, size_t, std::less<>> m_index;
};

}  // namespace engine
