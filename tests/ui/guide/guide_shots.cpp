// Renders the guide over the whole interface (the real boot over the real host, offscreen, in a temporary
// profile holding a small document) into /tmp/guide-shots (or the folder given as the first argument):
// the welcome, the checklist with none, some and all tasks handled, the spotlight on the add button, the
// event editor, the top bar's focus button and targets near the bottom (left and right), and the invitation,
// in both languages at 1280 × 860 and 1180 × 760. For a person to look at; not run by CTest.
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "common/json_format.h"
#include "host/lib/HostApplication.h"
#include "tests/support/sample_document.h"
#include "tests/support/test_files.h"
#include "tests/ui/support/fake_clock.h"
#include "tests/ui/support/in_process_host.h"
#include "ui/app/Interface.h"
#include "ui/guide/GuideLayer.h"
#include "ui/guide/GuidePanels.h"
#include "ui/guide/GuideSpotlight.h"
#include "ui/guide/GuideWelcome.h"
#include "ui/planner/EventEditorController.h"
#include "ui/shell/OpenTimeCard.h"

using namespace calmora;
using namespace calmora::ui;

namespace {

using S = TaskStatus;

// Builds the one guide state every guided scene uses: a getting-started run whose three task
// statuses are set outright, in the order life-commitment, focus-record, review-results, plus one
// dismissed invite key. The shots therefore differ only in these statuses.
GuideState stateWith(S life, S focus, S review) {
    GuideState state;
    GuideRun run = newGuideRun(gettingStartedGuide(), true);
    run.taskStatuses = {{"life-commitment", life}, {"focus-record", focus}, {"review-results", review}};
    state.runs["getting-started"] = run;
    state.dismissedInvites = {"getting-started:2"};
    return state;
}

// One picture: setup drives the booted app into the wanted state, ready is polled until it holds,
// and name becomes the last part of the file name.
struct Scene {
    const char* name;
    std::function<void(AppController&)> setup;
    // What must be true before the picture is taken.
    std::function<bool(AppController&)> ready;
};

// True only when the guide layer exists, the spotlight aims at exactly the given widget, and its
// card is showing.
bool spotlightOn(AppController& app, QWidget* target) {
    GuideLayer* layer = app.guideLayer();
    return layer && layer->spotlight()->target() == target && layer->spotlight()->card()->isVisible();
}

// Waits until the checklist shows and its progress bar's fill has reached its target, so the
// picture is not taken while the two still differ.
bool barSettled(AppController& app) {
    GuideLayer* layer = app.guideLayer();
    return layer && layer->checklist()->isVisible() &&
           layer->checklist()->progressBar()->fill() == layer->checklist()->progressBar()->target();
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is created, so it is set before that
    // line. A platform the caller already chose is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    host::HostApplication application(argc, argv);
    // The first argument, when given, replaces the default folder. mkpath creates any missing
    // parents and also succeeds when the folder exists; its result is not checked, so a failure
    // shows up only as failed saves.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/guide-shots");
    QDir().mkpath(out);

    // Each of these ten scenes is rendered once per language and size, so a full run writes 10 × 2
    // × 2 = 40 pictures.
    const QList<Scene> scenes = {
        {"welcome", [](AppController& a) { a.guide().presentWelcome(); },
         [](AppController& a) {
             // The welcome counts as ready once its background image has been produced.
             return a.guideLayer() && !a.guideLayer()->welcome()->background().isNull();
         }},
        {"checklist-none",
         [](AppController& a) {
             // The three checklist scenes differ only in the statuses passed to stateWith; Skipped
             // counts as handled alongside Completed in the "all" case.
             a.session().setGuideState(stateWith(S::NotStarted, S::NotStarted, S::NotStarted));
             a.guide().open();
         },
         barSettled},
        {"checklist-some",
         [](AppController& a) {
             a.session().setGuideState(stateWith(S::Completed, S::InProgress, S::NotStarted));
             a.guide().open();
         },
         barSettled},
        {"checklist-all",
         [](AppController& a) {
             a.session().setGuideState(stateWith(S::Completed, S::Skipped, S::Completed));
             a.guide().open();
         },
         barSettled},
        {"spotlight-add",
         [](AppController& a) {
             a.session().setGuideState(stateWith(S::NotStarted, S::NotStarted, S::NotStarted));
             // Emitting taskChosen directly starts the task without going through the checklist's
             // own controls.
             emit a.guide().taskChosen(QStringLiteral("life-commitment"));
         },
         [](AppController& a) { return spotlightOn(a, a.frame()->findChild<QWidget*>("weekAddLife")); }},
        {"spotlight-editor",
         [](AppController& a) {
             a.session().setGuideState(stateWith(S::NotStarted, S::NotStarted, S::NotStarted));
             emit a.guide().taskChosen(QStringLiteral("life-commitment"));
             // The life draft is opened in the editor first, and only then is the guide moved on
             // to the form step; the ready check expects the spotlight on the editor's card.
             a.calendar()->editor()->openLifeDraft(QStringLiteral("2026-01-07"));
             a.guide().advanceToForm("life-commitment");
         },
         [](AppController& a) { return spotlightOn(a, a.calendar()->editor()->editorCard()->card()); }},
        {"spotlight-focus",
         [](AppController& a) {
             // The first task is marked done so that focus-record is the task being started.
             a.session().setGuideState(stateWith(S::Completed, S::NotStarted, S::NotStarted));
             emit a.guide().taskChosen(QStringLiteral("focus-record"));
         },
         [](AppController& a) { return spotlightOn(a, a.frame()->findChild<QWidget*>("focusButton")); }},
        // The sidebar's open-time card stands in for a target near the bottom of the window.
        {"spotlight-bottom",
         [](AppController& a) {
             // Taking the guideTarget property off the real add button and giving its value to the
             // open-time card makes the add-life spotlight land on the card, low in the window.
             a.frame()->findChild<QWidget*>("weekAddLife")->setProperty("guideTarget", QVariant());
             a.frame()->findChild<OpenTimeCard*>()->setProperty("guideTarget", QStringLiteral("add-life"));
             a.session().setGuideState(stateWith(S::NotStarted, S::NotStarted, S::NotStarted));
             emit a.guide().taskChosen(QStringLiteral("life-commitment"));
         },
         [](AppController& a) { return spotlightOn(a, a.frame()->findChild<OpenTimeCard*>()); }},
        // A stand-in button near the bottom right corner: too close to the edge for the card beside it,
        // and too low for the card below it, so the card goes above.
        {"spotlight-bottom-right",
         [](AppController& a) {
             // The real button loses its target, and a button with the same text, size and object
             // name takes it, 40 px in from the frame's right and bottom edges. For example, a 100
             // × 32 button in a 1280 × 860 frame lands at (1140, 788).
             auto* add = a.frame()->findChild<QPushButton*>("weekAddLife");
             add->setProperty("guideTarget", QVariant());
             // Because the frame is its parent, move() positions it in the frame's coordinates.
             auto* standIn = new QPushButton(add->text(), a.frame());
             standIn->setObjectName(QStringLiteral("weekAddLife"));
             standIn->resize(add->size());
             standIn->move(a.frame()->width() - add->width() - 40, a.frame()->height() - add->height() - 40);
             standIn->setProperty("guideTarget", QStringLiteral("add-life"));
             standIn->show();
             a.session().setGuideState(stateWith(S::NotStarted, S::NotStarted, S::NotStarted));
             emit a.guide().taskChosen(QStringLiteral("life-commitment"));
         },
         [](AppController& a) {
             auto* target = a.guideLayer() ? a.guideLayer()->spotlight()->target() : nullptr;
             return target && target->parentWidget() == a.frame() &&
                    a.guideLayer()->spotlight()->card()->isVisible();
         }},
        {"invitation", [](AppController& a) { a.guide().present(GuidePresentation::Invite); },
         [](AppController& a) { return a.guideLayer() && a.guideLayer()->invitation()->isVisible(); }},
    };

    // Counts pictures attempted; the result of save() is not checked.
    int written = 0;
    for (const char* language : {"en", "zh-CN"}) {
        for (QSize size : {QSize(1280, 860), QSize(1180, 760)}) {
            for (const Scene& scene : scenes) {
                calmora::testing::InProcessHost host([](const calmora::testing::TempProfile& p) {
                    calmora::testing::write_file(
                        p.data() / "calmora-data.json",
                        write_document_json(calmora::testing::sample_document(60, "shots")).value());
                });
                auto clock = std::make_shared<calmora::testing::FakeClock>();
                auto window = std::make_unique<QWidget>();
                window->resize(size);
                // boot() begins loading; the application controller appears only later, so the
                // wait below polls for both the controller and a loaded session.
                auto* interface =
                    new Interface(*window, host.invoker(), clock, std::make_shared<ScriptedConfirmations>());
                interface->boot();
                window->show();
                // If the session has not loaded within 10 s, the program stops with 1 and writes
                // no further pictures.
                if (!QTest::qWaitFor(
                        [&] {
                            return interface->application() && interface->application()->session().loaded();
                        },
                        10000))
                    return 1;
                AppController& app = *interface->application();
                // The language is switched after loading and before setup, so every scene's text
                // is drawn in it. English shots keep whatever language the loaded profile gives.
                if (std::string(language) == "zh-CN")
                    app.session().updateLanguage(domain::LanguagePreference::ZhCN);
                // Closes any guide that boot may have opened, so each scene's setup starts from a
                // closed guide.
                app.guide().exit();
                scene.setup(app);
                // A scene that never becomes ready is still saved after 5 s with a warning, so the
                // folder always gets the full set of files.
                if (!QTest::qWaitFor([&] { return scene.ready(app); }, 5000))
                    qWarning("%s: not ready", scene.name);
                // A short extra wait lets pending paint events run after the ready condition first
                // holds.
                QTest::qWait(50);
                // Yields names such as out/zh-CN-1180x760-spotlight-add.png. The two-argument
                // arg() fills %1 and %2 in one pass, so a percent sign in the folder name is not
                // substituted again.
                const QString file = QStringLiteral("%1/%2-%3x%4-%5.png")
                                         .arg(out, QString::fromLatin1(language))
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(QString::fromLatin1(scene.name));
                // grab() renders the window's widgets into a pixmap, which also works on the
                // offscreen platform.
                window->grab().save(file);
                ++written;
                // Destroys the window and its widgets here, before the host is destroyed at the
                // end of the iteration.
                window.reset();
            }
        }
    }
    // Reports how many pictures were attempted and where they went.
    qInfo("%d shots in %s", written, qPrintable(out));
    return 0;
}
