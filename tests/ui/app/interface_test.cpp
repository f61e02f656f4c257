// The whole interface in a window over the real host, in process: what boot shows, closing with
// unsaved changes, and the fatal-error guard taking over when drawing fails. The clock is a fake
// one and the confirmation boxes are answered by a script.
#include "ui/app/Interface.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "domain/time/dates.h"
#include "tests/ui/support/booted.h"
#include "tests/ui/support/fake_clock.h"
#include "tests/ui/support/in_process_host.h"
#include "ui/guide/GuideEntryRow.h"
#include "ui/guide/GuideLayer.h"
#include "ui/guide/GuidePanels.h"
#include "ui/guide/GuideSpotlight.h"
#include "ui/guide/GuideWelcome.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/EventEditorForm.h"
#include "ui/planner/FocusController.h"
#include "ui/planner/ProjectsController.h"
#include "ui/review/InsightsView.h"
#include "ui/review/ShareDialog.h"
#include "ui/shell/LoadingView.h"
#include "ui/shell/MainFrame.h"
#include "ui/widgets/style.h"

using calmora::core::DocumentSession;
using calmora::testing::read_file;
using calmora::testing::TempProfile;
using calmora::testing::write_file;
namespace fs = std::filesystem;

namespace {

using calmora::testing::Booted;

TEST(Interface, ABrokenPrimaryFileShowsTheRecoveryViewAndIsNeverWritten) {
    Booted b([](const TempProfile& p) { write_file(p.data() / "calmora-data.json", "{ broken"); });
    auto* view = b.find<QWidget>("storageRecoveryView");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
    auto* error = b.find<QLabel>("storageError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QString::fromUtf8("数据文件不是有效的 JSON: ")))
        << error->text().toStdString();
    EXPECT_TRUE(b.recorded("data_load_failed"));
    b.session().dispatch(calmora::domain::action::ProfileRename{"edit"});
    b.clock->advance(std::chrono::seconds(10));
    b.host.drain();
    EXPECT_EQ(b.count("save_primary_document"), 0u);
    EXPECT_EQ(read_file(b.host.primary()), "{ broken");

    // Retry boots again: with the file mended, the page comes back.
    fs::remove(b.host.primary());
    QTest::mouseClick(b.find<QPushButton>("storageRetry"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return b.app() && b.session().loaded() && b.session().storageError().empty(); }, 3000));
    EXPECT_TRUE(b.firstSaveWritten());
}

TEST(Interface, ClosingRightAfterAnEditWritesItFirst) {
    Booted b;
    ASSERT_TRUE(b.firstSaveWritten());
    b.session().dispatch(calmora::domain::action::ProfileRename{"typed just before closing"});
    EXPECT_FALSE(b.window->close()) << "the close waits for the save";
    EXPECT_TRUE(b.window->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.window->isVisible(); }, 3000));
    const auto stored = nlohmann::json::parse(read_file(b.host.primary()));
    EXPECT_EQ(stored["data"]["appData"]["profileName"], "typed just before closing");
    EXPECT_TRUE(b.confirmations->asked().empty());
}

// Closing after a refused save asks whether to close anyway; "Close" must close at once.
TEST(Interface, ClosingWhenTheSaveFailsAsksFirst) {
    Booted b;
    ASSERT_TRUE(b.firstSaveWritten());
    // Another program deletes the file: the next save is refused (there is nothing to merge with).
    std::filesystem::remove(b.host.primary());
    b.session().dispatch(calmora::domain::action::ProfileRename{"not saved"});

    b.confirmations->push(false); // "Cancel": the window stays
    EXPECT_FALSE(b.window->close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.confirmations->asked().size() == 1; }, 3000));
    const auto& asked = b.confirmations->asked()[0];
    EXPECT_EQ(asked.kind, calmora::ui::Confirmation::Kind::Warning);
    auto& loc = b.interface->localization();
    EXPECT_EQ(asked.title, loc.text("saveFailed", "settings"));
    EXPECT_EQ(asked.text, loc.text("saveRecoveryCopy", "settings"));
    EXPECT_EQ(asked.details, "REVISION_CONFLICT");
    EXPECT_EQ(asked.acceptLabel, loc.text("close"));
    EXPECT_EQ(asked.rejectLabel, loc.text("cancel"));
    EXPECT_TRUE(b.window->isVisible());
    EXPECT_FALSE(std::filesystem::exists(b.host.primary()));

    b.confirmations->push(true); // "Close": the window goes without writing
    EXPECT_FALSE(b.window->close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.window->isVisible(); }, 3000));
    EXPECT_EQ(b.confirmations->asked().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(b.host.primary())) << "nothing was written on the way out";
}

