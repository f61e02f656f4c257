// The main frame as a user meets it: navigation, header, search, rename dialog, focus button, open-time card,
// content states and the language, driven with QTest on the real widgets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "tests/ui/support/fake_clock.h"
#include "ui/i18n/Localization.h"
#include "ui/shell/InitialBadge.h"
#include "ui/shell/LoadingView.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/RenameDialog.h"
#include "ui/shell/SearchResultButton.h"
#include "ui/widgets/FocusButton.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/focus_ring.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

// Each test gets a fresh English frame at 1280×860, loaded with calendar and settings pages and
// shown in an active window.
class MainFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An assertion failing in SetUp ends the test before its body runs.
        ASSERT_TRUE(loc.loadBundledTables());
        loc.setLanguage(Language::English);
        frame = std::make_unique<MainFrame>(loc, clock);
        frame->resize(1280, 860);
        frame->setProfileName(QStringLiteral("Mira"));
        // 2026-03-04 is the anchor week, so the header reads "March 2026".
        frame->setAnchor(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        // The frame is given both pages; the test keeps raw pointers only to check whether they
        // are visible.
        calendarPage = new QWidget;
        settingsPage = new QWidget;
        frame->setPage(ShellPage::Calendar, calendarPage);
        frame->setPage(ShellPage::Settings, settingsPage);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    // Finds a descendant by object name. On a miss it records a failure naming the widget and
    // returns null.
    template <typename T = QWidget> T* find(const char* name) const {
        T* widget = frame->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }

    // Uses isVisible, not isVisibleTo, so a widget counts only when it and all its ancestors are
    // shown.
    QList<QWidget*> visibleChildren(QWidget* parent, const char* name) const {
        QList<QWidget*> out;
        for (QWidget* w : parent->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisible())
                out << w;
        return out;
    }

    Localization loc;
    testing::FakeClock clock;
    std::unique_ptr<MainFrame> frame;
    QWidget* calendarPage = nullptr;
    QWidget* settingsPage = nullptr;
};

TEST_F(MainFrameTest, NavigationMarksThePageAndSettingsAlwaysStartsAtItsRoot) {
    frame->setLoaded(true);
    QSignalSpy navigations(frame.get(), &MainFrame::onNavigate);
    const auto anchor = frame->state().anchor;

    // Five clicks below emit onNavigate: Insights, Settings twice, Projects and back to the week.
    // The second Settings click emits again, while setState emits nothing, which gives the count
    // of 5.
    click("navInsights");
    EXPECT_EQ(frame->state().activePage, ShellPage::Insights);
    EXPECT_TRUE(find<QPushButton>("navInsights")->isChecked());
    EXPECT_FALSE(find<QPushButton>("navCalendar")->isChecked());
    EXPECT_EQ(find<QLabel>("pageTitle")->text(), "Insights");

    // A settings page's own link opens "Data management"; the sidebar item then goes back to the root.
    click("navSettings");
    // Setting the state to the Data page plays the settings page's own link.
    ShellState onData = frame->state();
    onData.settingsPage = SettingsPage::Data;
    frame->setState(onData);
    EXPECT_EQ(find<QLabel>("settingsTitle")->text(), "Data management");
    EXPECT_TRUE(find<QPushButton>("navSettings")->isChecked());
    // A second click on the sidebar item, already on Settings, resets the page to its root and
    // hides the breadcrumb.
    click("navSettings");
    EXPECT_EQ(frame->state().settingsPage, SettingsPage::Root);
    EXPECT_EQ(find<QLabel>("settingsTitle")->text(), "Settings");
    EXPECT_FALSE(find("breadcrumb")->isVisible()) << "the root has only its heading";

    click("navProjects");
    click("backToWeek");
    EXPECT_EQ(frame->state().activePage, ShellPage::Calendar);
    // backToWeek returns to the calendar without moving the anchor.
    EXPECT_EQ(frame->state().anchor, anchor) << "going back keeps the week being looked at";
    EXPECT_EQ(find<QLabel>("headerYearMonth")->text(), "March 2026");
    EXPECT_EQ(find<QLabel>("pageTitle")->text(), "This week, make room for life");
    EXPECT_EQ(navigations.count(), 5);
    EXPECT_EQ(navigations.last().at(0).value<ShellPage>(), ShellPage::Calendar);
}

