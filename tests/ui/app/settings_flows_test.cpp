// The data management flows as the user runs them: the whole interface over the real host in process,
// the settings pages driven with the mouse, the host's pickers and the confirmation boxes answered by a
// script. Each flow ends in its one outcome line (or none), and what is on disk is checked directly.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <map>

#include "domain/document/envelope.h"
#include "domain/export/ics_export.h"
#include "domain/guide/guide_rules.h"
#include "domain/shell/shell_state.h"
#include "host/data_files/document_store.h"
#include "tests/ui/support/fake_clock.h"
#include "tests/ui/support/in_process_host.h"
#include "ui/app/Interface.h"
#include "ui/app/on_demand_linked.h"
#include "ui/core/DocumentSession.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/settings/SettingsContainer.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/ModalFrame.h"

using calmora::core::DocumentSession;
using calmora::testing::read_file;
using calmora::testing::TempFolder;
using calmora::testing::TempProfile;
using calmora::testing::write_file;
using nlohmann::json;
namespace fs = std::filesystem;
namespace ui = calmora::ui;
namespace domain = calmora::domain;

namespace {

// Every file under `root` with its content (nothing when it does not exist).
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    if (!fs::exists(root))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = read_file(entry.path());
    return files;
}

// A primary document as another run (or another copy) of the program wrote it.
std::string documentText(const std::string& profileName, int projects) {
    auto data = domain::newCompleteData(profileName);
    for (int i = 0; i < projects; ++i)
        data.appData.projects.push_back(calmora::domain::Project{"p" + std::to_string(i), "Garden", "",
                                                                 "#6a9f80", false, "2026-01-02T08:00:00.000Z",
                                                                 calmora::domain::Json::object()});
    auto envelope =
        calmora::domain::buildEnvelope(data, *calmora::domain::parseDateTime("2026-01-05T10:00:00Z"),
                                       [] { return std::string("written-elsewhere"); });
    return calmora::domain::toJson(envelope).dump(2);
}

struct SettingsUser {
    calmora::testing::InProcessHost host;
    std::shared_ptr<calmora::testing::FakeClock> clock = std::make_shared<calmora::testing::FakeClock>();
    std::shared_ptr<ui::ScriptedConfirmations> confirmations = std::make_shared<ui::ScriptedConfirmations>();
    std::unique_ptr<QWidget> window;
    ui::Interface* interface = nullptr;

    explicit SettingsUser(const std::function<void(const TempProfile&)>& prepare = {}) : host(prepare) {
        window = std::make_unique<QWidget>();
        window->resize(1280, 860);
        interface = new ui::Interface(*window, host.invoker(), clock, confirmations,
                                      &calmora::testing::InProcessHost::installExceptionHook);
        interface->boot();
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return app() && session().loaded(); }, 5000));
    }
    ~SettingsUser() { window.reset(); }

    ui::AppController* app() const { return interface->application(); }
    DocumentSession& session() const { return app()->session(); }
    QString text(const char* key) const { return interface->localization().text(key, "settings"); }
    template <class T> T* find(const char* name) const { return window->findChild<T*>(name); }

    // The first save after the load, written: the data folder holds the primary document.
    void settle() {
        clock->advance(DocumentSession::kSaveDelay);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !session().hasPendingWrites(); }, 5000));
        host.drain();
    }
    void openSettings(domain::SettingsPage page) {
        auto* frame = app()->frame();
        frame->setState(
            domain::showSettingsPage(domain::navigate(frame->state(), domain::ShellPage::Settings), page));
        ASSERT_NE(find<QWidget>("settingsContainer"), nullptr);
    }
    // Presses a button or button row of the settings pages and waits until the host is idle again.
    void press(const char* name) {
        auto* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // A flow is a short chain of host calls and answers: let every link of it run.
        for (int round = 0; round < 4; ++round) {
            host.drain();
            QCoreApplication::processEvents();
        }
    }
    // The outcome line of the last data action; empty while none is shown.
    QString message() const {
        auto* line = find<QLabel>("dataActionMessage");
        return line && line->isVisible() ? line->text() : QString();
    }
    std::map<std::string, std::string> dataOnDisk() const {
        auto files = filesUnder(host.profile.data());
        for (auto& [name, content] : filesUnder(host.profile.config()))
            files["config/" + name] = content;
        return files;
    }
};