// A restart the host cannot carry out is an unhandled failure of the interface: it is recorded.
TEST(Interface, AFailedRestartFromTheBannerIsRecordedAsUnhandled) {
    Booted b([](const TempProfile& p) {
        write_file(p.config() / "diagnostic-run-marker.json",
                   R"({"running":true,"incidentCount":0,"acknowledgedCount":0})");
    });
    auto* restart = b.find<QPushButton>("bannerRestart");
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restart->isVisible(); }, 3000)) << "the banner shows";
    EXPECT_FALSE(b.recorded("frontend_unhandled_error"));
    QTest::mouseClick(restart, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.recorded("frontend_unhandled_error"); }, 3000));
}

// The insights page is built on its first visit, its week navigation moves the shell's anchor (the
// calendar follows), and its share dialog saves the card through the host.
TEST(Interface, InsightsOpenOnTheirFirstVisitMoveTheWeekAndSaveTheCard) {
    Booted b;
    auto* frame = b.app()->frame();
    EXPECT_EQ(b.find<calmora::ui::InsightsView>("insightsView"), nullptr) << "not built at start";
    QTest::mouseClick(b.find<QPushButton>("navInsights"), Qt::LeftButton);
    auto* loading = b.find<calmora::ui::LoadingView>("insightsLoading");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->text(), "Opening insights…");
    const QPointer<QWidget> loadingGone = loading;
    calmora::ui::InsightsView* insights = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        insights = b.find<calmora::ui::InsightsView>("insightsView");
        return insights && insights->isVisible();
    }));
    EXPECT_TRUE(!loadingGone || !loadingGone->isVisible());

    // Two weeks ahead here; "Back to this week" keeps the anchor, so the calendar shows that week.
    const auto start = frame->state().anchor;
    const auto startWeek = insights->summary().start;
    QTest::mouseClick(b.find<QWidget>("insightsNextWeek"), Qt::LeftButton);
    QTest::mouseClick(b.find<QWidget>("insightsNextWeek"), Qt::LeftButton);
    EXPECT_GE(frame->state().anchor - start, std::chrono::days(13));
    EXPECT_EQ(insights->summary().start, *calmora::domain::addDaysToKey(startWeek, 14));
    QTest::mouseClick(b.find<QWidget>("backToWeek"), Qt::LeftButton);
    auto* calendar = b.find<calmora::ui::WeekCalendarPage>("weekCalendarPage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }));
    EXPECT_EQ(calmora::domain::toDateKey(calmora::domain::weekStartOf(calendar->anchor())),
              *calmora::domain::addDaysToKey(startWeek, 14));

    // Back on the page: a week with a reflection line can be shared; the host writes the PNG.
    QTest::mouseClick(b.find<QPushButton>("navInsights"), Qt::LeftButton);
    QTest::mouseClick(b.find<QPushButton>("insightsShare"), Qt::LeftButton);
    auto* dialog = b.find<calmora::ui::ShareDialog>("shareDialog");
    ASSERT_TRUE(dialog && dialog->isVisible());
    auto* reflection = b.find<QPlainTextEdit>("shareReflection");
    reflection->setFocus();
    QTest::keyClicks(reflection, "A quiet week.");
    const auto target = b.profile.root() / "card.png";
    b.host.dialogs->push(target);
    QTest::mouseClick(b.find<QPushButton>("shareSave"), Qt::LeftButton);
    auto* status = b.find<QLabel>("shareStatus");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == "Image saved"; }, 10000));
    EXPECT_EQ(b.host.dialogs->asked().back().defaultFileName,
              "calmora-week-" + *calmora::domain::addDaysToKey(startWeek, 14) + ".png");
    EXPECT_EQ(QImage(QString::fromStdString(target.string())).size(), QSize(1080, 1350));
}