TEST_F(MainFrameTest, APageOpensAtItsTopWhateverTheLastPageWasScrolledTo) {
    frame->setLoaded(true);
    auto* insightsPage = new QWidget;
    insightsPage->setMinimumHeight(3000);
    frame->setPage(ShellPage::Insights, insightsPage);
    settingsPage->setMinimumHeight(2000);
    // The shared content area's scroll bar is used, so a position left by one page could show on
    // the next; every switch must reset it to 0.
    QScrollBar* bar = find<QScrollArea>("contentArea")->verticalScrollBar();

    click("navInsights");
    // The page's height is applied through layout later, so the test waits before it scrolls.
    QTRY_VERIFY(bar->maximum() > 1500);
    bar->setValue(1500);
    click("navSettings");
    QTRY_VERIFY(bar->maximum() > 1000);
    EXPECT_EQ(bar->value(), 0) << "settings showed the insights page's position";
    bar->setValue(800);
    click("navInsights");
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainFrameTest, ASidebarItemShowsItsFocusRingOnlyAfterTheKeyboard) {
    frame->setLoaded(true);
    auto* insights = find<QPushButton>("navInsights");
    // A click gives the item focus but no ring. Tab and then Backtab bring it back with a ring,
    // and a later click leaves none.
    click("navInsights");
    ASSERT_TRUE(insights->hasFocus());
    EXPECT_FALSE(showsFocusRing(insights)) << "a click leaves no ring";
    QTest::keyClick(insights, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, insights);
    EXPECT_TRUE(showsFocusRing(next));
    QTest::keyClick(next, Qt::Key_Backtab);
    ASSERT_TRUE(insights->hasFocus());
    EXPECT_TRUE(showsFocusRing(insights)) << "the keyboard shows it";
    click("navCalendar");
    EXPECT_FALSE(showsFocusRing(find<QPushButton>("navCalendar")));
}

TEST_F(MainFrameTest, BreadcrumbOfLicencesHasThreeElementsAndTheFirstTwoAreButtons) {
    frame->setLoaded(true);
    // navigate() returns the state for Settings; the licences sub-page is then set by hand.
    ShellState state = navigate(frame->state(), ShellPage::Settings);
    state.settingsPage = SettingsPage::Licenses;
    frame->setState(state);
    QWidget* crumbs = find("breadcrumb");
    ASSERT_TRUE(crumbs->isVisible());
    EXPECT_EQ(crumbs->accessibleName(), "Settings navigation");

    QList<QPushButton*> links;
    for (QWidget* w : visibleChildren(crumbs, "breadcrumbLink"))
        links << qobject_cast<QPushButton*>(w);
    const QList<QWidget*> current = visibleChildren(crumbs, "breadcrumbCurrent");
    ASSERT_EQ(links.size(), 2);
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(links[0]->text(), "Settings");
    EXPECT_EQ(links[1]->text(), "About and help");
    EXPECT_EQ(qobject_cast<QLabel*>(current[0])->text(), "Third-party licenses");

    // The licence browser scrolls its own lists: however tall the page, the content keeps to the window.
    auto* area = find<QScrollArea>("contentArea");
    settingsPage->setMinimumHeight(3000);
    // On the licences page the content widget is held to the viewport's height, so the area itself
    // never scrolls, even with the page at a minimum of 3000.
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->widget()->height() == area->viewport()->height(); }));

    QSignalSpy subPages(frame.get(), &MainFrame::onSettingsPage);
    QTest::mouseClick(links[1], Qt::LeftButton);
    EXPECT_EQ(frame->state().settingsPage, SettingsPage::About);
    ASSERT_EQ(subPages.count(), 1);
    EXPECT_EQ(subPages.at(0).at(0).value<SettingsPage>(), SettingsPage::About);
    EXPECT_EQ(visibleChildren(find("breadcrumb"), "breadcrumbLink").size(), 1);
    // On About the content grows to the page's 3000 px again, and going back to Licences pins it
    // to the viewport once more.
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->widget()->height() >= 3000; })) << "other pages scroll";
    QTest::mouseClick(find("navSettings"), Qt::LeftButton);
    ShellState back = frame->state();
    back.settingsPage = SettingsPage::Licenses;
    frame->setState(back);
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->widget()->height() == area->viewport()->height(); }));
}

