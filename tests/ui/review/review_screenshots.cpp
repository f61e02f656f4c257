// Saves PNGs of the insights charts (1, 4, 8 and 12 weeks, with a tooltip showing), of the share card in
// every theme, of the insights page in the frame (every range, empty and busy, a tooltip showing, whole and
// as the window shows it) and of the share dialog (every theme, both languages, two window sizes), for
// looking at them. Not a test: run it by hand with an output folder, e.g. review_screenshots /tmp/shots.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include "tests/domain/planner/week_test_support.h"
#include "tests/ui/review/review_fixture.h"
#include "tests/ui/support/fake_clock.h"
#include "ui/i18n/Localization.h"
#include "ui/review/InsightsView.h"
#include "ui/review/ShareCardPainter.h"
#include "ui/review/ShareDialog.h"
#include "ui/review/insights_charts.h"
#include "ui/shell/MainFrame.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/charts/ColumnChart.h"
#include "ui/widgets/charts/LineChart.h"
#include "ui/widgets/fonts.h"

using namespace calmora;

namespace {

// A chart on a white card, hovered over one item.
template <class Chart> QImage shoot(Chart& chart, QSize size, int hover) {
    // The chart is a top-level window at the given size, so grab() captures just the chart.
    chart.resize(size);
    chart.show();
    // If the window never comes on screen, the result is a null image, and saving it writes no
    // file.
    if (!QTest::qWaitForWindowExposed(&chart))
        return {};
    if (hover >= 0)
        QTest::mouseMove(&chart, chart.itemArea(hover).center().toPoint());
    return chart.grab().toImage();
}

// The insights page in the frame, as the window shows it after `setup`.
struct Framed {
    // The fake clock stands in for the frame's clock; the page has its own fixed clock in its
    // services.
    calmora::testing::FakeClock clock;
    ui::MainFrame frame;
    ui::InsightsView* page;

    Framed(ui::Localization& loc, const domain::AppData& data, domain::LocalDateTime anchor, QSize size)
        : frame(loc, clock) {
        ui::InsightsView::Services services;
        // The page's clock is the anchor itself, so "today" on these pages is that same moment.
        services.now = [anchor] { return anchor; };
        page = new ui::InsightsView(loc, services);
        frame.setPage(domain::ShellPage::Insights, page);
        // Giving the page the frame's dialog layer makes the share dialog open inside the frame,
        // so a grab of the frame includes it.
        page->setDialogLayer(frame.dialogLayer());
        page->setData(data);
        page->setAnchor(anchor);
        frame.setLoaded(true);
        frame.setSaveState(ui::SaveState::Saved);
        frame.setProfileName(QString::fromStdString(data.profileName));
        frame.setOpenTime(4980, 91);
        // Navigating the frame's state to Insights makes the frame show this page.
        frame.setState(domain::navigate(frame.state(), domain::ShellPage::Insights));
        // The frame's anchor is the same Wednesday, 25 March at 15:00, that the callers pass as
        // `anchor`.
        frame.setAnchor(QDateTime(QDate(2026, 3, 25), QTime(15, 0)));
        frame.resize(size);
        frame.show();
        (void)QTest::qWaitForWindowExposed(&frame);
    }

