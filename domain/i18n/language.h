// The two interface languages, the user's language preference and how the system's locale maps onto them.
// Pure: no Qt, so the rules can be tested on their own; Localization.h feeds them the real locale.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace calmora::domain {

enum class Language { English, SimplifiedChinese };

inline constexpr std::array kLanguages{Language::English, Language::SimplifiedChinese};

// "en" or "zh-CN": the tag stored in documents and used in table paths and support addresses.
std::string_view languageTag(Language language);

// Only the exact tags "en" and "zh-CN"; locale tags of the system go through mapLocaleTag instead.
std::optional<Language> languageFromTag(std::string_view tag);

// One system locale tag: "zh", "zh-cn", "zh-sg" or anything with "hans" is Simplified Chinese, "en" and
// "en-*" English (case and "_" versus "-" do not matter); anything else, Traditional Chinese included, none.
std::optional<Language> mapLocaleTag(std::string_view tag);

// The first candidate that maps wins; with none, English.
Language detectSystemLanguage(std::span<const std::string> candidates);

// The stored preference is "system", "zh-CN" or "en". Anything else is read as "system" so that a damaged
// value never leaves the interface without a language.
inline constexpr std::string_view kSystemPreference = "system";
Language resolveLanguagePreference(std::string_view preference, Language systemLanguage);

} // namespace calmora::domain