// The results are reached with Down from the field (Up walks back to it), and how many there are is read
// out each time the outcome changes.
TEST_F(MainFrameTest, SearchResultsAreReachedWithDownAndTheirCountIsRead) {
    frame->setLoaded(true);
    QStringList read;
    // watchAnnouncements returns the earlier watcher, which is restored below so later tests do
    // not record into this list. Only name changes are recorded.
    const auto previous = watchAnnouncements([&](QWidget* w, QAccessible::Event type, int) {
        if (type == QAccessible::NameChanged)
            read << w->accessibleName();
    });
    auto* field = find<QLineEdit>("searchField");
    click("searchToggle");
    // Typing the query with no results yet announces "No matching events" first.
    QTest::keyClicks(field, QStringLiteral("wa"));
    QList<SearchResultItem> results;
    for (int i = 0; i < 3; ++i)
        results << SearchResultItem{QString::number(i), QStringLiteral("2026-03-04"), QStringLiteral("09:30"),
                                    QStringLiteral("Walk %1").arg(i), QStringLiteral("life")};
    frame->setSearchResults(results);
    // Setting the same three results again changes nothing, so nothing is read; the empty list
    // then reads "No matching events", giving three announcements.
    frame->setSearchResults(results);
    frame->setSearchResults({});
    watchAnnouncements(previous);
    EXPECT_EQ(read, (QStringList{"No matching events", "3 results", "No matching events"}));

    frame->setSearchResults(results);
    const QList<QWidget*> shown = visibleChildren(find("searchResults"), "searchResult");
    ASSERT_EQ(shown.size(), 3);
    // Down from the field focuses the first result and walks down the list; Up from the first
    // result returns to the field.
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_TRUE(shown[0]->hasFocus());
    QTest::keyClick(shown[0], Qt::Key_Down);
    EXPECT_TRUE(shown[1]->hasFocus());
    QTest::keyClick(shown[1], Qt::Key_Up);
    QTest::keyClick(shown[0], Qt::Key_Up);
    EXPECT_TRUE(field->hasFocus());
}

// The sidebar's items are page tabs, the current one selected; the avatars are read by the profile's name.
TEST_F(MainFrameTest, NavigationItemsArePageTabsAndAvatarsSayWhoItIs) {
    frame->setLoaded(true);
    frame->setProfileName(QStringLiteral("Ada"));
    for (const char* name : {"navCalendar", "navProjects", "navInsights", "navSettings"}) {
        // Each sidebar item must be a page tab with a name, selected exactly when its button is
        // checked; Calendar is the selected one after loading.
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(find(name));
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->role(), QAccessible::PageTab) << name;
        EXPECT_FALSE(item->text(QAccessible::Name).isEmpty()) << name;
        EXPECT_EQ(item->state().selected, find<QPushButton>(name)->isChecked()) << name;
    }
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(find("navCalendar"))->state().selected);
    for (const char* name : {"avatar", "profileBadge"})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(find(name))->text(QAccessible::Name), "Ada") << name;
    // An icon button's tooltip is its name, not a second reading of it.
    QAccessibleInterface* search = QAccessible::queryAccessibleInterface(find("searchToggle"));
    // The icon button's name is "Search", and its description stays empty rather than repeating
    // the tooltip.
    EXPECT_EQ(search->text(QAccessible::Name), "Search");
    EXPECT_TRUE(search->text(QAccessible::Description).isEmpty());
}