// Cancelling any step of any flow leaves no message, asks nothing further and writes nothing.
TEST(SettingsFlows, CancellingAnyStepChangesNothing) {
    TempFolder elsewhere;
    write_file(elsewhere.path() / "calmora-data.json", documentText("Elsewhere", 2));
    TempFolder downloads;
    write_file(downloads.path() / "backup.json", documentText("Backup", 1));
    struct Case {
        const char* name;
        const char* button;
        std::vector<std::optional<fs::path>> picked; // empty: the picker is cancelled
        std::vector<bool> answers;                   // confirmations, in order
        std::size_t asked;                           // confirmations expected
    } cases[] = {
        {"export: the save dialog cancelled", "exportJsonRow", {}, {}, 0},
        {"calendar export: the save dialog cancelled", "exportCalendarRow", {}, {}, 0},
        {"restore: no file chosen", "restoreJsonRow", {}, {}, 0},
        {"restore: the confirmation declined",
         "restoreJsonRow",
         {downloads.path() / "backup.json"},
         {false},
         1},
        {"move: no folder chosen", "locationRow", {}, {}, 0},
        {"move: both confirmations declined", "locationRow", {elsewhere.path()}, {false, false}, 2},
    };
    for (const auto& c : cases) {
        SettingsUser u;
        u.settle();
        u.openSettings(domain::SettingsPage::Data);
        const auto before = u.dataOnDisk();
        const auto elsewhereBefore = filesUnder(elsewhere.path());
        const auto directory = u.session().storageDirectory();
        for (const auto& p : c.picked)
            u.host.dialogs->push(p);
        for (bool a : c.answers)
            u.confirmations->push(a);
        u.press(c.button);
        EXPECT_EQ(u.confirmations->asked().size(), c.asked) << c.name;
        EXPECT_TRUE(u.message().isEmpty()) << c.name << ": " << u.message().toStdString();
        EXPECT_EQ(u.session().storageDirectory(), directory) << c.name;
        EXPECT_EQ(u.dataOnDisk(), before) << c.name;
        EXPECT_EQ(filesUnder(elsewhere.path()), elsewhereBefore) << c.name;
        EXPECT_TRUE(filesUnder(downloads.path()).size() == 1) << c.name << ": no file was exported";
    }

    // Choosing the folder already in use is no change either.
    SettingsUser u;
    u.settle();
    u.openSettings(domain::SettingsPage::Data);
    const auto before = u.dataOnDisk();
    u.host.dialogs->push(u.host.profile.data());
    u.press("locationRow");
    EXPECT_TRUE(u.message().isEmpty()) << u.message().toStdString();
    EXPECT_EQ(u.dataOnDisk(), before);

    // The delete dialog closed by Cancel, by its close button or by the backdrop.
    for (const char* closer : {"deleteCancel", "close", "backdrop"}) {
        u.press("deleteSavedData");
        auto* dialog = u.find<ui::ModalFrame>("deleteDataDialog");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible()) << closer;
        if (std::string(closer) == "deleteCancel")
            u.press("deleteCancel");
        else if (std::string(closer) == "close")
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_FALSE(dialog->isVisible()) << closer;
        EXPECT_TRUE(u.message().isEmpty()) << closer;
        EXPECT_EQ(u.dataOnDisk(), before) << closer;
    }
    EXPECT_TRUE(u.confirmations->asked().empty());
}

TEST(SettingsFlows, ExportWritesTheWholeDocumentWhereTheUserChose) {
    SettingsUser u;
    u.session().dispatch(domain::action::ProfileRename{"Exported"});
    u.settle();
    u.openSettings(domain::SettingsPage::Data);
    TempFolder downloads;
    const fs::path target = downloads.path() / "my-backup.json";
    u.host.dialogs->push(target);
    u.press("exportJsonRow");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !u.message().isEmpty(); }, 3000));
    EXPECT_EQ(u.message(), u.text("exportSuccess"));
    const auto exported = json::parse(read_file(target));
    EXPECT_TRUE(calmora::domain::validateEnvelope(exported).has_value());
    EXPECT_EQ(exported["data"]["appData"]["profileName"], "Exported");

    // The next action starts with no message; a cancelled one leaves it so.
    u.press("exportJsonRow");
    EXPECT_TRUE(u.message().isEmpty());
}

// A life commitment on a Monday morning, for the calendar exports.
domain::CalendarEvent morningWalk(std::string title) {
    domain::CalendarEvent walk;
    walk.id = "walk";
    walk.date = "2026-03-02";
    walk.start = "07:30";
    walk.duration = 40;
    walk.title = std::move(title);
    walk.type = domain::EventType::Life;
    return walk;
}

