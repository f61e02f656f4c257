// The insights page as a user meets it: clicks and keys on the charts choose the records listed, the range
// tabs and the week navigation start the selection again, the records name their source, the empty states
// and the narrow layout.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "tests/domain/planner/event_builders.h"
#include "tests/domain/planner/week_test_support.h"
#include "tests/ui/review/review_fixture.h"
#include "ui/i18n/Localization.h"
#include "ui/review/InsightsRecordList.h"
#include "ui/review/InsightsView.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/charts/BarChart.h"
#include "ui/widgets/charts/ColumnChart.h"
#include "ui/widgets/charts/LineChart.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Readable failures: the selection in its text form.
void PrintTo(const DetailSelection& selection, std::ostream* os) {
    *os << selection.text();
}

namespace {

using test::at;

// The page in a window of its own, over a fixed clock; the window plays the shell and hands every anchor
// the page asks for straight back.
struct Page {
    // Every text on the page comes from this Localization; the last test switches its language on
    // the live page and expects the labels to change without a rebuild.
    Localization loc;
    LocalDateTime now = at(2026, 3, 25, 15); // Wednesday
    // Twelve lived weeks ending with the week of Monday 23 March, so the opening one-week range
    // over `now` is a busy week.
    AppData data = test::livedWeeks();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    InsightsView* page = nullptr;
    // Each anchor the page asked for through anchorChanged, in order; the navigation test reads
    // the latest entries.
    std::vector<LocalDateTime> moves;

