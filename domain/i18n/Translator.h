// String tables of both interface languages and the lookup every visible text goes through: namespaces,
// dotted group keys, {{name}} placeholders, _one/_other plural variants, English fallback, then the key.
// Pure (std + nlohmann) so that the rules are tested without Qt; Localization.h adds loading and signals.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/i18n/language.h"

namespace calmora::domain {

inline constexpr std::string_view kDefaultNamespace = "common";

// The namespaces every language ships, in the order the tables are loaded.
inline constexpr std::array<std::string_view, 7> kNamespaces{"common", "calendar", "projects", "insights",
                                                             "guides", "settings", "share"};

// A value for a {{name}} placeholder. Numbers are written as plain decimal text: callers round and format
// before passing them. Only a number given as `count` chooses a plural variant.
class TextValue {
  public:
    TextValue(std::string text) : value_(std::move(text)) {}
    TextValue(std::string_view text) : value_(std::string(text)) {}
    TextValue(const char* text) : value_(std::string(text)) {}
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) TextValue(T number)
        : value_(static_cast<std::int64_t>(number)) {}
    TextValue(double number) : value_(number) {}

    std::string text() const;
    std::optional<double> number() const;

  private:
    std::variant<std::string, std::int64_t, double> value_;
};

using TextValues = std::map<std::string, TextValue, std::less<>>;

// "_one" or "_other" by the rules of the language: English "_one" exactly for 1, Chinese always "_other".
std::string_view pluralSuffix(Language language, double count);

// Replaces every {{name}} that has a value, in one pass (inserted values are not expanded again). A
// placeholder without a value stays as written, so a missing argument is visible instead of silently empty.
std::string interpolate(std::string_view text, const TextValues& values);

class Translator {
  public:
    // Adds or replaces one namespace of one language. Groups become dotted keys ("steps.openLife.title").
    // Fails without changing anything when the table is not an object or holds anything but texts and groups.
    std::expected<void, std::string> setTable(Language language, std::string_view ns,
                                              const nlohmann::json& table);

    void setLanguage(Language language) { language_ = language; }
    Language language() const { return language_; }

    // The text in the language in force.
    std::string translate(std::string_view key, std::string_view ns = kDefaultNamespace,
                          const TextValues& values = {}) const;

    // The text in a given language, whatever is in force (the share card has a language of its own).
    std::string translateIn(Language language, std::string_view key, std::string_view ns = kDefaultNamespace,
                            const TextValues& values = {}) const;

    // The stored text itself, without fallback, plurals or placeholders; null when absent.
    const std::string* find(Language language, std::string_view ns, std::string_view key) const;

    // Every dotted key of one table in ascending order; empty when the table was never set.
    std::vector<std::string> keys(Language language, std::string_view ns) const;

  private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table* table(Language language, std::string_view ns) const;

    Language language_ = Language::English;
    std::array<std::map<std::string, Table, std::less<>>, kLanguages.size()> tables_;
};

} // namespace calmora::domain
