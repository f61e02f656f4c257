// The shell's in-memory page state and the pure rules that change it: navigation, the settings sub page,
// the search box and the rename dialog; plus the small formatting rules of the frame (open-time value,
// profile initial, focus time, side padding). No Qt, so they are tested without widgets.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calmora::domain {

enum class ShellPage { Calendar, Projects, Insights, Settings };
enum class SettingsPage { Root, Data, About, Licenses };
enum class WhitespaceDisplay { Rate, Hours };

// The page of a name as other parts write it ("calendar", "projects", "insights", "settings").
std::optional<ShellPage> shellPageNamed(std::string_view name);

struct TextModal {
    std::string kind; // "profile"
    std::string value;
    bool operator==(const TextModal&) const = default;
};

struct ShellState {
    ShellPage activePage = ShellPage::Calendar;
    SettingsPage settingsPage = SettingsPage::Root;
    // Any moment inside the week being looked at, local time.
    std::chrono::sys_seconds anchor{};
    bool searchOpen = false;
    std::string searchQuery;
    std::optional<TextModal> textModal;
    WhitespaceDisplay whitespaceDisplay = WhitespaceDisplay::Rate;
    bool operator==(const ShellState&) const = default;
};

// Choosing "settings" always opens the settings root, also from one of its sub pages.
ShellState navigate(ShellState state, ShellPage page);
ShellState showSettingsPage(ShellState state, SettingsPage page);
// Closing clears the query; opening keeps whatever query was left.
ShellState toggleSearch(ShellState state);
ShellState setSearchQuery(ShellState state, std::string query);
// Choosing a result closes the box but keeps the query for the next opening.
ShellState chooseSearchResult(ShellState state);
ShellState setWhitespaceDisplay(ShellState state, WhitespaceDisplay display);
ShellState openProfileEditor(ShellState state, std::string currentName);
ShellState closeTextModal(ShellState state);

// The breadcrumb of a settings sub page, root first; empty for the root itself (it shows only its heading).
std::vector<SettingsPage> breadcrumbPath(SettingsPage page);
// Key of the settings namespace that names a sub page ("heading" for the root).
std::string_view settingsPageKey(SettingsPage page);

// The open-time figure in hours with exactly one decimal, halves rounded up: 90 → "1.5", 0 → "0.0".
std::string openHoursText(std::int64_t minutes);
// The rate as shown before its "%"; a range without displayed minutes has no rate and shows 0.
std::string openRateText(double rate);

// The first character (code point) of a UTF-8 name, or nullopt for an empty name.
std::optional<std::string> profileInitial(std::string_view name);

// A running or finished focus time: "mm:ss" below an hour, "h:mm:ss" from an hour on.
std::string formatElapsed(std::int64_t milliseconds);

// Side padding of the top bar and the content area for a window of this width.
int sidePadding(int windowWidth);
inline constexpr int kMinimumPageWidth = 1180;
inline constexpr int kNarrowWindowWidth = 1250;

} // namespace calmora::domain
