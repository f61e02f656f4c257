// The document file format, checked against a golden file and against what JSON cannot carry.
#include "common/json_format.h"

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

} // namespace
