/*
 * Lets callers read a value as whatever type they need. Conversions between scalars are lenient,
 * and a type that does not fit gives zero, false, an empty string or a shared empty object. The
 * narrower int and float readings build on the 64-bit and double ones, and text goes through the
 * strict NumberText parsers. References returned for containers point into the Value itself, so
 * they last no longer than its current content.
 */
#include "plist/Value.h"

#include <charconv>
#include <limits>

#include "plist/NumberText.h"

namespace engine {

// The static object lives until the program ends, so the reference can be handed out for lookups
// that find nothing.
const Value& Value::null() {
    static const Value kNull;
    return kNull;
}

namespace {
// Numeric strings read as integers when whole, else as reals; anything else reads as 0.
int64_t stringToInt64(const std::string& text) {
    // Tried first because a double is exact only up to 2^53: "9007199254740993" would lose its
    // last digit. "2.9" fails here and is then truncated to 2.
    if (auto i = NumberText::parseInteger(text)) return *i;
    if (auto d = NumberText::parseReal(text)) return NumberText::truncateToInt64(*d);
    return 0;
}

double stringToDouble(const std::string& text) {
    if (auto d = NumberText::parseReal(text)) return *d;
    return 0;
}

std::string realToString(double d) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double:
    // 0.1 gives "0.1" and 3.0 gives "3". The buffer has room for any such result.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}
}  // namespace

int64_t Value::asInt64() const {
    switch (getType()) {
        case Type::Integer: return std::get<int64_t>(m_data);
        case Type::Real: return NumberText::truncateToInt64(std::get<double>(m_data));
        case Type::Bool: return std::get<bool>(m_data) ? 1 : 0;
        case Type::String: return stringToInt64(std::get<std::string>(m_data));
        default: return 0;
    }
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647 with a 32-bit int.
int Value::asInt() const {
    int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (getType()) {
        // Integers beyond 2^53 may be rounded here; asInt64 returns them exactly.
        case Type::Integer: return static_cast<double>(std::get<int64_t>(m_data));
        case Type::Real: return std::get<double>(m_data);
        case Type::Bool: return std::get<bool>(m_data) ? 1 : 0;
        case Type::String: return stringToDouble(std::get<std::string>(m_data));
        default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

bool Value::asBool() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(m_data);
        case Type::Integer: return std::get<int64_t>(m_data) != 0;
        case Type::Real: return std::get<double>(m_data) != 0;
        case Type::String: {
            const auto& s = std::get<std::string>(m_data);
            // Only these four spellings count as words. Other text is true when it is a non-zero
            // number, so "1" and "0.5" are true, while "0" and "no" are false.
            return s == "true" || s == "yes" || s == "YES" || s == "TRUE" || stringToDouble(s) != 0;
        }
        default: return false;
    }
}

// Dates give their stored text back. Null, dicts, arrays and data give an empty string.
std::string Value::asString() const {
    switch (getType()) {
        case Type::String: return std::get<std::string>(m_data);
        case Type::Integer: return std::to_string(std::get<int64_t>(m_data));
        case Type::Real: return realToString(std::get<double>(m_data));
        case Type::Bool: return std::get<bool>(m_data) ? "true" : "false";
        case Type::Date: return std::get<Date>(m_data).text;
        default: return "";
    }
}

const ValueMap& Value::asMap() const {
    // Shared by all calls, so a mismatch can still return a reference without creating a
    // temporary.
    static const ValueMap kEmpty;
    const auto* map = std::get_if<ValueMap>(&m_data);
    return map ? *map : kEmpty;
}

const ValueVector& Value::asVector() const {
    static const ValueVector kEmpty;
    const auto* vector = std::get_if<ValueVector>(&m_data);
    return vector ? *vector : kEmpty;
}

const Value::Data& Value::asData() const {
    static const Data kEmpty;
    const auto* data = std::get_if<Data>(&m_data);
    return data ? *data : kEmpty;
}

const Value::Date& Value::asDate() const {
    static const Date kEmpty;
    const auto* date = std::get_if<Date>(&m_data);
    return date ? *date : kEmpty;
}

// On anything but a dict the lookup runs on the shared empty map.
const Value& Value::operator[](std::string_view key) const { return asMap().at(key); }

const Value& Value::operator[](size_t index) const {
    const auto& vector = asVector();
    // An index past the end, or any index on a value that is not an array, gives the shared null.
    return index < vector.size() ? vector[index] : null();
}

// Counts entries of dicts and arrays; strings, data and scalars fall through to the empty vector
// and give 0.
size_t Value::size() const {
    if (isMap()) return asMap().size();
    return asVector().size();
}

// Containers are named by their plist tags, so log lines use the words found in the file.
const char* typeName(Value::Type type) {
    switch (type) {
        case Value::Type::Null: return "null";
        case Value::Type::Map: return "dict";
        case Value::Type::Vector: return "array";
        case Value::Type::String: return "string";
        case Value::Type::Integer: return "integer";
        case Value::Type::Real: return "real";
        case Value::Type::Bool: return "bool";
        case Value::Type::Date: return "date";
        case Value::Type::Data: return "data";
    }
    // Reached only by a number outside the enum. Leaving out a default case lets compilers warn
    // when a new type is not handled.
    return "?";
}

}  // namespace engine