    // As the window would show it: the layout requests that ripple up through the frame settled first.
    QImage shot(QWidget* widget) {
        // A 30 ms wait lets the event loop handle posted layout requests before the grab.
        QTest::qWait(30);
        return widget->grab().toImage();
    }
};

void shootPages(ui::Localization& loc, const QString& out, const QString& tag) {
    const auto busy = test::livedWeeks();
    const auto anchor = test::at(2026, 3, 25, 15);
    for (int weeks : domain::kInsightsRanges) {
        for (bool empty : {false, true}) {
            // A fresh frame for each shot, so nothing from the previous range or data carries
            // over.
            Framed f(loc, empty ? domain::AppData{} : busy, anchor, QSize(1280, 860));
            f.page->setRangeWeeks(weeks);
            const QString name = QStringLiteral("%1/page-%2-weeks-%3-%4")
                                     .arg(out)
                                     .arg(weeks)
                                     .arg(empty ? "empty" : "busy", tag);
            if (!empty) {
                // A tooltip over the busiest point.
                ui::charts::ChartView* chart =
                    weeks == 1 ? static_cast<ui::charts::ChartView*>(f.page->columnChart())
                               : f.page->lineChart();
                // One week hovers column 2, Wednesday. Longer ranges hover the next-to-last point,
                // e.g. four weeks give point 2, the week of 16 March.
                QTest::mouseMove(chart, chart->itemArea(weeks == 1 ? 2 : weeks - 2).center().toPoint());
            }
            // Each pass writes the page alone, at its full size, and the whole frame.
            f.shot(f.page).save(name + QStringLiteral("-whole.png"));
            f.shot(&f.frame).save(name + QStringLiteral("-window.png"));
        }
    }
    // A chosen category and a narrow window with stacked charts.
    Framed narrow(loc, busy, anchor, QSize(1179, 860));
    narrow.page->setRangeWeeks(4);
    // The category is chosen directly, without a click on a bar or a button.
    narrow.page->select(domain::DetailSelection::ofCategory(domain::EventType::Health));
    narrow.shot(narrow.page).save(QStringLiteral("%1/page-narrow-category-%2.png").arg(out, tag));
}

void shootDialogs(ui::Localization& loc, const QString& out, const QString& tag) {
    const auto data = test::livedWeeks();
    const auto anchor = test::at(2026, 3, 25, 15);
    // Every theme at both sizes, each in its own frame.
    for (QSize size : {QSize(1280, 860), QSize(1180, 760)}) {
        for (auto theme : domain::kShareThemes) {
            Framed f(loc, data, anchor, size);
            f.page->openShare();
            ui::ShareDialog* dialog = f.page->shareDialog();
            // All theme buttons share the object name "shareTheme", and the one whose "theme"
            // property matches the theme's name is clicked.
            for (auto* b : dialog->findChildren<QAbstractButton*>("shareTheme"))
                if (b->property("theme").toString() == QLatin1String(domain::shareThemeName(theme).data()))
                    b->click();
            // Meadow also flips the show toggle and Dusk fills in a reflection, so the shots cover
            // those states too. A missing widget just skips the step.
            if (theme == domain::ShareTheme::Meadow)
                if (auto* show = dialog->findChild<QAbstractButton*>("shareShowToggle"))
                    show->click();
            if (theme == domain::ShareTheme::Dusk)
                if (auto* reflection = dialog->findChild<QPlainTextEdit*>("shareReflection"))
                    reflection->setPlainText(loc.language() == domain::Language::English
                                                 ? QStringLiteral("Kept Sunday afternoons for the family.")
                                                 : QStringLiteral("把周日下午留给了家人。"));
            // E.g. "dialog-1180x760-<theme>-<tag>.png".
            f.shot(&f.frame).save(QStringLiteral("%1/dialog-%2x%3-%4-%5.png")
                                    .arg(out)
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(QLatin1String(domain::shareThemeName(theme).data()), tag));
        }
    }
    // The card in English on a Chinese interface, and a week with nothing to share.
    Framed f(loc, data, anchor, QSize(1280, 860));
    f.page->openShare();
    // The card language is switched to English through the button whose "language" property is
    // "en". In the Chinese pass this gives an English card on a Chinese interface.
    for (auto* b : f.page->shareDialog()->findChildren<QAbstractButton*>("shareLanguage"))
        if (b->property("language").toString() == QLatin1String("en"))
            b->click();
    f.shot(&f.frame).save(QStringLiteral("%1/dialog-card-english-%2.png").arg(out, tag));
    // Empty data shows the dialog for a week with nothing to share.
    Framed e(loc, domain::AppData{}, anchor, QSize(1280, 860));
    e.page->openShare();
    e.shot(&e.frame).save(QStringLiteral("%1/dialog-empty-%2.png").arg(out, tag));
}

} // namespace

