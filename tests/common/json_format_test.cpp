// The document file format, checked against a golden file and against what JSON cannot carry.
#include "common/json_format.h"
#include "common/json_read.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sstream>

namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(CALMORA_FIXTURES_DIR) + "/document-format/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(DocumentJson, MatchesGoldenFile) {
    const auto input = nlohmann::json::parse(fixture("input.json"));
    const auto written = calmora::write_document_json(input);
    ASSERT_TRUE(written.has_value()) << written.error();
    EXPECT_EQ(*written, fixture("expected.json"));
}

TEST(DocumentJson, CompactFormHasNoWhitespace) {
    auto v = nlohmann::json::parse(R"({"b":[1,{"d":2,"c":"x y"}],"a":null})");
    EXPECT_EQ(calmora::write_compact_json(v).value(), R"({"a":null,"b":[1,{"c":"x y","d":2}]})");
}

TEST(DocumentJson, NumbersReadBackToTheSameDouble) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 20000; ++i) {
        double d;
        std::uint64_t b = bits(rng);
        std::memcpy(&d, &b, sizeof d);
        if (!std::isfinite(d))
            continue;
        const auto text = calmora::write_compact_json(nlohmann::json(d)).value();
        EXPECT_EQ(nlohmann::json::parse(text).get<double>(), d) << text;
    }
}

TEST(DocumentJson, RefusesWhatJsonCannotCarry) {
    const nlohmann::json cases[] = {
        nlohmann::json(std::numeric_limits<double>::quiet_NaN()),
        nlohmann::json::array({std::numeric_limits<double>::infinity()}),
        nlohmann::json{{"title", std::string("bad \xC3\x28 utf8")}},
        nlohmann::json{{std::string("\xED\xA0\x80"), 1}}, // an encoded surrogate
    };
    for (const auto& value : cases)
        EXPECT_FALSE(calmora::write_document_json(value).has_value())
            << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(DocumentJson, EscapesStringsAsJsonDoes) {
    // Characters that need escaping at the start, inside and at the end of a text, beside runs that
    // go out as they are and multi-byte characters.
    const std::string cases[] = {
        "",
        "plain text",
        "\"quoted\"",
        "back\\slash\\",
        std::string("nul\0inside", 10),
        "\x01\x1f\x7f",
        "line\nbreak\r\n\ttab\b\f",
        "caf\xC3\xA9 \xE6\x97\xA5\xE5\xB8\xB8 \xF0\x9F\x8C\xB1\n",
        "\xE6\x97\xA5\"",
    };
    for (const auto& text : cases) {
        const nlohmann::json value{{text, text}};
        EXPECT_EQ(calmora::write_compact_json(value).value(), value.dump()) << value.dump();
    }
}

// A value nested `depth` deep whose innermost array holds `width` small numbers, each level also
// carrying a sibling member, so that both deep lines and many lines are measured.
nlohmann::json deepAndWide(int depth, int width) {
    nlohmann::json inner = nlohmann::json::array();
    for (int i = 0; i < width; ++i)
        inner.push_back(i % 10);
    for (int level = 0; level < depth; ++level)
        inner = level % 2 ? nlohmann::json{{"a", 0}, {"b", std::move(inner)}}
                          : nlohmann::json::array({0, std::move(inner)});
    return inner;
}

TEST(DocumentJson, PrettyFormStaysWithinASmallMultipleOfTheCompactOne) {
    struct Case {
        int depth;
        int width;
    };
    // Up to the reader's limit: the deepest value a document can hold.
    const int limit = static_cast<int>(calmora::kMaxJsonDepth) - 1;
    for (const Case c :
         {Case{0, 5000}, Case{9, 5000}, Case{12, 5000}, Case{limit, 0}, Case{limit, 5000}, Case{100, 100}}) {
        const auto value = deepAndWide(c.depth, c.width);
        const auto pretty = calmora::write_document_json(value);
        const auto compact = calmora::write_compact_json(value);
        ASSERT_TRUE(pretty && compact) << c.depth;
        EXPECT_LE(pretty->size(), 12 * compact->size() + 512) << c.depth << " x " << c.width;
        // Still the same value, and still readable by the one reader.
        EXPECT_EQ(calmora::parse_json_text(*pretty).value(), value);
    }
}

TEST(DocumentJson, RefusesToWriteWhatTheReaderWouldRefuse) {
    nlohmann::json value = nlohmann::json::array();
    for (std::size_t i = 1; i < calmora::kMaxJsonDepth; ++i)
        value = nlohmann::json::array({std::move(value)});
    ASSERT_TRUE(calmora::write_document_json(value).has_value());
    value = nlohmann::json::array({std::move(value)});
    EXPECT_EQ(calmora::write_document_json(value).error(), "value is nested too deep");
    EXPECT_EQ(calmora::write_compact_json(value).error(), "value is nested too deep");
}

} // namespace
