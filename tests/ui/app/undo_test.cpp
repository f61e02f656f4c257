// Undo and redo in the whole program over the real host in process: every kind of planner change taken
// back and done again, compared with what is stored on disk; undo while a save runs, after a refused
// save and after a restore; the depth of the history; the keyboard path through the window; the notice
// after a deletion; and the window's shortcuts with the sheet that lists them.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/domain/time/scoped_tz.h"
#include "tests/support/test_files.h"
#include "tests/ui/support/booted.h"
#include "ui/app/ShortcutSheet.h"
#include "ui/app/UndoNotice.h"
#include "ui/app/shortcuts.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/ProjectsPage.h"
#include "ui/planner/WeekCalendarPage.h"
#include "ui/shell/MainFrame.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/SettingsRow.h"
#include "ui/widgets/announce.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

using nlohmann::json;
using testing::Booted;
using namespace std::chrono_literals;

// Whatever the session holds, written: the content part of the stored file (its revision and time
// change with every save, the content must not).
json storedData(Booted& b) {
    b.clock->advance(core::DocumentSession::kSaveDelay);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b.session().hasPendingWrites(); }, 5000));
    return json::parse(testing::read_file(b.host.primary()))["data"];
}

CalendarEvent event(const char* id, const char* title, const char* date, const char* start = "09:00",
                    double duration = 60) {
    CalendarEvent e;
    e.id = id;
    e.title = title;
    e.date = date;
    e.start = start;
    e.duration = duration;
    e.type = EventType::Health;
    return e;
}

CalendarEvent weeklySeries() {
    CalendarEvent e = event("gym", "Gym", "2026-01-05", "18:00");
    e.recurrence = Recurrence{.frequency = Frequency::Weekly};
    return e;
}

Project project(const char* id, const char* name) {
    return Project{id, name, "", "#6f8d73", false, "2026-01-01T00:00:00.000Z"};
}

PlannerAction deleteOccurrences(RecurrenceScope scope) {
    RecurrenceCommand command;
    command.seriesId = "gym";
    command.occurrenceDate = "2026-01-19";
    command.scope = scope;
    command.change.kind = RecurrenceChange::Kind::Delete;
    return action::RecurrenceApply{command, "gym-split"};
}

// Every kind of change the planner makes, each done, undone and redone in one running program; each
// starts from what the cases before it left.
TEST(Undo, EveryKindOfChangeIsUndoneAndRedoneOnDisk) {
    test::ScopedTz tz{"Europe/Berlin"};
    Booted b;
    b.session().dispatch(action::CalendarCreate{weeklySeries()});
    b.session().dispatch(action::ProjectSave{project("p", "Thesis")});
    CalendarEvent edited = event("e", "Dentist", "2026-01-06");
    edited.title = "Dentist (moved)";
    CalendarEvent moved = edited;
    moved.date = "2026-01-09";
    moved.start = "15:30";
    CalendarEvent resized = moved;
    resized.duration = 90;
    CalendarEvent logged = event("log", "Reading", "2026-01-05", "07:00", 45);
    logged.type = EventType::Focus;
    logged.projectId = "p";
    struct Case {
        const char* name;
        std::vector<PlannerAction> setup; // not taken back: the timer's own steps
        PlannerAction change;
    } cases[] = {
        {"event create", {}, action::CalendarCreate{event("e", "Dentist", "2026-01-06")}},
        {"event edit", {}, action::CalendarUpdate{edited}},
        {"event move", {}, action::CalendarUpdate{moved}},
        {"event resize", {}, action::CalendarUpdate{resized}},
        {"event delete", {}, action::CalendarDelete{"e"}},
        {"series: this occurrence", {}, deleteOccurrences(RecurrenceScope::Single)},
        {"series: this and following", {}, deleteOccurrences(RecurrenceScope::Future)},
        {"series: the entire series", {}, deleteOccurrences(RecurrenceScope::Series)},
        {"project save", {}, action::ProjectSave{project("q", "Garden")}},
        {"project archive", {}, action::ProjectToggleArchive{"q"}},
        {"project restore", {}, action::ProjectToggleArchive{"q"}},
        {"project delete", {}, action::ProjectDelete{"q"}},
        {"priority save", {}, action::PriorityUpdate{WeeklyPriority{"2026-01-05", "Chapter", false, "p"}}},
        {"priority tick", {}, action::PriorityUpdate{WeeklyPriority{"2026-01-05", "Chapter", true, "p"}}},
        {"past focus logged", {}, action::FocusLog{logged}},
        {"timed focus saved",
         {action::FocusStart{"2026-01-05T08:00:00.000Z", "p"},
          action::FocusEnd{"2026-01-05T08:40:00.000Z", "Draft"}},
         action::FocusSave{"timed", "2026-01-05T08:00:00.000Z", "2026-01-05T08:40:00.000Z", "Draft", "",
                           "p"}},
        {"profile name", {}, action::ProfileRename{"Ada"}},
        {"display range", {}, action::CalendarDisplaySet{CalendarDisplay{"07:00", "22:00"}}},
    };
    for (const Case& c : cases) {
        for (const PlannerAction& a : c.setup)
            b.session().dispatch(a);
        const json before = storedData(b);
        b.session().dispatch(c.change);
        const json after = storedData(b);
        ASSERT_NE(before, after) << c.name << ": the change changes something";
        ASSERT_TRUE(b.session().undo()) << c.name;
        EXPECT_EQ(storedData(b), before) << c.name;
        ASSERT_TRUE(b.session().redo()) << c.name;
        EXPECT_EQ(storedData(b), after) << c.name;
        EXPECT_FALSE(b.session().redo()) << c.name << ": nothing more to redo";
    }
}