    // The default width of 1280 is above the 1180 that the narrow-window test finds still side by
    // side, so the chart cards share a row unless a test asks otherwise.
    explicit Page(int width = 1280, Language language = Language::English) {
        // Fonts and the application style go in before the page is built, so the layout the tests
        // measure uses them.
        loadShippedFonts();
        (void)loc.loadBundledTables();
        loc.setLanguage(language);
        installApplicationStyle();
        auto* layout = new QVBoxLayout(window.get());
        InsightsView::Services services;
        // The lambdas here capture `this`, so a Page must stay where it was built; the tests only
        // ever create it in place.
        services.now = [this] { return now; };
        page = new InsightsView(loc, services, window.get());
        layout->addWidget(page);
        page->setData(data);
        page->setAnchor(now);
        // This connection plays the shell: it records the anchor and passes it straight back
        // through setAnchor. Without the second step the buttons would only emit, and summary()
        // would stay on the old week. Using the page as context ends the connection with the page.
        QObject::connect(page, &InsightsView::anchorChanged, page, [this](LocalDateTime a) {
            moves.push_back(a);
            page->setAnchor(a);
        });
        // Only the width matters to the layout tests; a height of 1400 leaves room for the whole
        // page.
        window->resize(width, 1400);
        window->show();
        // Visibility checks and clicks need the window on screen and laid out first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Looks the child up by object name anywhere under the window and gives null when no child has
    // that name.
    template <class T> T* find(const char* name) const { return window->findChild<T*>(name); }
    QString detailsTitle() const { return find<QLabel>("insightsDetailsTitle")->text(); }
    std::vector<InsightsRecordRow> records() const { return page->recordList()->records()->rows(); }
    // Every listed record's date lies from `from` to `to`.
    bool recordsWithin(const QString& from, const QString& to) const {
        for (const auto& row : records()) {
            // The first ten characters of a line are its date, e.g. "2026-03-23 · 10:00 · 50
            // minutes" gives "2026-03-23". ISO dates in this form sort as strings, so plain
            // comparison is enough.
            const QString date = row.line.left(10);
            if (date < from || date > to)
                return false;
        }
        // An empty list counts as failure, so a check cannot pass with nothing listed.
        return !records().empty();
    }
    void chooseRange(int weeks) const {
        // Range buttons are named by their week count, e.g. chooseRange(8) clicks
        // "insightsRange8".
        QTest::mouseClick(find<QPushButton>(qPrintable(QStringLiteral("insightsRange%1").arg(weeks))),
                          Qt::LeftButton);
    }
};

TEST(InsightsPage, ClickingAColumnAPointOrABarListsItsRecords) {
    Page p;
    // The daily walk alone gives seven records in the week, so more than seven shows that the
    // other series are listed as well.
    const auto all = p.records().size();
    ASSERT_GT(all, 7u);
    EXPECT_EQ(p.detailsTitle(), "All records this week");

    // One week: the Wednesday's column lists that day only.
    auto* columns = p.page->columnChart();
    ASSERT_TRUE(columns->isVisible());
    // Columns run from Monday, so index 2 of the week of 23 March is Wednesday 25 March.
    QTest::mouseClick(columns, Qt::LeftButton, {}, columns->layout().columns[2].center().toPoint());
    EXPECT_EQ(p.page->selection(), DetailSelection::period("2026-03-25"));
    EXPECT_EQ(p.detailsTitle(), "Records for selected date");
    EXPECT_TRUE(p.recordsWithin("2026-03-25", "2026-03-25"));
    EXPECT_EQ(p.find<QComboBox>("insightsDetailsSelector")->currentData(Qt::UserRole + 1).toString(),
              "period:2026-03-25");

    // Eight weeks: a point lists its Monday to Sunday.
    p.chooseRange(8);
    auto* lines = p.page->lineChart();
    ASSERT_TRUE(lines->isVisible());
    EXPECT_EQ(p.page->selection(), DetailSelection::all());
    // Eight weeks ending with the week of 23 March start on 2 February, so point 5 of series 0 is
    // the week of 9 March, listed from 9 to 15 March.
    QTest::mouseClick(lines, Qt::LeftButton, {}, lines->pointPosition(0, 5).toPoint());
    // A week is selected by the date of its Monday.
    EXPECT_EQ(p.page->selection(), DetailSelection::period("2026-03-09"));
    EXPECT_EQ(p.detailsTitle(), "Records for selected week");
    EXPECT_TRUE(p.recordsWithin("2026-03-09", "2026-03-15"));

    // A bar lists its category and marks its button.
    auto* bars = p.page->barChart();
    // Bar 1 is Health here; the keyboard test reaches Life at bar 2.
    QTest::mouseClick(bars, Qt::LeftButton, {}, bars->itemArea(1).center().toPoint());
    EXPECT_EQ(p.page->selection(), DetailSelection::ofCategory(EventType::Health));
    EXPECT_EQ(p.detailsTitle(), "Health");
    // Choosing one category unchecks the others, so only Health's button stays checked.
    EXPECT_TRUE(p.find<QPushButton>("insightsCategory_health")->isChecked());
    EXPECT_FALSE(p.find<QPushButton>("insightsCategory_rest")->isChecked());
    for (const auto& row : p.records())
        EXPECT_EQ(row.source, "Health");

    // The category buttons do the same.
    QTest::mouseClick(p.find<QPushButton>("insightsCategory_life"), Qt::LeftButton);
    EXPECT_EQ(p.page->selection(), DetailSelection::ofCategory(EventType::Life));
    EXPECT_FALSE(p.find<QPushButton>("insightsCategory_health")->isChecked());
}

TEST(InsightsPage, ArrowKeysAndEnterOnAChartSelectToo) {
    Page p;
    // Key clicks only reach the focused chart once its window is the active one.
    p.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.window.get()));
    auto* columns = p.page->columnChart();
    columns->setFocus(Qt::TabFocusReason);
    QTest::keyClick(columns, Qt::Key_Right);
    QTest::keyClick(columns, Qt::Key_Right);
    // Focus starts on the first column, Monday; two Right steps reach Wednesday 25 March, and
    // Return selects it.
    QTest::keyClick(columns, Qt::Key_Return);
    EXPECT_EQ(p.page->selection(), DetailSelection::period("2026-03-25"));

