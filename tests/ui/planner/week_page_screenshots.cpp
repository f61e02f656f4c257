// Saves PNGs of the calendar page in a window of the frame's proportions (sidebar, top bar, padding), in
// both languages and at two window sizes, for looking at the layout. Not a test: run it by hand with an
// output folder, e.g. week_page_screenshots /tmp/shots.
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "tests/domain/planner/event_builders.h"
#include "tests/ui/planner/week_page_fixture.h"
#include "ui/planner/EventEditorController.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

using namespace calmora;

namespace {

std::vector<domain::CalendarEvent> busyWeek() {
    using domain::EventType;
    using test::event;
    auto named = [](domain::CalendarEvent e, const char* title) {
        e.title = title;
        return e;
    };
    auto walk = test::series("walk", "2025-03-03", domain::Frequency::Daily, "12:30");
    walk.duration = 45;
    walk.title = "Lunch walk";
    return {
        walk,
        named(event("a", "2025-03-10", "09:00", 60), "Breakfast with Mia"),
        named(event("b", "2025-03-10", "09:30", 90, EventType::Health), "Physio"),
        named(event("c", "2025-03-10", "10:30", 60, EventType::Life), "Call home"),
        named(event("early", "2025-03-11", "06:00", 60, EventType::Health), "Early swim"),
        named(event("reach", "2025-03-11", "07:00", 120, EventType::Rest), "Slow morning"),
        named(event("long", "2025-03-12", "14:00", 120, EventType::Life),
              "A very long title that keeps going well past the width of any day column in the week"),
        named(event("focus", "2025-03-12", "09:00", 180, EventType::Focus), "Deep work on the report"),
        named(event("tea", "2025-03-13", "16:00", 30), "Tea <b>x</b> &amp;"),
        named(event("late", "2025-03-14", "21:30", 60, EventType::Life), "Night call"),
        named(event("over", "2025-03-14", "20:30", 90, EventType::Rest), "Bath and book"),
        named(event("g1", "2025-03-15", "10:00", 60), "Market"),
        named(event("g2", "2025-03-15", "10:15", 30, EventType::Life), "Coffee"),
        named(event("g3", "2025-03-15", "10:30", 60, EventType::Health), "Climbing"),
        named(event("g4", "2025-03-15", "10:45", 15), "Nap"),
        named(event("s", "2025-03-16", "18:00", 20, EventType::Health), "Stretch"),
    };
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The faces the program ships, as the interface sets them at start.
    ui::loadShippedFonts();
    QApplication::setFont(ui::textFont(14));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("week-shots");
    QDir().mkpath(out);
    for (auto language : {domain::Language::English, domain::Language::SimplifiedChinese}) {
        for (QSize size : {QSize(1280, 860), QSize(1180, 760)}) {
            for (int scene : {0, 1, 2, 3, 4, 5}) {
                const bool busy = scene > 0;
                test::WeekPageFixture f(language);
                QWidget window;
                window.resize(size);
                window.setObjectName(QStringLiteral("frame"));
                // The application's style, so the page and its dialogs look as they do in the program; the
                // stand-in frame's own background on top.
                ui::installApplicationStyle();
                window.setStyleSheet(ui::withThemeColours(QStringLiteral("#frame { background: @window; }")));
                auto* row = new QHBoxLayout(&window);
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(0);
                auto* sidebar = new QWidget(&window);
                sidebar->setFixedWidth(236);
                sidebar->setObjectName(QStringLiteral("sidebar"));
                sidebar->setStyleSheet(ui::withThemeColours(
                    QStringLiteral("#sidebar { background: @sidebar; border-right: 1px solid @border; }")));
                row->addWidget(sidebar);
                auto* work = new QVBoxLayout;
                const int pad = size.width() <= 1250 ? 28 : 42;
                work->setContentsMargins(pad, 106, pad, 44);
                row->addLayout(work, 1);
                f.page->setParent(&window);
                work->addWidget(f.page.get());
                // As in the shell: one layer over the whole window.
                f.page->setDialogLayer(new ui::DialogLayer(&window));
                if (busy)
                    f.setEvents(busyWeek());
                window.show();
                (void)QTest::qWaitForWindowExposed(&window);
                if (busy)
                    QTest::mouseMove(f.grid(),
                                     f.grid()->blockRect(f.grid()->blockCount() - 1).center().toPoint());
                if (scene == 2 || scene == 3) {
                    // The weekly series' occurrence on Wednesday, edited; scene 3 asks for the scope.
                    f.page->editor()->openOccurrence(
                        domain::expandEvents(f.data.events, "2025-03-12", "2025-03-12")[1]);
                    if (scene == 3)
                        window.findChild<QAbstractButton*>("eventSave")->click();
                }
                if (scene == 4) {
                    // An odd stored minute, so the end field shows its "original minute" entry.
                    f.data.calendarDisplay.end = "21:07";
                    f.page->setData(f.data);
                    f.page->findChild<QAbstractButton*>("weekDisplayOptions")->click();
                }
                if (scene == 5) {
                    const auto& groups = f.page->weekView().visibleEventGroups;
                    const auto largest = std::max_element(groups.begin(), groups.end(), [](auto& a, auto& b) {
                        return a.events.size() < b.events.size();
                    });
                    // With the long title too, to see it shortened inside its row.
                    auto events = largest->events;
                    events.push_back(domain::expandEvents(f.data.events, "2025-03-12", "2025-03-12").back());
                    f.page->openChooser({}, events);
                }
                const char* names[] = {"empty", "busy", "editor", "scope", "display", "chooser"};
                const QString name = QStringLiteral("%1/week-%2-%3x%4-%5.png")
                                         .arg(out, QString::fromLatin1(domain::languageTag(language)))
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(QLatin1String(names[scene]));
                window.grab().save(name);
                f.page->setParent(nullptr);
            }
        }
    }
    return 0;
}
