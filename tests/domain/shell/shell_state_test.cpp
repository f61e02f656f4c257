// The shell's state rules and frame formatting, as tables.
#include <gtest/gtest.h>

#include <cmath>

#include "domain/shell/shell_state.h"

namespace calmora::domain {
namespace {

// Choosing Settings resets the sub page to Root from any page, even from Settings itself. Choosing
// another page keeps the sub page. The anchor never changes.
TEST(ShellState, SettingsAlwaysOpensAtItsRoot) {
    struct Case {
        ShellPage from;
        SettingsPage sub;
        ShellPage to;
        SettingsPage expected;
    } const cases[] = {
        {ShellPage::Settings, SettingsPage::Data, ShellPage::Settings, SettingsPage::Root},
        {ShellPage::Settings, SettingsPage::Licenses, ShellPage::Settings, SettingsPage::Root},
        {ShellPage::Calendar, SettingsPage::About, ShellPage::Settings, SettingsPage::Root},
        // Other pages leave the sub page alone; only choosing Settings resets it.
        {ShellPage::Settings, SettingsPage::Data, ShellPage::Insights, SettingsPage::Data},
    };
    for (const auto& c : cases) {
        ShellState state;
        state.activePage = c.from;
        state.settingsPage = c.sub;
        const ShellState next = navigate(state, c.to);
        EXPECT_EQ(next.activePage, c.to);
        EXPECT_EQ(next.settingsPage, c.expected);
        EXPECT_EQ(next.anchor, state.anchor);
    }
    // showSettingsPage sets the sub page directly, without passing through Root.
    EXPECT_EQ(showSettingsPage({}, SettingsPage::About).settingsPage, SettingsPage::About);
}

TEST(ShellState, SearchClosesWithItsButtonButNotWithAResult) {
    // From the default state the button opens search.
    ShellState state = toggleSearch({});
    EXPECT_TRUE(state.searchOpen);
    state = setSearchQuery(state, "walk");

    // Closing with the button clears the query. Choosing a result closes search but keeps the
    // query, so reopening shows it again.
    const ShellState closed = toggleSearch(state);
    EXPECT_FALSE(closed.searchOpen);
    EXPECT_EQ(closed.searchQuery, "");

    const ShellState chosen = chooseSearchResult(state);
    EXPECT_FALSE(chosen.searchOpen);
    EXPECT_EQ(chosen.searchQuery, "walk");
    const ShellState reopened = toggleSearch(chosen);
    EXPECT_TRUE(reopened.searchOpen);
    EXPECT_EQ(reopened.searchQuery, "walk");
}

TEST(ShellState, RenameDialogTakesTheNameEachTime) {
    // The dialog opens with kind "profile" and the name it is given, and closing it removes the
    // dialog.
    ShellState state = openProfileEditor({}, "Mira");
    ASSERT_TRUE(state.textModal);
    EXPECT_EQ(*state.textModal, (TextModal{"profile", "Mira"}));
    EXPECT_FALSE(closeTextModal(state).textModal);
}

TEST(ShellState, BreadcrumbPaths) {
    // Root has no path. Every other path starts at Root, and Licenses passes through About.
    EXPECT_TRUE(breadcrumbPath(SettingsPage::Root).empty());
    EXPECT_EQ(breadcrumbPath(SettingsPage::Data), (std::vector{SettingsPage::Root, SettingsPage::Data}));
    EXPECT_EQ(breadcrumbPath(SettingsPage::Licenses),
              (std::vector{SettingsPage::Root, SettingsPage::About, SettingsPage::Licenses}));
    EXPECT_EQ(settingsPageKey(SettingsPage::Licenses), "thirdPartyLicenses");
}

TEST(FrameFormat, OpenHoursHaveOneDecimalWithHalvesUp) {
    // Hours are minutes / 60 shown to one decimal, with halves rounded up. So 3 minutes (0.05)
    // gives 0.1, 9 (0.15) gives 0.2, and 57 (0.95) gives 1.0. Also 2 (0.033) gives 0.0, and
    // negative minutes give 0.0.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.0"},  {90, "1.5"}, {2, "0.0"},     {3, "0.1"},     {9, "0.2"},
        {57, "1.0"}, {15, "0.3"}, {4980, "83.0"}, {5460, "91.0"}, {-30, "0.0"},
    };
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(openHoursText(minutes), text) << minutes;
    EXPECT_EQ(openRateText(0), "0");
    EXPECT_EQ(openRateText(91), "91");
    // A rate that is NaN is shown as 0.
    EXPECT_EQ(openRateText(std::nan("")), "0");
}

TEST(FrameFormat, ProfileInitialIsTheFirstCharacter) {
    // The initial is the first whole character, however many bytes it takes; the empty name has
    // none.
    EXPECT_EQ(profileInitial(""), std::nullopt);
    EXPECT_EQ(profileInitial("Guest"), "G");
    EXPECT_EQ(profileInitial("\u5c0f\u660e"), "\u5c0f");
    EXPECT_EQ(profileInitial("\u00c9mile"), "\u00c9");
    EXPECT_EQ(profileInitial("\U0001F33F leaf"), "\U0001F33F");
}

TEST(FrameFormat, ElapsedTimeAndPadding) {
    // Milliseconds are cut to whole seconds, so 59999 gives 00:59. Under an hour the form is
    // mm:ss, from 3600000 it is h:mm:ss, and a negative time gives 00:00.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00"},         {59900, "00:59"},       {59999, "00:59"},
        {60000, "01:00"},     {3599999, "59:59"},     {3600000, "1:00:00"},
        {3723000, "1:02:03"}, {36000000, "10:00:00"}, {-5, "00:00"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(formatElapsed(ms), text) << ms;
    // The padding is 28 up to a width of 1250 inclusive and 42 from 1251.
    EXPECT_EQ(sidePadding(1180), 28);
    EXPECT_EQ(sidePadding(1250), 28);
    EXPECT_EQ(sidePadding(1251), 42);
}

} // namespace
} // namespace calmora::domain