// The calendar holds the life commitments, and the focus records only when the user includes them; it
// is stamped with the stored document's time, so it is exactly what the command line prints for the file
// on disk; a write the host cannot do is reported, not taken for success.
TEST(SettingsFlows, CalendarExportWritesTheCommitmentsAndFocusRecordsOnlyWhenAsked) {
    SettingsUser u;
    domain::CalendarEvent walk = morningWalk("Walk; then tea");
    domain::CalendarEvent focus = walk;
    focus.id = "deep-work";
    focus.start = "09:00";
    focus.type = domain::EventType::Focus;
    u.session().dispatch(domain::action::CalendarCreate{walk});
    u.session().dispatch(domain::action::FocusLog{focus});
    u.settle();
    // Time goes on after the save: the export is not stamped with the moment it is made.
    u.clock->advance(std::chrono::hours(3));
    const auto stored = calmora::domain::envelopeFromJson(json::parse(read_file(u.host.primary())));
    u.openSettings(domain::SettingsPage::Data);
    TempFolder downloads;
    for (bool withFocus : {false, true}) {
        const fs::path target = downloads.path() / (withFocus ? "with-focus.ics" : "plain.ics");
        u.find<QCheckBox>("includeFocusRecords")->setChecked(withFocus);
        u.host.dialogs->push(target);
        u.press("exportCalendarRow");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !u.message().isEmpty(); }, 3000));
        EXPECT_EQ(u.message(), u.text("exportSuccess"));
        EXPECT_EQ(u.host.dialogs->asked().back().defaultFileName, "calmora-calendar.ics");
        const std::string text = read_file(target);
        EXPECT_TRUE(text.starts_with("BEGIN:VCALENDAR")) << text;
        EXPECT_NE(text.find("SUMMARY:Walk\\; then tea"), std::string::npos) << text;
        EXPECT_EQ(text.find("UID:deep-work") != std::string::npos, withFocus) << text;
        EXPECT_EQ(text, calmora::domain::exportCalendar(stored.data.appData, stored.savedAt, {withFocus}));
    }

    // A place that cannot be written to (its "folder" is a file): the failure line, and no file.
    const fs::path missing = downloads.path() / "plain.ics" / "calendar.ics";
    u.host.dialogs->push(missing);
    u.press("exportCalendarRow");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !u.message().isEmpty(); }, 3000));
    EXPECT_EQ(u.message(), u.text("operationFailed"));
    EXPECT_FALSE(fs::exists(missing));
}

// The program's own writer, noting the thread that runs it.
std::atomic<QThread*> calendarWriterRanOn{nullptr};
std::string notingCalendarWriter(const domain::AppData& data, const std::string& savedAt,
                                 bool includeFocusRecords) {
    calendarWriterRanOn = QThread::currentThread();
    return ui::linkedOnDemandCode().writeCalendar(data, savedAt, includeFocusRecords);
}

// The window stays responsive while the text of a large calendar is built: the writer never runs on its
// thread.
TEST(SettingsFlows, CalendarTextIsBuiltAwayFromTheWindowsThread) {
    auto code = ui::linkedOnDemandCode();
    code.writeCalendar = &notingCalendarWriter;
    ui::provideOnDemandCode(code);
    calendarWriterRanOn = nullptr;
    SettingsUser u;
    const domain::CalendarEvent walk = morningWalk("Walk");
    u.session().dispatch(domain::action::CalendarCreate{walk});
    u.settle();
    u.openSettings(domain::SettingsPage::Data);
    TempFolder downloads;
    const fs::path target = downloads.path() / "calendar.ics";
    u.host.dialogs->push(target);
    u.press("exportCalendarRow");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !u.message().isEmpty(); }, 3000));
    EXPECT_EQ(u.message(), u.text("exportSuccess"));
    ASSERT_NE(calendarWriterRanOn.load(), nullptr);
    EXPECT_NE(calendarWriterRanOn.load(), u.window->thread());
    EXPECT_NE(read_file(target).find("UID:walk"), std::string::npos);
    ui::provideOnDemandCode(ui::linkedOnDemandCode());
}

