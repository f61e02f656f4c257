// Language tags, system locale mapping and preference resolution.
#include "domain/i18n/language.h"

#include <algorithm>

namespace calmora::domain {

// Every value but SimplifiedChinese gives "en"; with the two languages this is the exact inverse
// of languageFromTag.
std::string_view languageTag(Language language) {
    return language == Language::SimplifiedChinese ? "zh-CN" : "en";
}

std::optional<Language> languageFromTag(std::string_view tag) {
    if (tag == "en")
        return Language::English;
    if (tag == "zh-CN")
        return Language::SimplifiedChinese;
    return std::nullopt;
}

// Only ASCII letters are lowercased and "_" becomes "-", so "zh_Hans_CN" turns into "zh-hans-cn"
// and matches through "hans", while "zh-TW" matches neither rule.
std::optional<Language> mapLocaleTag(std::string_view tag) {
    if (tag.empty())
        return std::nullopt;
    std::string normal(tag);
    std::ranges::transform(normal, normal.begin(), [](char c) {
        if (c == '_')
            return '-';
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (normal == "zh" || normal == "zh-cn" || normal == "zh-sg" || normal.contains("hans"))
        return Language::SimplifiedChinese;
    if (normal == "en" || normal.starts_with("en-"))
        return Language::English;
    return std::nullopt;
}

// An empty list, or one where no tag maps, gives English.
Language detectSystemLanguage(std::span<const std::string> candidates) {
    for (const std::string& candidate : candidates) {
        if (auto language = mapLocaleTag(candidate))
            return *language;
    }
    return Language::English;
}

// "system" and any damaged value are not exact tags, so languageFromTag gives none and the system
// language is used.
Language resolveLanguagePreference(std::string_view preference, Language systemLanguage) {
    return languageFromTag(preference).value_or(systemLanguage);
}

} // namespace calmora::domain
