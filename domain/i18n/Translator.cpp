// Lookup, plural choice and placeholder filling for the interface texts.
#include "domain/i18n/Translator.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace calmora::domain {

namespace {

std::size_t languageIndex(Language language) {
    // Simplified Chinese uses table 1; English and every other language share table 0.
    return language == Language::SimplifiedChinese ? 1 : 0;
}

// Nested groups become dotted keys: {"steps":{"openLife":{"title":…}}} gives
// "steps.openLife.title". `emplace` keeps the first text for a repeated key. The first value that
// is neither text nor group (number, array, null) stops the walk with an error naming its key.
std::expected<void, std::string> flatten(const nlohmann::json& node, const std::string& prefix,
                                         std::map<std::string, std::string, std::less<>>& out) {
    for (const auto& [name, value] : node.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        if (value.is_string()) {
            out.emplace(key, value.get<std::string>());
        } else if (value.is_object()) {
            if (auto nested = flatten(value, key, out); !nested)
                return nested;
        } else {
            return std::unexpected("\"" + key + "\" is neither a text nor a group");
        }
    }
    return {};
}

// The name inside "{{ name }}". The padding allowed there belongs to the syntax of our string tables
// (spaces and tabs), not to text a person types, so this is deliberately not the trim of white_space.h:
// the tables are ours, and anything else inside the braces leaves the placeholder visibly unfilled.
std::string_view placeholderName(std::string_view text) {
    // "  count\t" gives "count". A name made only of blanks gives an empty view, which matches
    // only a value stored under an empty name.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string TextValue::text() const {
    if (const auto* text = std::get_if<std::string>(&value_))
        return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value_))
        return std::to_string(*integer);
    // Shortest form that reads back to the same double: 2.5 stays "2.5", 3.0 becomes "3".
    std::array<char, 32> buffer{};
    // `to_chars` without a format writes the shortest round-trip form, which fits in 32
    // characters.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<double>(value_));
    return std::string(buffer.data(), result.ptr);
}

std::optional<double> TextValue::number() const {
    // A text value yields none, so a "count" given as text never selects a plural variant.
    if (const auto* integer = std::get_if<std::int64_t>(&value_))
        return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&value_))
        return *real;
    return std::nullopt;
}

std::string_view pluralSuffix(Language language, double count) {
    // Only English at exactly 1 uses "_one". For example 0, 1.5 and every Chinese count all use
    // "_other".
    if (language == Language::English && count == 1.0)
        return "_one";
    return "_other";
}

std::string interpolate(std::string_view text, const TextValues& values) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // "{{ count }} tasks" with count = 3 gives "3 tasks". An unknown name keeps its placeholder,
    // braces included. An unclosed "{{" ends the scan, and the rest is copied as it stands. A
    // filled-in value is not scanned again, because `pos` moves past its "}}".
    while (pos < text.size()) {
        const auto open = text.find("{{", pos);
        if (open == std::string_view::npos)
            break;
        const auto close = text.find("}}", open + 2);
        if (close == std::string_view::npos)
            break;
        out.append(text.substr(pos, open - pos));
        const auto value = values.find(placeholderName(text.substr(open + 2, close - open - 2)));
        if (value != values.end())
            out.append(value->second.text());
        else
            out.append(text.substr(open, close + 2 - open));
        pos = close + 2;
    }
    out.append(text.substr(pos));
    return out;
}

// The namespace's whole table for that language is replaced. On error `flat` is discarded, so the
// table loaded before stays in use.
std::expected<void, std::string> Translator::setTable(Language language, std::string_view ns,
                                                      const nlohmann::json& table) {
    if (!table.is_object())
        return std::unexpected("the table is not a JSON object");
    Table flat;
    if (auto result = flatten(table, {}, flat); !result)
        return result;
    tables_[languageIndex(language)].insert_or_assign(std::string(ns), std::move(flat));
    return {};
}

const Translator::Table* Translator::table(Language language, std::string_view ns) const {
    const auto& byNamespace = tables_[languageIndex(language)];
    const auto found = byNamespace.find(ns);
    return found == byNamespace.end() ? nullptr : &found->second;
}

// Null when either the namespace or the key is missing for that language.
const std::string* Translator::find(Language language, std::string_view ns, std::string_view key) const {
    const Table* texts = table(language, ns);
    if (!texts)
        return nullptr;
    const auto found = texts->find(key);
    return found == texts->end() ? nullptr : &found->second;
}

std::vector<std::string> Translator::keys(Language language, std::string_view ns) const {
    std::vector<std::string> out;
    if (const Table* texts = table(language, ns)) {
        for (const auto& entry : *texts)
            out.push_back(entry.first);
    }
    return out;
}

std::string Translator::translate(std::string_view key, std::string_view ns, const TextValues& values) const {
    return translateIn(language_, key, ns, values);
}

// Only a value named "count" selects plurals. For Chinese, key "tasks" and count 1, the lookups
// are zh "tasks_other", zh "tasks", en "tasks_one" and en "tasks"; when all four fail, the key
// itself comes back.
std::string Translator::translateIn(Language language, std::string_view key, std::string_view ns,
                                    const TextValues& values) const {
    std::optional<double> count;
    if (const auto found = values.find("count"); found != values.end())
        count = found->second.number();

    // Each language is asked with its own plural rule, variant before bare key, before falling back.
    std::array<Language, 2> order{language, Language::English};
    // English is asked only once, so it is not looked up twice as its own fallback.
    const std::size_t tries = language == Language::English ? 1 : 2;
    for (std::size_t i = 0; i < tries; ++i) {
        if (count) {
            const std::string variant = std::string(key) + std::string(pluralSuffix(order[i], *count));
            if (const std::string* text = find(order[i], ns, variant))
                return interpolate(*text, values);
        }
        if (const std::string* text = find(order[i], ns, key))
            return interpolate(*text, values);
    }
    return std::string(key);
}

} // namespace calmora::domain