// The timer is the user's, not content: undoing a change made while it runs leaves it running, and
// starting it is no step of its own.
TEST(Undo, ARunningTimerKeepsRunningThroughUndoAndRedo) {
    test::ScopedTz tz{"Europe/Berlin"};
    Booted b;
    b.session().dispatch(action::ProfileRename{"Ada"});
    b.session().dispatch(action::FocusStart{"2026-01-05T08:00:00.000Z", std::nullopt});
    const auto running = b.session().data().focusSession;
    ASSERT_TRUE(running);
    ASSERT_TRUE(b.session().undo());
    EXPECT_EQ(b.session().data().profileName, "Guest") << "the rename, not the start, was undone";
    EXPECT_EQ(b.session().data().focusSession, running);
    ASSERT_TRUE(b.session().redo());
    EXPECT_EQ(b.session().data().focusSession, running);
    EXPECT_EQ(storedData(b)["appData"]["focusSession"]["status"], "running");
}

// An undo while the change it takes back is being written: the undo is written after it, expecting the
// revision it wrote, and the file ends as it was before the change.
TEST(Undo, AnUndoWhileASaveRunsIsWrittenAfterIt) {
    Booted b;
    const json before = storedData(b);
    b.session().dispatch(action::ProfileRename{"Ada"});
    b.clock->advance(core::DocumentSession::kSaveDelay);
    ASSERT_TRUE(b.session().hasPendingWrites()) << "the save is on its way";
    ASSERT_TRUE(b.session().undo());
    EXPECT_EQ(storedData(b), before);
    EXPECT_EQ(b.session().saveState(), core::SaveState::Saved);
    EXPECT_FALSE(b.session().saveConflict());
}

// A refused save leaves the history alone: the undo is in memory at once, refused on disk like any other
// change until the user overwrites the file.
TEST(Undo, AnUndoAfterARefusedSaveIsWrittenByTheOverwrite) {
    Booted b;
    const json before = storedData(b);
    // Another program deleted the file in the meantime: there is nothing to merge with.
    std::filesystem::remove(b.host.primary());
    auto settle = [&] {
        b.clock->advance(core::DocumentSession::kSaveDelay);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !b.session().hasPendingWrites(); }, 5000));
    };
    b.session().dispatch(action::ProfileRename{"Ada"});
    settle();
    ASSERT_TRUE(b.session().saveConflict());
    ASSERT_TRUE(b.session().undo());
    EXPECT_EQ(b.session().data().profileName, "Guest");
    settle();
    EXPECT_TRUE(b.session().saveConflict()) << "still refused: nothing is written behind the user's back";
    EXPECT_FALSE(std::filesystem::exists(b.host.primary()));
    bool forced = false;
    b.session().forceSave([&](domain::Result<domain::Done> r) { forced = r.has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return forced; }, 5000));
    EXPECT_EQ(storedData(b), before);
    EXPECT_TRUE(b.session().redo()) << "the undone rename can still be done again";
}