// A backup from a newer version is told apart from every other unusable file; neither changes anything.
TEST(SettingsFlows, RestoreReplacesTheDataOrSaysWhyItCannot) {
    auto newer = json::parse(documentText("Newer", 1));
    newer["formatVersion"] = 99;
    auto damaged = json::parse(documentText("Damaged", 1));
    damaged["data"]["appData"]["events"] = "not a list";
    struct Case {
        const char* name;
        std::string file;
        const char* message;
    } cases[] = {
        {"a valid backup", documentText("Restored", 3), "restoreSuccess"},
        {"a newer version", newer.dump(2), "newerVersionError"},
        {"not JSON", "{ not json", "invalidBackupError"},
        {"not Calmora data", damaged.dump(2), "invalidBackupError"},
    };
    for (const auto& c : cases) {
        SettingsUser u;
        u.session().dispatch(domain::action::ProfileRename{"Current"});
        u.settle();
        u.openSettings(domain::SettingsPage::Data);
        const auto before = u.dataOnDisk();
        TempFolder downloads;
        write_file(downloads.path() / "backup.json", c.file);
        u.host.dialogs->push(downloads.path() / "backup.json");
        u.confirmations->push(true);
        u.press("restoreJsonRow");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !u.message().isEmpty(); }, 3000)) << c.name;
        EXPECT_EQ(u.message(), u.text(c.message)) << c.name;
        if (std::string(c.message) == "restoreSuccess") {
            ASSERT_EQ(u.confirmations->asked().size(), 1u);
            const QString asked = u.confirmations->asked()[0].text;
            EXPECT_TRUE(asked.contains(QStringLiteral("2026")) && asked.contains(QStringLiteral("3")) &&
                        !asked.contains(QStringLiteral("T10:00")))
                << "the backup's time as a local date and time, and its counts: " << asked.toStdString();
            EXPECT_EQ(u.session().data().profileName, "Restored");
            EXPECT_EQ(json::parse(read_file(u.host.primary()))["data"]["appData"]["profileName"], "Restored");
            EXPECT_EQ(calmora::host::list_safety_backups(u.host.profile.data())->size(), 1u)
                << "the replaced document is kept as a safety backup";
        } else {
            EXPECT_TRUE(u.confirmations->asked().empty()) << c.name << ": nothing to confirm";
            EXPECT_EQ(u.session().data().profileName, "Current") << c.name;
            EXPECT_EQ(u.dataOnDisk(), before) << c.name;
        }
    }
}

// A folder holding data is adopted when the first question is accepted, replaced when only the second
// is; an empty folder gets the data without a question.
TEST(SettingsFlows, MovingTheDataFolderAdoptsReplacesOrCreates) {
    struct Case {
        const char* name;
        bool targetHasData;
        std::vector<bool> answers;
        std::size_t asked;
        const char* message;
        const char* profileAfter;
    } cases[] = {
        {"adopt", true, {true}, 1, "existingDataUsed", "Elsewhere"},
        {"replace", true, {false, true}, 2, "locationChanged", "Current"},
        {"create", false, {}, 0, "locationChanged", "Current"},
    };
    for (const auto& c : cases) {
        SettingsUser u;
        u.session().dispatch(domain::action::ProfileRename{"Current"});
        u.settle();
        u.openSettings(domain::SettingsPage::Data);
        TempFolder target;
        if (c.targetHasData)
            write_file(target.path() / "calmora-data.json", documentText("Elsewhere", 2));
        u.host.dialogs->push(target.path());
        for (bool a : c.answers)
            u.confirmations->push(a);
        u.press("locationRow");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !u.message().isEmpty(); }, 3000)) << c.name;
        EXPECT_EQ(u.message(), u.text(c.message)) << c.name;
        ASSERT_EQ(u.confirmations->asked().size(), c.asked) << c.name;
        if (c.asked > 0) {
            EXPECT_TRUE(u.confirmations->asked()[0].text.contains(QStringLiteral("2")))
                << "the counts of the data found there";
        }
        EXPECT_EQ(u.session().storageDirectory(), target.path().string()) << c.name;
        EXPECT_EQ(u.session().data().profileName, c.profileAfter) << c.name;
        EXPECT_EQ(
            json::parse(read_file(target.path() / "calmora-data.json"))["data"]["appData"]["profileName"],
            c.profileAfter)
            << c.name;
        EXPECT_EQ(u.find<QLabel>("storageDirectory")->text().toStdString(), target.path().string()) << c.name;
    }
}