TEST_F(MainFrameTest, SearchKeepsItsQueryOnlyWhenAResultIsChosen) {
    frame->setLoaded(true);
    QSignalSpy queries(frame.get(), &MainFrame::onSearchQuery);
    QSignalSpy chosen(frame.get(), &MainFrame::onSearchResult);
    auto* field = find<QLineEdit>("searchField");
    QWidget* panel = find("searchResults");

    click("searchToggle");
    ASSERT_TRUE(field->isVisible());
    // The opened box is 250 px wide and takes the focus at once.
    EXPECT_EQ(find("searchBox")->width(), 250);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->placeholderText(), "Search this week's schedule");
    QTest::keyClicks(field, QStringLiteral("wa"));
    EXPECT_EQ(frame->state().searchQuery, "wa");
    EXPECT_EQ(queries.last().at(0).toString(), "wa");

    QList<SearchResultItem> results;
    for (int i = 0; i < 8; ++i)
        results << SearchResultItem{QString::number(i), QStringLiteral("2026-03-04"), QStringLiteral("09:30"),
                                    QStringLiteral("Walk %1").arg(i), QStringLiteral("life")};
    // Of the eight results, six are shown in the panel.
    frame->setSearchResults(results);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(visibleChildren(panel, "searchResult").size(), 6);

    // The search button closes the box and forgets the query.
    click("searchToggle");
    EXPECT_FALSE(field->isVisible());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(frame->state().searchQuery, "");
    click("searchToggle");
    EXPECT_EQ(field->text(), "");

    // Choosing a result closes the box but keeps the query for the next opening.
    QTest::keyClicks(field, QStringLiteral("walk"));
    // The third shown result is results.at(2), and the chosen signal carries that item.
    auto* third = qobject_cast<SearchResultButton*>(visibleChildren(panel, "searchResult").at(2));
    ASSERT_NE(third, nullptr);
    QTest::mouseClick(third, Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<SearchResultItem>(), results.at(2));
    EXPECT_FALSE(frame->state().searchOpen);
    // Choosing a result closes the box but keeps the query; reopening shows it, along with the six
    // results still held.
    EXPECT_EQ(frame->state().searchQuery, "walk");
    click("searchToggle");
    EXPECT_EQ(field->text(), "walk");
    EXPECT_EQ(visibleChildren(panel, "searchResult").size(), 6);

    frame->setSearchResults({});
    const QList<QWidget*> none = visibleChildren(panel, "searchNoResults");
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(qobject_cast<QLabel*>(none[0])->text(), "No matching events");
}

TEST_F(MainFrameTest, UserTextIsShownLiterally) {
    frame->setLoaded(true);
    const QString markup = QStringLiteral("<b>x</b> &amp;");
    click("searchToggle");
    QTest::keyClicks(find<QLineEdit>("searchField"), QStringLiteral("x"));
    frame->setSearchResults({{QStringLiteral("1"), QStringLiteral("2026-03-04"), QStringLiteral("09:00"),
                              markup, QStringLiteral("rest")}});
    auto* result = find<SearchResultButton>("searchResult");
    // The markup shows as its literal characters in the result's text and name, in the storage
    // error, which uses plain format, and in the profile name.
    EXPECT_EQ(result->text(), markup);
    EXPECT_EQ(result->accessibleName(), markup);

    frame->setStorageError(markup);
    auto* error = find<QLabel>("storageError");
    EXPECT_EQ(error->text(), markup);
    EXPECT_EQ(error->textFormat(), Qt::PlainText);

    frame->setProfileName(QStringLiteral("<i>Mi</i>"));
    EXPECT_EQ(find<QPushButton>("profileName")->text(), "<i>Mi</i>");
    // The avatar's initial is the name's first character, here the '<' of the markup.
    EXPECT_EQ(find<InitialBadge>("avatar")->initial(), "<");
}