    p.chooseRange(4);
    auto* lines = p.page->lineChart();
    lines->setFocus(Qt::TabFocusReason);
    // In four weeks the points are the weeks of 2, 9, 16 and 23 March. End goes to the last point
    // and Left steps back to 16 March. The keypad Enter selects just as Return does.
    QTest::keyClick(lines, Qt::Key_End);
    QTest::keyClick(lines, Qt::Key_Left);
    QTest::keyClick(lines, Qt::Key_Enter);
    EXPECT_EQ(p.page->selection(), DetailSelection::period("2026-03-16"));

    auto* bars = p.page->barChart();
    bars->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bars, Qt::Key_Down);
    QTest::keyClick(bars, Qt::Key_Down);
    // From the first bar, two Down steps reach the third bar, Life, and Space selects it like
    // Return.
    QTest::keyClick(bars, Qt::Key_Space);
    EXPECT_EQ(p.page->selection(), DetailSelection::ofCategory(EventType::Life));

    // The details selector chooses as well.
    auto* selector = p.find<QComboBox>("insightsDetailsSelector");
    // Selector entries carry the selection's text in role UserRole + 1, e.g. "category:rest".
    const int rest = selector->findData("category:rest", Qt::UserRole + 1);
    ASSERT_GE(rest, 0);
    selector->setFocus();
    selector->setCurrentIndex(rest);
    // setCurrentIndex does not emit activated on its own, so the signal a user's pick would send
    // is emitted by hand.
    emit selector->activated(rest);
    EXPECT_EQ(p.page->selection(), DetailSelection::ofCategory(EventType::Rest));
}

TEST(InsightsPage, ChangingTheRangeOrTheWeekStartsTheSelectionAgain) {
    Page p;
    // Choosing Rest first makes the reset to all records visible after the range click.
    QTest::mouseClick(p.find<QPushButton>("insightsCategory_rest"), Qt::LeftButton);
    p.chooseRange(4);
    EXPECT_EQ(p.page->selection(), DetailSelection::all());
    EXPECT_EQ(p.detailsTitle(), "All records in this range");
    EXPECT_TRUE(p.find<QPushButton>("insightsRange4")->isChecked());
    // Four weeks ending with the anchor's week run from Monday 2 March to Sunday 29 March.
    EXPECT_EQ(p.find<QLabel>("insightsRangeLabel")->text(),
              QString::fromUtf8("Last 4 weeks · Mar 2 — Mar 29"));

    // Previous week: the anchor's date at midnight, seven days earlier; the range stays.
    QTest::mouseClick(p.find<QPushButton>("insightsCategory_rest"), Qt::LeftButton);
    QTest::mouseClick(p.find<IconButton>("insightsPreviousWeek"), Qt::LeftButton);
    ASSERT_EQ(p.moves.size(), 1u);
    // The anchor, Wednesday 25 March at 15:00, becomes Wednesday 18 March at 00:00.
    EXPECT_EQ(p.moves[0], at(2026, 3, 18, 0));
    EXPECT_EQ(p.page->selection(), DetailSelection::all());
    EXPECT_EQ(p.page->rangeWeeks(), 4);
    // The week of 18 March ends on Sunday 22 March, which shows that the anchor passed back by the
    // window reached the page.
    EXPECT_EQ(p.page->summary().end, "2026-03-22");

    QTest::mouseClick(p.find<QPushButton>("insightsCategory_rest"), Qt::LeftButton);
    QTest::mouseClick(p.find<IconButton>("insightsNextWeek"), Qt::LeftButton);
    // Two steps forward from 18 March go through 25 March and land on 1 April, again at midnight.
    QTest::mouseClick(p.find<IconButton>("insightsNextWeek"), Qt::LeftButton);
    EXPECT_EQ(p.moves.back(), at(2026, 4, 1, 0));
    EXPECT_EQ(p.page->selection(), DetailSelection::all());

    // Today: the present moment itself.
    QTest::mouseClick(p.find<QPushButton>("insightsCategory_rest"), Qt::LeftButton);
    QTest::mouseClick(p.find<QPushButton>("insightsToday"), Qt::LeftButton);
    // Today hands back the clock's own moment, 15:00 included, not a midnight.
    EXPECT_EQ(p.moves.back(), p.now);
    EXPECT_EQ(p.page->selection(), DetailSelection::all());

    // New content keeps the selection.
    QTest::mouseClick(p.find<QPushButton>("insightsCategory_rest"), Qt::LeftButton);
    // Passing in the same data again goes through the content path, which keeps Rest selected.
    p.page->setData(p.data);
    EXPECT_EQ(p.page->selection(), DetailSelection::ofCategory(EventType::Rest));

    // Leaving the page starts it again at one week.
    p.page->hide();
    p.page->show();
    EXPECT_EQ(p.page->rangeWeeks(), 1);
    EXPECT_EQ(p.page->selection(), DetailSelection::all());
    EXPECT_TRUE(p.find<QPushButton>("insightsRange1")->isChecked());
}