// Deletion removes the data, clears the diagnostic records only when asked to, and starts afresh.
TEST(SettingsFlows, DeletingDataWithAndWithoutTheDiagnosticRecords) {
    for (const bool clearDiagnostics : {true, false}) {
        SettingsUser u;
        u.session().dispatch(domain::action::ProfileRename{"Someone"});
        u.settle();
        const fs::path logs = u.host.profile.root() / "logs";
        // Log files are emptied, not removed, when cleared: compare the records, not the files.
        const auto records = [&] {
            std::string all;
            for (const auto& [name, content] : filesUnder(logs))
                all += content;
            return all;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return !records().empty(); }, 3000)) << "records exist";
        const std::string recordsBefore = records();
        u.openSettings(domain::SettingsPage::Data);
        QSignalSpy welcome(&u.app()->settings(), &ui::SettingsController::presentWelcome);

        u.press("deleteSavedData");
        auto* option = u.find<QCheckBox>("deleteClearDiagnostics");
        ASSERT_NE(option, nullptr);
        EXPECT_TRUE(option->isChecked()) << "on whenever the dialog opens";
        if (!clearDiagnostics)
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        EXPECT_EQ(option->isChecked(), clearDiagnostics);
        u.press("deleteConfirm");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !u.message().isEmpty(); }, 3000));

        EXPECT_EQ(u.message(), u.text("deleteSuccess"));
        EXPECT_FALSE(u.find<QWidget>("deleteDataDialog")->isVisible());
        EXPECT_FALSE(fs::exists(u.host.primary()));
        EXPECT_TRUE(calmora::host::list_safety_backups(u.host.profile.data())->empty());
        EXPECT_EQ(u.session().data().profileName, "Guest");
        EXPECT_EQ(welcome.count(), 1);
        if (clearDiagnostics) {
            EXPECT_EQ(records().find(recordsBefore), std::string::npos) << "the records are cleared";
        } else {
            EXPECT_TRUE(records().starts_with(recordsBefore)) << "the records stay";
        }
        EXPECT_TRUE(u.confirmations->asked().empty()) << "the dialog is the confirmation";

        // Opened again, the option is on again.
        u.press("deleteSavedData");
        EXPECT_TRUE(option->isChecked());
        u.press("deleteCancel");
        EXPECT_EQ(u.message(), u.text("deleteSuccess")) << "a closed dialog leaves the last outcome";
    }
}

// The language choice switches the whole interface at once; the option that follows the system names
// the detected language in the language in force.
TEST(SettingsFlows, ChoosingTheLanguageSwitchesTheInterface) {
    SettingsUser u;
    u.settle();
    u.openSettings(domain::SettingsPage::Root);
    auto* choice = u.find<QComboBox>("languageChoice");
    ASSERT_NE(choice, nullptr);
    auto& loc = u.interface->localization();
    const std::string system(domain::languageTag(u.app()->settings().systemLanguage()));
    for (const char* preference : {"en", "zh-CN", "system"}) {
        QMetaObject::invokeMethod(choice, "activated", Q_ARG(int, choice->findData(QString(preference))));
        u.host.drain();
        EXPECT_EQ(calmora::domain::toString(u.session().languagePreference()), preference);
        const std::string resolved = std::string(preference) == "system" ? system : preference;
        EXPECT_EQ(domain::languageTag(loc.language()), resolved) << preference;
        EXPECT_EQ(choice->currentData().toString().toStdString(), preference);
        EXPECT_EQ(u.find<QWidget>("dataManagementRow")->accessibleName(), u.text("dataManagement"));
        const QString systemName = u.text(("languageNames." + system).c_str());
        EXPECT_EQ(choice->itemText(0),
                  loc.text("followSystem", "settings", {{"language", systemName.toStdString()}}));
    }
    EXPECT_FALSE(u.find<QWidget>("languageSaveFailed")->isVisible());
}

// The storage-recovery view runs the same restore flow; its outcome is on the data page when it opens.
TEST(SettingsFlows, RestoringFromTheRecoveryViewReportsOnTheDataPage) {
    SettingsUser u([](const TempProfile& p) { write_file(p.data() / "calmora-data.json", "{ broken"); });
    ASSERT_FALSE(u.session().storageError().empty());
    TempFolder downloads;
    write_file(downloads.path() / "backup.json", "{ also broken");
    u.host.dialogs->push(downloads.path() / "backup.json");
    auto* restore = u.find<QPushButton>("storageRestore");
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restore->isVisible(); }, 2000));
    QTest::mouseClick(restore, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return u.app()->settings().dataActionMessageKey() == "invalidBackupError"; }, 3000));
    EXPECT_EQ(read_file(u.host.primary()), "{ broken");
}

} // namespace