TEST_F(MainFrameTest, RenameSavesTheTrimmedNameAndRefusesWhiteSpace) {
    frame->setLoaded(true);
    QSignalSpy renames(frame.get(), &MainFrame::onRenameProfile);
    RenameDialog* dialog = frame->renameDialog();
    auto* nameButton = find<QPushButton>("profileName");
    EXPECT_EQ(nameButton->accessibleName(), "Edit your name");

    QTest::mouseClick(nameButton, Qt::LeftButton);
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_TRUE(frame->state().textModal);
    EXPECT_EQ(frame->state().textModal->value, "Mira");
    EXPECT_EQ(dialog->field()->text(), "Mira");
    EXPECT_TRUE(dialog->field()->hasFocus());

    dialog->field()->clear();
    // A space, a tab and a space trim to nothing, so Save is disabled and Enter leaves the dialog
    // open.
    QTest::keyClicks(dialog->field(), QStringLiteral(" \t "));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Enter is ignored while the name is blank";
    EXPECT_EQ(renames.count(), 0);

    dialog->field()->clear();
    QTest::keyClicks(dialog->field(), QStringLiteral("  Ana Li  "));
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_EQ(renames.count(), 1);
    // The signal carries the name with its surrounding spaces trimmed.
    EXPECT_EQ(renames.at(0).at(0).toString(), "Ana Li");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(frame->state().textModal);
    EXPECT_TRUE(nameButton->hasFocus()) << "focus returns to where the dialog was opened from";

    // Enter confirms too, from the avatar this time.
    auto* avatar = find<InitialBadge>("avatar");
    // Renaming only emits the signal; the frame's stored name is unchanged, so the field reopens
    // with it and Enter sends it back as is.
    QTest::mouseClick(avatar, Qt::LeftButton);
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    ASSERT_EQ(renames.count(), 2);
    EXPECT_EQ(renames.at(1).at(0).toString(), "Mira");
}

TEST_F(MainFrameTest, RenameKeepsAStoredNameLongerThanALineEditsDefaultLimit) {
    frame->setLoaded(true);
    // 40000 characters is longer than QLineEdit's default maxLength of 32767, so the field must
    // lift that limit to hold the whole name and one more letter.
    const QString longName = QString(40000, QLatin1Char('n'));
    frame->setProfileName(longName);
    QSignalSpy renames(frame.get(), &MainFrame::onRenameProfile);
    QTest::mouseClick(find<QPushButton>("profileName"), Qt::LeftButton);
    RenameDialog* dialog = frame->renameDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->field()->text().size(), longName.size());
    QTest::keyClick(dialog->field(), Qt::Key_End);
    QTest::keyClicks(dialog->field(), QStringLiteral("a"));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    ASSERT_EQ(renames.count(), 1);
    EXPECT_EQ(renames.at(0).at(0).toString(), longName + QLatin1Char('a'));
}

TEST_F(MainFrameTest, ClosingTheRenameDialogChangesNothing) {
    frame->setLoaded(true);
    QSignalSpy renames(frame.get(), &MainFrame::onRenameProfile);
    RenameDialog* dialog = frame->renameDialog();
    auto* avatar = find<InitialBadge>("avatar");
    EXPECT_EQ(dialog->closeButton()->accessibleName(), "Close");

    enum class Path { Backdrop, CloseButton, Escape };
    for (Path path : {Path::Backdrop, Path::CloseButton, Path::Escape}) {
        QTest::mouseClick(avatar, Qt::LeftButton);
        ASSERT_TRUE(dialog->isVisible());
        QTest::keyClicks(dialog->field(), QStringLiteral(" changed"));
        switch (path) {
        case Path::Backdrop:
            // A press alone on the backdrop, at (10, 10) outside the card, is enough to close.
            QTest::mousePress(dialog, Qt::LeftButton, {}, QPoint(10, 10));
            break;
        case Path::CloseButton:
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            break;
        case Path::Escape:
            QTest::keyClick(dialog->field(), Qt::Key_Escape);
            break;
        }
        // Each of the three ways out closes without a rename, clears the text modal and gives the
        // focus back to the avatar.
        EXPECT_FALSE(dialog->isVisible()) << int(path);
        EXPECT_FALSE(frame->state().textModal) << int(path);
        EXPECT_TRUE(avatar->hasFocus()) << int(path);
    }
    EXPECT_EQ(renames.count(), 0);
    // The next opening starts from the stored name again.
    QTest::mouseClick(avatar, Qt::LeftButton);
    // The " changed" typed before each close is dropped; the field starts from the stored name.
    EXPECT_EQ(dialog->field()->text(), "Mira");
}