// A restored backup replaces the whole document: what was done before it cannot be taken back into it.
TEST(Undo, NothingIsUndoneAfterARestore) {
    Booted b;
    b.session().dispatch(action::ProfileRename{"Ada"});
    b.session().dispatch(action::ProfileRename{"Grace"});
    ASSERT_TRUE(b.session().undo());
    ASSERT_TRUE(b.session().canUndo() && b.session().canRedo());
    const json backup = storedData(b); // Ada
    testing::TempFolder downloads;
    json file = json::parse(testing::read_file(b.host.primary()));
    file["documentType"] = "backup";
    testing::write_file(downloads.path() / "backup.json", file.dump(2));
    b.host.dialogs->push(downloads.path() / "backup.json");
    std::optional<bool> restored;
    b.session().restoreData([](const BackupSummary&) { return true; },
                            [&](domain::Result<bool> r) { restored = r.value_or(false); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.has_value(); }, 5000));
    ASSERT_TRUE(*restored);
    EXPECT_FALSE(b.session().canUndo());
    EXPECT_FALSE(b.session().canRedo());
    EXPECT_FALSE(b.session().undo());
    EXPECT_EQ(storedData(b), backup);
}

// The history keeps the last hundred changes: a hundred and one undos after a hundred and one changes
// leave the first one in place.
TEST(Undo, AHundredStepsAreKept) {
    Booted b;
    for (int i = 1; i <= 101; ++i)
        b.session().dispatch(action::ProfileRename{"name " + std::to_string(i)});
    int undone = 0;
    for (int i = 0; i < 101; ++i)
        undone += b.session().undo() ? 1 : 0;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(b.session().data().profileName, "name 1");
    EXPECT_EQ(storedData(b)["appData"]["profileName"], "name 1");
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(b.session().redo());
    EXPECT_EQ(b.session().data().profileName, "name 101");
}

// The keyboard alone: a new life commitment, named and stored, taken back and brought back, with key
// events sent through the window as a user types them.
TEST(Undo, TheKeyboardCreatesUndoesAndRedoesAnEvent) {
    test::ScopedTz tz{"Europe/Berlin"};
    Booted b;
    b.app()->guide().exit(); // a fresh profile's welcome holds the focus until answered
    b.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.window.get()));
    auto focused = [] { return QApplication::focusWidget(); };
    auto events = [&] { return storedData(b)["appData"]["events"]; };
    ASSERT_TRUE(events().empty());

    QTest::keyClick(b.window.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QLineEdit*>(focused()) != nullptr; }, 2000))
        << "the editor opens with its title field focused";
    QTest::keyClicks(focused(), "Swim");
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0]["title"], "Swim");
    EXPECT_FALSE(b.app()->frame()->dialogLayer()->hasVisibleOverlay());

    QTest::keyClick(focused() ? focused() : b.window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(events().empty());
    QTest::keyClick(focused() ? focused() : b.window.get(), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0]["title"], "Swim");
}

// ---- the undo notice ----

// What assistive technology is told: the notice's alerts.
struct AlertLog {
    std::vector<QString> alerts;
    AnnouncementWatcher previous;
    AlertLog() {
        previous = watchAnnouncements([this](QWidget* w, QAccessible::Event type, int) {
            if (type == QAccessible::Alert)
                alerts.push_back(w->accessibleName());
        });
    }
    ~AlertLog() { watchAnnouncements(previous); }
};