TEST(InsightsPage, RecordsSitInTwoColumns) {
    Page p;
    auto* list = p.page->recordList();
    ASSERT_GE(list->records()->rowCount(), 4);
    const QRect first = list->visualRect(list->records()->index(0));
    const QRect second = list->visualRect(list->records()->index(1));
    const QRect third = list->visualRect(list->records()->index(2));
    // The first two records share a row, the second to the right of the first, and the third
    // starts the next row.
    EXPECT_EQ(first.top(), second.top());
    EXPECT_GT(second.left(), first.right() - 1);
    EXPECT_GT(third.top(), first.bottom() - 1);
    // Records fill rows two at a time and an odd count rounds up, e.g. 9 records give (9 + 1) / 2
    // = 5 rows.
    EXPECT_EQ(list->height(), (list->records()->rowCount() + 1) / 2 * InsightsRecordList::kRowHeight);
}

TEST(InsightsPage, RecordsNameTheirProjectFocusOrCategory) {
    Page p;
    AppData data;
    // A project that exists in the data, so a record linked to it is named by the project's name.
    data.projects.push_back({"kept", "Archived garden", "", "#5B8DEF", true, "2026-01-05T08:30:12.345Z"});
    auto linked = test::event("a", "2026-03-23", "09:00", 25, EventType::Focus);
    linked.projectId = "kept";
    auto gone = test::event("b", "2026-03-23", "10:00", 50, EventType::Focus);
    // No project has the id "deleted", so this record falls back to "Unlinked project".
    gone.projectId = "deleted";
    auto bare = test::event("c", "2026-03-24", "09:00", 30, EventType::Focus);
    auto rest = test::event("d", "2026-03-24", "13:00", 60, EventType::Rest);
    // The markup is kept as literal text in the row's title.
    rest.title = "<b>nap</b>";
    data.events = domain::EventList({linked, gone, bare, rest});
    // This replaces the lived weeks. The anchor stays on the week of 23 March, so all four records
    // fall in the range and come back in the order a, b, c, d.
    p.page->setData(data);

    const auto rows = p.records();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].source, "Archived garden");
    EXPECT_EQ(rows[1].source, "Unlinked project");
    EXPECT_EQ(rows[2].source, "Focus");
    EXPECT_EQ(rows[3].source, "Rest");
    EXPECT_EQ(rows[3].title, "<b>nap</b>");
    // The line joins date, time and duration in minutes.
    EXPECT_EQ(rows[1].line, QString::fromUtf8("2026-03-23 · 10:00 · 50 minutes"));
    // 105 focus minutes in three records: 1.75 hours read 1.8 (halves up), an average of 35 minutes.
    EXPECT_EQ(p.find<QLabel>("insightsFocusFigureValue")->text(), "1.8");
    EXPECT_EQ(p.find<QLabel>("insightsAverageFigureValue")->text(), "35");
}