TEST_F(MainFrameTest, EmptyProfileNameShowsTheFallbackInitialInBothPlaces) {
    frame->setProfileName(QString());
    auto* avatar = find<InitialBadge>("avatar");
    auto* badge = find<InitialBadge>("profileBadge");
    // With an empty name both badges show the fallback initial, "C" in English, and they change to
    // the Chinese fallback as soon as the language changes.
    EXPECT_EQ(avatar->initial(), "C");
    EXPECT_EQ(badge->initial(), "C");
    EXPECT_EQ(find<QPushButton>("profileName")->text(), "");

    loc.setLanguage(Language::SimplifiedChinese);
    EXPECT_EQ(avatar->initial(), QStringLiteral("小"));
    EXPECT_EQ(badge->initial(), QStringLiteral("小"));

    frame->setProfileName(QStringLiteral("明月"));
    // A non-empty name takes over from the fallback with its first character.
    EXPECT_EQ(avatar->initial(), QStringLiteral("明"));
}

TEST_F(MainFrameTest, FocusButtonOnlyWorksWithALoadedDocument) {
    QSignalSpy opens(frame.get(), &MainFrame::onOpenFocus);
    FocusButton* button = frame->focusButton();
    EXPECT_EQ(button->property("guideTarget").toString(), "start-focus");
    // Before setLoaded(true) the button is disabled, and a click emits no onOpenFocus.
    EXPECT_FALSE(button->isEnabled()) << "before the document has loaded";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opens.count(), 0);

    frame->setLoaded(true);
    EXPECT_TRUE(button->isEnabled());
    frame->setFocusStatus(FocusButtonState::Running, 3723000);
    // 3723000 ms is 3723 s, that is 1 h 2 min 3 s, read as 1:02:03.
    EXPECT_EQ(button->accessibleName(), "Focus in progress 1:02:03");
    EXPECT_EQ(button->property("focusStatus").toString(), "running");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opens.count(), 1);
    // In the pending state the elapsed time is not part of the name.
    frame->setFocusStatus(FocusButtonState::Pending, 5000);
    EXPECT_EQ(button->accessibleName(), "Finish previous record");
    frame->setFocusStatus(FocusButtonState::Idle, 0);
    EXPECT_EQ(button->accessibleName(), "Start focus");

    // Any storage error disables the button again, and clearing it with an empty string enables
    // it.
    frame->setStorageError(QStringLiteral("REVISION_CONFLICT"));
    EXPECT_FALSE(button->isEnabled()) << "with a storage error";
    frame->setStorageError(QString());
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(MainFrameTest, OpenTimeCardFormatsBothDisplays) {
    QSignalSpy displays(frame.get(), &MainFrame::onWhitespaceDisplay);
    auto* value = find<QLabel>("openTimeValue");
    // With both values 0, the percent display shows "0%" and the hours display shows "0.0h".
    frame->setOpenTime(0, 0);
    EXPECT_EQ(value->text(), "0%");

    QTest::mouseClick(find("switchSecond"), Qt::LeftButton);
    EXPECT_EQ(frame->state().whitespaceDisplay, WhitespaceDisplay::Hours);
    ASSERT_EQ(displays.count(), 1);
    EXPECT_EQ(value->text(), "0.0h");

    const std::tuple<qint64, double, const char*> cases[] = {
        {90, 2, "1.5h"}, {9, 0, "0.2h"}, {5460, 100, "91.0h"}};
    for (const auto& [minutes, rate, text] : cases) {
        frame->setOpenTime(minutes, rate);
        EXPECT_EQ(value->text(), text);
    }
    QTest::mouseClick(find("switchFirst"), Qt::LeftButton);
    // Switching back shows the last rate that was set, 100.
    EXPECT_EQ(value->text(), "100%");
    EXPECT_EQ(find("openTimeSwitch")->accessibleName(), "This week's open-time display");
}