// Every control's look is decided by the one sheet on the frame: no other widget of the window carries a
// sheet of its own (a second sheet is how two rules once disagreed about one button), neither at start-up
// nor once every page and the dialogs that are built on demand exist. The application carries none, so
// the system's confirmation boxes keep the platform's look.
TEST(Interface, NoWidgetCarriesAStyleSheetOfItsOwn) {
    Booted b;
    auto ownSheets = [&] {
        std::string found;
        QList<QWidget*> all = b.window->findChildren<QWidget*>();
        all.prepend(b.window.get());
        for (const QWidget* w : all)
            if (!w->styleSheet().isEmpty() && w != b.app()->frame())
                found +=
                    std::string(w->metaObject()->className()) + "#" + w->objectName().toStdString() + " ";
        return found;
    };
    EXPECT_EQ(b.app()->frame()->styleSheet(), calmora::ui::applicationStyleSheet());
    EXPECT_EQ(qApp->styleSheet(), "");
    EXPECT_EQ(ownSheets(), "") << "at start-up";

    using calmora::domain::ShellPage;
    const std::pair<const char*, ShellPage> pages[] = {{"navProjects", ShellPage::Projects},
                                                       {"navInsights", ShellPage::Insights},
                                                       {"navSettings", ShellPage::Settings}};
    for (const auto& [nav, page] : pages) {
        QTest::mouseClick(b.find<QPushButton>(nav), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&, page = page] {
            QWidget* shown = b.app()->frame()->page(page);
            return shown && shown->isVisible();
        })) << nav;
        if (page == ShellPage::Insights) {
            ASSERT_TRUE(QTest::qWaitFor([&] {
                auto* insights = b.find<calmora::ui::InsightsView>("insightsView");
                return insights && insights->isVisible();
            }));
            QTest::mouseClick(b.find<QPushButton>("insightsShare"), Qt::LeftButton);
            ASSERT_NE(b.find<calmora::ui::ShareDialog>("shareDialog"), nullptr);
        }
    }
    QTest::mouseClick(b.find<QPushButton>("navCalendar"), Qt::LeftButton);
    b.app()->projects()->addProject();
    b.app()->focus()->openFocusDraft();
    b.app()->openShortcutSheet();
    EXPECT_EQ(ownSheets(), "") << "with every page and dialog built";
}

