// Value getters across kinds, and the insertion-ordered dict underneath.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/plist/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Runs literals through the getters of Value, then exercises the container behind its
// dictionaries. The expectations fix one fallback contract: a getter asked for something the kind
// cannot give answers zero, false, an empty result or a null Value instead of failing. Each test
// builds its own values, so they can run in any order.
TEST(Value, NumericGettersAcceptIntegersRealsAndNumericStrings) {
    struct Case {
        Value value;
        int64_t asInt;
        double asDouble;
        bool asBool;
    };
    // A string must be a number as a whole: spaces around it are fine, but "12abc" gives 0, not
    // 12. "true" counts only for asBool. The last row is 2^53 + 1, which a double cannot hold, so
    // asInt64 must not go through one.
    const Case cases[] = {
        {Value(7), 7, 7.0, true},
        {Value(7.9), 7, 7.9, true},
        {Value(-7.9), -7, -7.9, true},
        {Value(0.0), 0, 0.0, false},
        {Value("12"), 12, 12.0, true},
        {Value(" 12.75 "), 12, 12.75, true},
        {Value("-3"), -3, -3.0, true},
        {Value("1e3"), 1000, 1000.0, true},
        {Value("0"), 0, 0.0, false},
        {Value("abc"), 0, 0.0, false},
        {Value("12abc"), 0, 0.0, false},
        {Value("nan"), 0, 0.0, false},
        {Value("true"), 0, 0.0, true},
        {Value(true), 1, 1.0, true},
        {Value(false), 0, 0.0, false},
        {Value(), 0, 0.0, false},
        {Value(ValueMap()), 0, 0.0, false},
        {Value(int64_t(9007199254740993)), 9007199254740993, 9007199254740992.0, true},
    };
    for (const auto& c : cases) {
        // Value(true) and Value("true") print the same text, so the kind is needed to tell which
        // row failed.
        SCOPED_TRACE(c.value.asString() + " (" + engine::typeName(c.value.getType()) + ")");
        EXPECT_EQ(c.value.asInt64(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
}

TEST(Value, OutOfRangeNumbersSaturateInsteadOfWrapping) {
    EXPECT_EQ(Value(1e300).asInt64(), INT64_MAX);
    EXPECT_EQ(Value(-1e300).asInt64(), INT64_MIN);
    // The low 32 bits of 2^40 are all zero, so plain narrowing would give 0 here.
    EXPECT_EQ(Value(int64_t(1) << 40).asInt(), INT_MAX);
    EXPECT_EQ(Value(-(int64_t(1) << 40)).asInt(), INT_MIN);
    EXPECT_EQ(Value("99999999999999999999").asInt64(), INT64_MAX);
}

TEST(Value, StringsOfOtherKinds) {
    EXPECT_EQ(Value(-42).asString(), "-42");
    EXPECT_EQ(Value(0.25).asString(), "0.25");
    // Same form as printf's %g, which turns to an exponent once six significant digits are too
    // few.
    EXPECT_EQ(Value(1e6).asString(), "1e+06");
    EXPECT_EQ(Value(3.0).asString(), "3");
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_EQ(Value(Value::Date{"2024-02-29T12:34:56Z", 1709210096}).asString(), "2024-02-29T12:34:56Z");
    EXPECT_EQ(Value(ValueVector{Value(1)}).asString(), "");
}

TEST(Value, LookupsOnWrongKindsOrMissingEntriesGiveNull) {
    ValueMap map;
    map.set("list", Value(ValueVector{Value(1), Value("two")}));
    Value root(map);
    EXPECT_EQ(root["list"][1].asString(), "two");
    EXPECT_TRUE(root["list"][2].isNull());
    // Each miss yields a null Value that can itself be indexed, so chains need no checks between
    // steps.
    EXPECT_TRUE(root["missing"]["deeper"][0].isNull());
    EXPECT_TRUE(root[size_t(0)].isNull());
    EXPECT_TRUE(Value("text")["key"].isNull());
    EXPECT_EQ(root.size(), 1u);
    EXPECT_EQ(root["list"].size(), 2u);
    EXPECT_EQ(Value("text").size(), 0u);
    EXPECT_TRUE(Value(5).asMap().empty());
    EXPECT_TRUE(Value(5).asData().empty());
}

TEST(ValueMap, KeepsInsertionOrderAcrossReplaceAndErase) {
    ValueMap map;
    for (const char* key : {"z", "a", "m", "b"}) map.set(key, Value(key));
    map.set("a", Value(1));  // replaced where it stands
    ASSERT_TRUE(map.erase("z"));
    EXPECT_FALSE(map.erase("z"));
    std::string order;
    for (const auto& [key, value] : map) order += key;
    // Re-adding "a" at the end would give "mba"; filling the erased slot with the last entry would
    // give "bam".
    EXPECT_EQ(order, "amb");
    // Lookups after an erase still land on the right entries.
    EXPECT_EQ(map["a"].asInt(), 1);
    EXPECT_EQ(map["m"].asString(), "m");
    EXPECT_EQ(map["b"].asString(), "b");
    EXPECT_FALSE(map.contains("z"));
    EXPECT_EQ(map.find("z"), nullptr);
}

TEST(ValueMap, CopiesAreIndependent) {
    ValueMap inner;
    inner.set("k", Value(1));
    ValueMap outer;
    outer.set("inner", Value(inner));
    ValueMap copy = outer;
    // The stored Value must hold its own contents: this later change may not reach outer.
    inner.set("k", Value(2));
    copy.set("inner", Value(inner));
    EXPECT_EQ(outer["inner"]["k"].asInt(), 1);
    EXPECT_EQ(copy["inner"]["k"].asInt(), 2);
    EXPECT_FALSE(copy == outer);
}