TEST_F(MainFrameTest, ContentStatesAndTheBanner) {
    auto* loading = find<LoadingView>("loadingView");
    QWidget* storage = find("storageRecoveryView");
    QWidget* banner = find("unexpectedExitBanner");
    // The banner is hidden behind the loading view even with incidents, and appears once the
    // document has loaded.
    frame->setDiagnosticIncidentCount(2);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->text(), "Opening your Calmora schedule…");
    EXPECT_FALSE(banner->isVisible()) << "no banner over the loading view";
    EXPECT_FALSE(calendarPage->isVisible());

    frame->setLoaded(true);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(calendarPage->isVisible());

    // Dismiss asks the diagnostics client, whose answer (no incident) hides the banner without a reload.
    QSignalSpy dismissals(frame.get(), &MainFrame::onDismissDiagnosticIncident);
    // This plays the diagnostics client answering "no incident" with nullopt, which hides the
    // banner.
    QObject::connect(frame.get(), &MainFrame::onDismissDiagnosticIncident, frame.get(),
                     [this] { frame->setDiagnosticIncidentCount(std::nullopt); });
    QTest::mouseClick(find("bannerDismiss"), Qt::LeftButton);
    EXPECT_EQ(dismissals.count(), 1);
    EXPECT_FALSE(banner->isVisible());
    // The hidden banner is also reported as invisible to accessibility.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(banner)->state().invisible);

    frame->setStorageError(QStringLiteral("读取失败: denied"));
    EXPECT_TRUE(storage->isVisible());
    EXPECT_FALSE(calendarPage->isVisible());
    // Navigating while the error stands changes the page, but the recovery view stays in place
    // until the error is cleared.
    click("navInsights");
    EXPECT_TRUE(storage->isVisible()) << "the recovery view stands in for every page";
    frame->setStorageError(QString());
    EXPECT_FALSE(storage->isVisible());
}

// Pages other than the calendar are built the first time they show, once, and never while the
// loading or recovery view stands in for them.
TEST_F(MainFrameTest, APageFactoryBuildsItsPageOnlyWhenThePageFirstShows) {
    int built = 0;
    QPointer<QWidget> insights;
    frame->setPageFactory(ShellPage::Insights, [&] {
        ++built;
        insights = new QWidget;
        insights->setObjectName(QStringLiteral("lazyInsights"));
        return insights.data();
    });
    // The document is not yet loaded, so the click makes Insights the active page without building
    // it.
    click("navInsights");
    EXPECT_EQ(built, 0) << "nothing is built behind the loading view";
    // The error is set before loading, so the recovery view covers Insights from the start;
    // clearing the error shows Insights and builds it once.
    frame->setStorageError(QStringLiteral("denied"));
    frame->setLoaded(true);
    EXPECT_EQ(built, 0) << "nor behind the recovery view";
    EXPECT_EQ(frame->page(ShellPage::Insights), nullptr);

    frame->setStorageError(QString());
    EXPECT_EQ(built, 1);
    ASSERT_TRUE(insights);
    EXPECT_TRUE(insights->isVisible());
    EXPECT_EQ(frame->page(ShellPage::Insights), insights.data());
    click("navCalendar");
    click("navInsights");
    // ensurePage returns the page already built instead of calling the factory again.
    EXPECT_EQ(frame->ensurePage(ShellPage::Insights), insights.data());
    EXPECT_EQ(built, 1) << "built once";

    // Asked for before it shows (a guide step waiting for its target, a test): built then.
    int projectsBuilt = 0;
    frame->setPageFactory(ShellPage::Projects, [&] {
        ++projectsBuilt;
        return new QWidget;
    });
    EXPECT_EQ(projectsBuilt, 0);
    // ensurePage builds a page that has never shown, on demand.
    EXPECT_NE(frame->ensurePage(ShellPage::Projects), nullptr);
    EXPECT_EQ(projectsBuilt, 1);
}

