// The value tree of property lists and TMX objects: null, dict, array, string, integer, real, bool, date, data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plist/ValueMap.h"

namespace engine {

using ValueVector = std::vector<Value>;

/// A plain value type: copies are deep and independent. Getters never fail: a value of another
/// kind converts where it makes sense (numbers ⇄ numeric strings) and reads as 0 / "" / empty otherwise.
class Value {
public:
    enum class Type { Null, Map, Vector, String, Integer, Real, Bool, Date, Data };

    /// A plist <date>: the text as written and the same instant in seconds since the epoch (UTC).
    struct Date {
        std::string text;
        int64_t seconds = 0;
        bool operator==(const Date&) const = default;
    };
    using Data = std::vector<uint8_t>;

    Value() = default;
    explicit Value(ValueMap map) : m_data(std::move(map)) {}
    explicit Value(ValueVector vector) : m_data(std::move(vector)) {}
    explicit Value(std::string text) : m_data(std::move(text)) {}
    explicit Value(const char* text) : m_data(std::string(text ? text : "")) {}
    explicit Value(int64_t number) : m_data(number) {}
    explicit Value(int number) : m_data(int64_t(number)) {}
    explicit Value(double number) : m_data(number) {}
    explicit Value(bool flag) : m_data(flag) {}
    explicit Value(Date date) : m_data(std::move(date)) {}
    explicit Value(Data bytes) : m_data(std::move(bytes)) {}

    /// A shared null value, handed out by lookups that find nothing.
    static const Value& null();

    Type getType() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return getType() == Type::Null; }
    bool isMap() const { return getType() == Type::Map; }
    bool isVector() const { return getType() == Type::Vector; }
    bool isString() const { return getType() == Type::String; }
    /// Integer or real.
    bool isNumber() const { return getType() == Type::Integer || getType() == Type::Real; }

    /// Integer; a real is cut toward zero (saturating); a numeric string is read; a bool is 0/1.
    int64_t asInt64() const;
    /// asInt64() clamped to the int range.
    int asInt() const;
    double asDouble() const;
    float asFloat() const;
    /// Bool; a number is true when non-zero; strings "true"/"yes" and non-zero numbers are true.
    bool asBool() const;
    /// String; numbers and bools are written out; a date gives its text.
    std::string asString() const;
    const ValueMap& asMap() const;
    const ValueVector& asVector() const;
    const Data& asData() const;
    const Date& asDate() const;

    /// Entry of a dict (null when absent or not a dict).
    const Value& operator[](std::string_view key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    /// Element of an array (null when out of range or not an array).
    const Value& operator[](size_t index) const;
    /// Takes plain int literals (a bare 0 would otherwise also match the key overloads).
    const Value& operator[](int index) const { return index < 0 ? null() : (*this)[size_t(index)]; }
    /// Number of entries of a dict or an array, 0 for anything else.
    size_t size() const;

    bool operator==(const Value& other) const { return m_data == other.m_data; }

private:
    // The alternatives' order matches Type.
    std::variant<std::monostate, ValueMap, ValueVector, std::string, int64_t, double, bool, Date, Data> m_data;
};

/// Name of a type for log lines ("dict", "integer", …).
const char* typeName(Value::Type type);

}  // namespace engine