void showProjects(Booted& b) {
    b.app()->guide().exit();
    MainFrame* frame = b.app()->frame();
    frame->setState(navigate(frame->state(), ShellPage::Projects));
    b.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.window.get()));
    QApplication::processEvents();
}

// A project deleted from its page: the notice names it, is read out, reached with Tab, and its button puts
// the project back on disk.
TEST(UndoNotice, ADeletionIsAnnouncedAndItsButtonTakesItBack) {
    AlertLog log;
    Booted b;
    b.session().dispatch(action::ProjectSave{project("q", "Garden")});
    showProjects(b);
    const json before = storedData(b);
    b.confirmations->push(true);
    QTest::mouseClick(b.app()->projectsPage()->findChild<IconButton*>("projectDelete"), Qt::LeftButton);
    ASSERT_TRUE(b.session().data().projects.empty());
    UndoNotice* notice = b.app()->undoNotice();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->message(), "Deleted “Garden”");
    EXPECT_EQ(notice->undoButton()->text(), "Undo");
    EXPECT_EQ(log.alerts, std::vector<QString>{"Deleted “Garden”"});
    EXPECT_TRUE(notice->undoButton()->focusPolicy() & Qt::TabFocus);
    EXPECT_LE(notice->geometry().bottom(), b.window->height()) << "inside the window";
    EXPECT_GT(notice->geometry().top(), b.window->height() / 2) << "at the bottom";

    QTest::keyClick(notice->undoButton(), Qt::Key_Space);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(storedData(b), before);
}

// The notice goes after six seconds, not while the focus is in it or the pointer over it, and at once
// when something else changes the history.
TEST(UndoNotice, ItStaysWhileHeldAndGoesWhenItsOfferIsStale) {
    Booted b;
    b.session().dispatch(action::ProjectSave{project("q", "Garden")});
    b.session().dispatch(action::ProjectSave{project("r", "Roses")});
    showProjects(b);
    UndoNotice* notice = b.app()->undoNotice();
    auto deleteFirst = [&] {
        b.confirmations->push(true);
        QTest::mouseClick(b.app()->projectsPage()->findChild<IconButton*>("projectDelete"), Qt::LeftButton);
        QApplication::processEvents();
    };
    deleteFirst();
    ASSERT_TRUE(notice->isVisible());
    b.clock->advance(UndoNotice::kShownFor - 1ms);
    EXPECT_TRUE(notice->isVisible());
    b.clock->advance(1ms);
    EXPECT_FALSE(notice->isVisible());

    deleteFirst();
    ASSERT_TRUE(notice->isVisible());
    notice->undoButton()->setFocus(Qt::TabFocusReason);
    b.clock->advance(UndoNotice::kShownFor * 3);
    EXPECT_TRUE(notice->isVisible()) << "held while it has the focus";
    b.window->setFocus(Qt::TabFocusReason);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(notice, &enter);
    b.clock->advance(UndoNotice::kShownFor * 3);
    EXPECT_TRUE(notice->isVisible()) << "held while the pointer is over it";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(notice, &leave);
    b.clock->advance(UndoNotice::kShownFor);
    EXPECT_FALSE(notice->isVisible());

    b.session().dispatch(action::ProjectSave{project("s", "Sunflowers")});
    deleteFirst();
    ASSERT_TRUE(notice->isVisible());
    b.session().dispatch(action::ProfileRename{"Ada"});
    EXPECT_FALSE(notice->isVisible()) << "its Undo would now take back the rename";
}

// ---- shortcuts ----