int main(int argc, char** argv) {
    // Without a display the run uses the offscreen platform. An explicit QT_QPA_PLATFORM is left
    // alone, and the variable must be set before QApplication exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadShippedFonts();
    QApplication::setFont(ui::textFont(14));
    // With no argument, shots go to "review-shots" under the working directory, and mkpath creates
    // the folder if needed.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("review-shots");
    QDir().mkpath(out);
    ui::Localization loc;
    // Without the translation tables no text could be drawn, so the run stops with exit code 1.
    if (!loc.loadBundledTables())
        return 1;
    const auto data = test::livedWeeks();
    const auto anchor = test::at(2026, 3, 25, 15);

    for (auto language : domain::kLanguages) {
        loc.setLanguage(language);
        // The language tag ends every file name, so the passes do not overwrite each other.
        const QString tag = QString::fromLatin1(domain::languageTag(language).data());
        for (int weeks : domain::kInsightsRanges) {
            const auto summary = domain::summarizeRange(data.events, anchor, weeks, language, loc.translator());
            QImage chart;
            if (weeks == 1) {
                ui::charts::ColumnChart columns;
                auto rhythm = ui::rhythmColumns(summary, loc);
                columns.setColumns(std::move(rhythm.columns), rhythm.average);
                // One week hovers column 2, Wednesday 25 March, and longer ranges hover the
                // next-to-last point.
                chart = shoot(columns, QSize(560, 228), 2);
            } else {
                ui::charts::LineChart lines;
                lines.setData(ui::trendLines(summary, loc));
                chart = shoot(lines, QSize(560, 228), weeks - 2);
            }
            chart.save(QStringLiteral("%1/chart-%2-weeks-%3.png").arg(out).arg(weeks).arg(tag));
            ui::charts::BarChart bars;
            bars.setBars(ui::balanceBars(summary, loc));
            // Only the one-week pass hovers a bar, bar 1; -1 leaves the bars unhovered.
            shoot(bars, QSize(400, 172), weeks == 1 ? 1 : -1)
                .save(QStringLiteral("%1/bars-%2-weeks-%3.png").arg(out).arg(weeks).arg(tag));
        }

        // The three themes side by side, then each card at full size.
        const auto week = domain::summarizeShareWeek(data, anchor, language, anchor);
        // Three cards of 540 × 675 with 10 px at each edge and between cards: 10 + 540 + 10 + 540
        // + 10 + 540 + 10 = 1660 wide, 675 + 20 high.
        QImage strip(3 * 540 + 40, 675 + 20, QImage::Format_RGB32);
        strip.fill(Qt::white);
        QPainter p(&strip);
        int x = 10;
        for (auto theme : domain::kShareThemes) {
            domain::ShareCardOptions options;
            options.theme = theme;
            options.language = language;
            options.parts.name = true;
            options.reflection =
                language == domain::Language::English
                    ? "I kept Sunday afternoons for the family, and it showed in the rest of "
                      "the week: slower mornings, fewer late nights, more walks."
                    : "这周把周日下午留给了家人，其余几天也因此慢了下来：早晨从容，晚上早睡，多走了几次路。";
            const auto content = domain::shareCardContent(week, options, data.profileName, loc.translator());
            const QImage card = ui::renderShareCardImage(content);
            card.save(QStringLiteral("%1/card-%2-%3.png")
                          .arg(out, QString::fromLatin1(domain::shareThemeName(theme).data()), tag));
            // Each card is drawn into a 540 × 675 rectangle, half of the card's 1080 × 1350, and x
            // moves on by 550 for the next one.
            p.drawImage(QRectF(x, 10, 540, 675), card);
            x += 550;
        }
        // Painting ends before the strip is saved.
        p.end();
        strip.save(QStringLiteral("%1/cards-%2.png").arg(out, tag));

        // A sparse week: only open time and a line.
        domain::ShareCardOptions sparse;
        sparse.language = language;
        sparse.theme = domain::ShareTheme::Dusk;
        sparse.reflection = language == domain::Language::English ? "A quiet week." : "安静的一周。";
        // Empty data over a week in June 2025, so the card has almost nothing but open time and
        // the line.
        const auto empty = domain::summarizeShareWeek(domain::AppData{}, test::at(2025, 6, 4), language, anchor);
        ui::renderShareCardImage(domain::shareCardContent(empty, sparse, "", loc.translator()))
            .save(QStringLiteral("%1/card-sparse-%2.png").arg(out, tag));

        // The page and dialog shots run inside the language loop, once per language.
        shootPages(loc, out, tag);
        shootDialogs(loc, out, tag);
    }
    return 0;
}