// A page with a wide minimum (the week) does not widen the others: each takes the content's width.
TEST_F(MainFrameTest, OnlyTheShownPageSetsTheContentsMinimumWidth) {
    calendarPage->setMinimumWidth(3000);
    auto* insights = new QWidget;
    frame->setPage(ShellPage::Insights, insights);
    frame->setLoaded(true);
    click("navInsights");
    auto* content = find<QWidget>("contentArea");
    QTRY_VERIFY(insights->isVisible());
    // Insights stays narrower than the content area, while the calendar's 3000 px minimum applies
    // only when it is shown.
    QTRY_VERIFY(insights->width() < content->width());
    click("navCalendar");
    QTRY_COMPARE(calendarPage->width(), 3000);
}

TEST_F(MainFrameTest, EveryTextFollowsALanguageChangeAtOnce) {
    frame->setSaveState(SaveState::Error);
    // The rename dialog is built by the first call to renameDialog(), made before the switch so
    // the test can check it follows the language too.
    EXPECT_EQ(frame->findChild<RenameDialog*>(), nullptr) << "no dialog is built before it is needed";
    frame->renameDialog(); // built before the change, so it must follow it
    loc.setLanguage(Language::SimplifiedChinese);
    EXPECT_EQ(find<QPushButton>("navCalendar")->text(), loc.text("nav", "calendar"));
    EXPECT_EQ(find<QLabel>("pageTitle")->text(), loc.text("pageTitle", "calendar"));
    // The year and month follow the Chinese format for the anchor week of March 2026.
    EXPECT_EQ(find<QLabel>("headerYearMonth")->text(), QStringLiteral("2026年3月"));
    EXPECT_EQ(find<LoadingView>("loadingView")->text(), loc.text("loadingSchedule", "calendar"));
    // The save status comes from SaveState::Error, set before the switch.
    EXPECT_EQ(find<QLabel>("saveStatus")->text(), loc.text("saveFailed"));
    EXPECT_EQ(find<QLabel>("brandName")->text(), QStringLiteral("小留白"));
    EXPECT_EQ(find<IconButton>("searchToggle")->accessibleName(), loc.text("search", "calendar"));
    EXPECT_EQ(frame->focusButton()->accessibleName(), loc.text("startFocus", "calendar"));
    EXPECT_EQ(find<QPushButton>("renameSave")->text(), loc.text("save"));
}

TEST_F(MainFrameTest, NarrowWindowsCutTheRightPartAndUseTheSmallerPadding) {
    QWidget* root = find("frameRoot");
    QWidget* content = find("contentBody");
    // At 1280 px the content's padding is 42 px on the left and 44 px at the bottom; at 1250 the
    // left padding drops to 28.
    EXPECT_EQ(content->layout()->contentsMargins().left(), 42);
    EXPECT_EQ(content->layout()->contentsMargins().bottom(), 44);
    frame->resize(1250, 800);
    EXPECT_EQ(content->layout()->contentsMargins().left(), 28);
    frame->resize(1000, 700);
    // Below its minimum the root stays 1180 px wide at x = 0, so the right part is cut off while
    // the sidebar keeps 236 px and the top bar 106 px.
    EXPECT_EQ(root->width(), 1180);
    EXPECT_EQ(root->x(), 0);
    EXPECT_EQ(find("sidebar")->width(), 236);
    EXPECT_EQ(find("topBar")->height(), 106);
}

} // namespace
} // namespace calmora::ui