// Every window shortcut does what its row says, through key events sent to the window.
TEST(Shortcuts, EachKeyDoesWhatTheSheetSays) {
    test::ScopedTz tz{"Europe/Berlin"};
    Booted b;
    b.app()->guide().exit();
    b.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.window.get()));
    MainFrame* frame = b.app()->frame();
    auto page = [&] { return frame->state().activePage; };
    auto weekStart = [&] { return toDateKey(weekStartOf(b.app()->calendar()->anchor())); };
    auto press = [&](QKeyCombination key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : b.window.get();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    };
    press(Qt::CTRL | Qt::Key_2);
    EXPECT_EQ(page(), ShellPage::Projects);
    press(Qt::CTRL | Qt::Key_3);
    EXPECT_EQ(page(), ShellPage::Insights);
    press(Qt::CTRL | Qt::Key_Comma);
    EXPECT_EQ(page(), ShellPage::Settings);
    press(Qt::CTRL | Qt::Key_1);
    EXPECT_EQ(page(), ShellPage::Calendar);

    EXPECT_EQ(weekStart(), "2026-01-05");
    press(Qt::ALT | Qt::Key_Right);
    EXPECT_EQ(weekStart(), "2026-01-12");
    press(Qt::Key_PageDown);
    EXPECT_EQ(weekStart(), "2026-01-19");
    press(Qt::ALT | Qt::Key_Left);
    press(Qt::Key_PageUp);
    press(Qt::Key_PageUp);
    EXPECT_EQ(weekStart(), "2025-12-29");
    press(Qt::Key_T);
    EXPECT_EQ(weekStart(), "2026-01-05");
    press(Qt::Key_Backspace);
    EXPECT_EQ(weekStart(), "2026-01-05") << "a key that deletes text moves no week";

    press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(QApplication::focusWidget(), b.find<QLineEdit>("searchField"));
    // Inside a text field a plain key types, and the field's own undo comes first.
    press(Qt::Key_T);
    EXPECT_EQ(b.find<QLineEdit>("searchField")->text(), "t");
    EXPECT_EQ(weekStart(), "2026-01-05");
    b.session().dispatch(action::ProfileRename{"Ada"});
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(b.find<QLineEdit>("searchField")->text(), "");
    EXPECT_EQ(b.session().data().profileName, "Ada");
    b.window->setFocus();

    press(Qt::Key_F1);
    ShortcutSheet* sheet = b.app()->shortcutSheet();
    ASSERT_TRUE(sheet->isVisible());
    // While a dialog is open, the window's shortcuts wait.
    press(Qt::CTRL | Qt::Key_2);
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(page(), ShellPage::Calendar);
    EXPECT_EQ(b.session().data().profileName, "Ada");
    press(Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());

    press(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    ASSERT_TRUE(b.session().data().focusSession);
    EXPECT_EQ(b.session().data().focusSession->status, FocusStatus::Running);
}

// The sheet lists every row of the table with its keys, in each language.
TEST(Shortcuts, TheSheetListsTheTableInBothLanguages) {
    Booted b;
    for (Language language : {Language::English, Language::SimplifiedChinese}) {
        b.interface->localization().setLanguage(language);
        b.app()->openShortcutSheet();
        ShortcutSheet* sheet = b.app()->shortcutSheet();
        QStringList shown;
        for (QLabel* label : sheet->findChildren<QLabel*>())
            shown.push_back(label->text());
        for (const Shortcut& row : shortcutTable()) {
            EXPECT_TRUE(shown.contains(b.interface->localization().text(row.textKey))) << row.textKey;
            for (const QKeySequence& key : row.keys)
                EXPECT_TRUE(shown.join('\n').contains(key.toString(QKeySequence::NativeText)))
                    << key.toString().toStdString();
        }
        EXPECT_TRUE(shown.contains(b.interface->localization().text("keyboardShortcuts")));
        sheet->dismiss();
    }
}

// About and help offers the sheet too, for those who do not know its keys.
TEST(Shortcuts, AboutOpensTheSheet) {
    Booted b;
    b.app()->guide().exit();
    MainFrame* frame = b.app()->frame();
    frame->setState(showSettingsPage(navigate(frame->state(), ShellPage::Settings), SettingsPage::About));
    SettingsRow* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            row = b.window->findChild<SettingsRow*>(QStringLiteral("shortcutsRow"));
            return row && row->isVisible();
        },
        3000));
    EXPECT_EQ(row->titleLabel()->text(), "Keyboard shortcuts");
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_TRUE(b.app()->shortcutSheet()->isVisible());
}

} // namespace
} // namespace calmora::ui
