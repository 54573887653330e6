// The framing of the web-view messages: whole messages out of any split of the stream, and a
// peer that sends nonsense is recognised instead of trusted.
#include <gtest/gtest.h>

#include "engine/web/WebViewProtocol.h"

using namespace engine::webproto;

TEST(WebViewProtocol, MessagesSurviveAnySplitOfTheStream) {
    auto a = Writer(Kind::Load).text("http://x/y").finish();
    auto b = Writer(Kind::EvaluateResult).u32(7).u32(1).text("\"ok\"").finish();
    std::vector<uint8_t> stream(a);
    stream.insert(stream.end(), b.begin(), b.end());
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        Framer framer;
        framer.append(stream.data(), cut);
        std::vector<std::vector<uint8_t>> got;
        while (auto m = framer.next()) got.push_back(*m);
        framer.append(stream.data() + cut, stream.size() - cut);
        while (auto m = framer.next()) got.push_back(*m);
        ASSERT_EQ(got.size(), 2u) << cut;
        Reader first(got[0].data(), got[0].size());
        EXPECT_EQ(first.kind(), Kind::Load);
        EXPECT_EQ(first.text(), "http://x/y");
        Reader second(got[1].data(), got[1].size());
        EXPECT_EQ(second.kind(), Kind::EvaluateResult);
        EXPECT_EQ(second.u32(), 7u);
        EXPECT_EQ(second.u32(), 1u);
        EXPECT_EQ(second.text(), "\"ok\"");
    }
}

TEST(WebViewProtocol, BadLengthsBreakTheStreamAndShortFieldsFailTheRead) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool broken;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, true},                       // empty body
        {{0xff, 0xff, 0xff, 0xff, 1}, true},        // far beyond the limit
        {{5, 0, 0, 0, 1, 2}, false},                // incomplete: waits
    };
    for (const auto& c : cases) {
        Framer framer;
        framer.append(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(framer.next().has_value());
        EXPECT_EQ(framer.broken(), c.broken);
    }
    // A text whose length runs past the body.
    auto m = Writer(Kind::Finished).u32(1000).finish();
    Reader r(m.data() + 4, m.size() - 4);
    EXPECT_FALSE(r.text().has_value());
    EXPECT_FALSE(r.u32().has_value());
    EXPECT_FALSE(r.ok());
}