// A new user: the welcome, then the life task walked with the real controls, pressed where the user
// would press them, until the saved document records it as completed.
TEST(Interface, AFreshProfileIsWelcomedAndTheLifeTaskCompletesWithARealSave) {
    Booted b;
    auto click = [&](QWidget* w) {
        ASSERT_TRUE(w);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->isVisible(); }, 3000)) << w->objectName().toStdString();
        QTest::mouseClick(b.window->windowHandle(), Qt::LeftButton, {},
                          w->mapTo(b.window.get(), w->rect().center()));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.app()->guideLayer() != nullptr; }, 3000));
    calmora::ui::GuideLayer* layer = b.app()->guideLayer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->welcome()->isVisible(); }, 3000));

    click(layer->welcome()->startButton());
    ASSERT_TRUE(layer->checklist()->isVisible());
    click(layer->checklist()->rows().at(0));
    auto run = [&] { return b.session().guideState().runs.at("getting-started"); };
    EXPECT_EQ(run().activeTaskId, "life-commitment");
    EXPECT_EQ(run().activeStepIndex, 0);

    // Step 1 of 2 frames the add button; pressing it through the spotlight's hole opens the editor.
    calmora::ui::GuideSpotlight* spotlight = layer->spotlight();
    auto* add = b.find<QPushButton>("weekAddLife");
    ASSERT_TRUE(QTest::qWaitFor([&] { return spotlight->target() == add; }, 3000));
    click(add);
    calmora::ui::EventEditorController* editor = b.app()->calendar()->editor();
    ASSERT_TRUE(editor->isOpen());
    EXPECT_EQ(run().activeStepIndex, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spotlight->target() == editor->editorCard()->card(); }, 3000));
    EXPECT_EQ(spotlight->card()->findChild<QLabel*>("guideStepPosition")->text(), "2 / 2");

    click(editor->form()->nameField());
    QTest::keyClicks(editor->form()->nameField(), QStringLiteral("Dinner with friends"));
    click(editor->form()->saveButton());
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(spotlight->isActive());
    EXPECT_TRUE(layer->checklist()->isVisible());

    ASSERT_TRUE(b.firstSaveWritten());
    const auto stored = nlohmann::json::parse(read_file(b.host.primary()));
    const auto& saved = stored["data"]["guideState"]["runs"]["getting-started"];
    EXPECT_EQ(saved["taskStatuses"]["life-commitment"], "completed");
    EXPECT_TRUE(saved["welcomed"].get<bool>());
    EXPECT_FALSE(saved.contains("activeTaskId"));
    ASSERT_EQ(stored["data"]["appData"]["events"].size(), 1u);
    EXPECT_EQ(stored["data"]["appData"]["events"][0]["title"], "Dinner with friends");
}

// A widget that fails while it is drawn.
class Exploding : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override { throw std::runtime_error("drawing failed"); }
};

TEST(Interface, AFailureWhileDrawingShowsTheFatalScreenAndStopsSaving) {
    Booted b;
    ASSERT_TRUE(b.firstSaveWritten());
    const std::string before = read_file(b.host.primary());
    auto* frame = b.app()->frame();
    frame->setPage(calmora::domain::ShellPage::Insights, new Exploding);
    b.session().dispatch(calmora::domain::action::ProfileRename{"not saved"});
    frame->setState(calmora::domain::navigate(frame->state(), calmora::domain::ShellPage::Insights));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.interface->failed(); }, 2000));
    auto* fatal = b.find<QWidget>("fatalRecoveryScreen");
    ASSERT_NE(fatal, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fatal->isVisible(); }, 1000));
    EXPECT_TRUE(b.recorded("frontend_fatal_error"));
    // The application and its session are gone; the edit's timer goes with them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.app() == nullptr; }, 2000));
    const std::size_t saves = b.count("save_primary_document");
    b.clock->advance(std::chrono::seconds(10));
    b.host.drain();
    EXPECT_EQ(b.count("save_primary_document"), saves);
    EXPECT_EQ(read_file(b.host.primary()), before) << "no automatic save after the failure";
}

// The guide is reachable from "About and help" once the welcome was turned down, and deleting all data
// shows the welcome again.
TEST(Interface, TheGuideRowInSettingsOpensTheChecklistAndADeletionWelcomesAgain) {
    Booted b;
    calmora::ui::AppController* app = b.app();
    app->guide().exit();
    auto* frame = app->frame();
    frame->setState(calmora::domain::showSettingsPage(
        calmora::domain::navigate(frame->state(), calmora::domain::ShellPage::Settings),
        calmora::domain::SettingsPage::About));
    calmora::ui::GuideEntryRow* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            row = b.window->findChild<calmora::ui::GuideEntryRow*>();
            return row && row->isVisible();
        },
        3000));
    EXPECT_EQ(row->actionLabel()->text(), "Start");
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app->guideLayer() && app->guideLayer()->checklist()->isVisible(); }, 3000));

    app->guide().exit();
    emit app->settings().presentWelcome();
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->guideLayer()->welcome()->isVisible(); }, 3000));
}

} // namespace
