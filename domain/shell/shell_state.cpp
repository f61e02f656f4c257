// Shell state rules and frame formatting.
#include "domain/shell/shell_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "domain/review/review_numbers.h"

namespace calmora::domain {

// Exact, case-sensitive match: "Settings" or an empty name gives nullopt.
std::optional<ShellPage> shellPageNamed(std::string_view name) {
    if (name == "calendar")
        return ShellPage::Calendar;
    if (name == "projects")
        return ShellPage::Projects;
    if (name == "insights")
        return ShellPage::Insights;
    if (name == "settings")
        return ShellPage::Settings;
    return std::nullopt;
}

ShellState navigate(ShellState state, ShellPage page) {
    // Reset even when Settings is already the active page; choosing any other page leaves
    // settingsPage as it was.
    if (page == ShellPage::Settings)
        state.settingsPage = SettingsPage::Root;
    state.activePage = page;
    return state;
}

ShellState showSettingsPage(ShellState state, SettingsPage page) {
    state.settingsPage = page;
    return state;
}

ShellState toggleSearch(ShellState state) {
    // Both the closed box and its cleared query change together, so a closed box never holds a
    // query.
    if (state.searchOpen) {
        state.searchOpen = false;
        state.searchQuery.clear();
    } else {
        state.searchOpen = true;
    }
    return state;
}

ShellState setSearchQuery(ShellState state, std::string query) {
    state.searchQuery = std::move(query);
    return state;
}

ShellState chooseSearchResult(ShellState state) {
    state.searchOpen = false;
    return state;
}

ShellState setWhitespaceDisplay(ShellState state, WhitespaceDisplay display) {
    state.whitespaceDisplay = display;
    return state;
}

ShellState openProfileEditor(ShellState state, std::string currentName) {
    // The dialog opens with the current name as its value; a second call replaces any dialog
    // already open.
    state.textModal = TextModal{"profile", std::move(currentName)};
    return state;
}

ShellState closeTextModal(ShellState state) {
    state.textModal.reset();
    return state;
}

// Licenses sits under About, so its path has three entries ending in itself.
std::vector<SettingsPage> breadcrumbPath(SettingsPage page) {
    switch (page) {
    case SettingsPage::Root:
        return {};
    case SettingsPage::Data:
        return {SettingsPage::Root, SettingsPage::Data};
    case SettingsPage::About:
        return {SettingsPage::Root, SettingsPage::About};
    case SettingsPage::Licenses:
        return {SettingsPage::Root, SettingsPage::About, SettingsPage::Licenses};
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

std::string_view settingsPageKey(SettingsPage page) {
    switch (page) {
    case SettingsPage::Root:
        return "heading";
    case SettingsPage::Data:
        return "dataManagement";
    case SettingsPage::About:
        return "aboutAndHelp";
    case SettingsPage::Licenses:
        return "thirdPartyLicenses";
    }
    // Reached only for a value outside the listed enumerators.
    return "heading";
}

// Negative minutes, such as -30, give the same text as 0.
std::string openHoursText(std::int64_t minutes) {
    // The one rule for hours with one decimal, halves up; open time is never negative.
    return hoursOneDecimal(static_cast<double>(std::max<std::int64_t>(0, minutes)));
}

std::string openRateText(double rate) {
    // NaN or infinity has no rate to show, so it reads "0".
    if (!std::isfinite(rate))
        return "0";
    // Rounded to tenths, a whole number losing its ".0": 12.34 → "12.3", 12.96 → 13.0 → "13";
    // unlike openHoursText, which always keeps one decimal.
    const double rounded = std::round(rate * 10.0) / 10.0;
    char text[32];
    if (rounded == std::floor(rounded))
        std::snprintf(text, sizeof text, "%.0f", rounded);
    else
        std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}

namespace {

// Length of the UTF-8 sequence starting with this byte (1 for stray continuation bytes).
std::size_t sequenceLength(unsigned char lead) {
    // Leads 0xF0 and above give 4, 0xE0–0xEF 3, 0xC0–0xDF 2; ASCII and continuation bytes give 1.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::optional<std::string> profileInitial(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    // "Émile" opens with lead 0xC3, so the initial is the two bytes of "É"; min keeps a name cut
    // inside its first sequence from being read past its end. A combining mark after the first
    // code point is not included.
    const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(name[0])), name.size());
    return std::string(name.substr(0, length));
}

std::string formatElapsed(std::int64_t milliseconds) {
    // Truncated to whole seconds, negatives to 0: 3,725,000 ms → 3725 s → 1 h 2 min 5 s →
    // "1:02:05"; 59,999 ms → "00:59". Hours are never padded.
    const std::int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
    const long long h = seconds / 3600;
    const long long m = (seconds / 60) % 60;
    const long long s = seconds % 60;
    char text[40];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", m, s);
    return text;
}

int sidePadding(int windowWidth) {
    // A width of exactly 1250 still counts as narrow and gets 28.
    return windowWidth <= kNarrowWindowWidth ? 28 : 42;
}

} // namespace calmora::domain