TEST(InsightsPage, EmptyRangesShowTheirEmptyTexts) {
    Page p;
    p.page->setData(AppData{});
    // With no data, both chart cards show their empty texts instead of charts.
    EXPECT_TRUE(p.find<QWidget>("insightsRhythmEmpty")->isVisible());
    EXPECT_TRUE(p.find<QWidget>("insightsBalanceEmpty")->isVisible());
    EXPECT_FALSE(p.page->columnChart()->isVisible());
    // Hours show one decimal even at zero, while the average shows whole minutes.
    EXPECT_EQ(p.find<QLabel>("insightsFocusFigureValue")->text(), "0.0");
    EXPECT_EQ(p.find<QLabel>("insightsLifeFigureValue")->text(), "0.0");
    EXPECT_EQ(p.find<QLabel>("insightsAverageFigureValue")->text(), "0");
    EXPECT_EQ(p.find<QLabel>("insightsReflection")->text(),
              "No focus sessions yet. Find a blank 30-minute slot and begin gently.");
    EXPECT_TRUE(p.find<QLabel>("insightsNoRecords")->isVisible());
    EXPECT_FALSE(p.page->recordList()->isVisible());
    // A category button reads its name, two spaces and its share of the time, here 0%.
    EXPECT_EQ(p.find<QPushButton>("insightsCategory_rest")->text(), "Rest  0%");

    // Only life commitments: the rhythm chart shows, the reflection still has no focus.
    AppData life;
    // One Rest hour on Tuesday 24 March, inside the anchor's week.
    life.events = domain::EventList({test::event("r", "2026-03-24", "13:00", 60, EventType::Rest)});
    p.page->setData(life);
    EXPECT_TRUE(p.page->columnChart()->isVisible());
    EXPECT_TRUE(p.page->barChart()->isVisible());
    EXPECT_EQ(p.find<QLabel>("insightsReflection")->text(),
              "No focus sessions yet. Find a blank 30-minute slot and begin gently.");
    // The only record is Rest, so Rest holds all of the time.
    EXPECT_EQ(p.find<QPushButton>("insightsCategory_rest")->text(), "Rest  100%");
}

TEST(InsightsPage, NarrowWindowsStackTheChartCards) {
    // At a window width of 1180 the cards are still side by side, and at 1179 they stack.
    Page p(1180);
    auto* rhythm = p.find<QWidget>("insightsRhythmCard");
    auto* balance = p.find<QWidget>("insightsBalanceCard");
    EXPECT_FALSE(p.page->isStacked());
    EXPECT_EQ(rhythm->y(), balance->y());
    // Side by side, the rhythm card is the wider of the two.
    EXPECT_GT(rhythm->width(), balance->width());
    p.window->resize(1179, 1400);
    // A resize relayouts through the event loop, so QTRY_VERIFY polls until the change shows
    // instead of checking once.
    QTRY_VERIFY(p.page->isStacked());
    // Stacked, the balance card starts below the bottom of the rhythm card.
    QTRY_VERIFY(balance->y() > rhythm->y() + rhythm->height() - 1);
    p.window->resize(1400, 1400);
    QTRY_VERIFY(!p.page->isStacked());
}

TEST(InsightsPage, GuideTargetsAndTextsFollowTheLanguage) {
    Page p(1280, Language::SimplifiedChinese);
    // Guide targets are fixed names that do not change with the language.
    EXPECT_EQ(p.find<QWidget>("insightsFocusFigure")->property("guideTarget"), "focus-insight");
    EXPECT_EQ(p.find<QWidget>("insightsLifeFigure")->property("guideTarget"), "life-insight");
    EXPECT_EQ(p.find<QWidget>("insightsReflectionLine")->property("guideTarget"), "whitespace-insight");
    // The expected text comes from the same table the page uses, not from a literal.
    EXPECT_EQ(p.find<QPushButton>("insightsShare")->text(), p.loc.text("open", "share"));
    EXPECT_EQ(p.find<QLabel>("insightsRangeLabel")->text(), QString::fromUtf8("3月23日 — 3月29日"));
    p.loc.setLanguage(Language::English);
    // A single-week range shows only its dates, without the "Last 4 weeks ·" prefix of longer
    // ranges.
    EXPECT_EQ(p.find<QLabel>("insightsRangeLabel")->text(), QString::fromUtf8("Mar 23 — Mar 29"));
    EXPECT_EQ(p.find<QPushButton>("insightsShare")->text(), "Share this week");
}

} // namespace
} // namespace calmora::ui
