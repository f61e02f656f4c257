// Saves PNGs of the undo notice after a deletion and of the keyboard shortcuts sheet, as the whole program
// shows them, in both languages at 1280 × 860 and 1180 × 760. Not a test: run it by hand with an output
// folder, e.g. undo_shots /tmp/undo-shots, and look at the pictures.
#include <functional>

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "domain/planner/planner_actions.h"
#include "host/lib/HostApplication.h"
#include "tests/ui/support/booted.h"
#include "tests/ui/support/scene_shots.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/ProjectsController.h"
#include "ui/shell/MainFrame.h"

using namespace calmora;
using Booted = calmora::testing::Booted;
using calmora::testing::Scene;

namespace {

// Monday 5 January 2026, 09:00 in Berlin: the fake clock's start.
const domain::Instant kStart{std::chrono::milliseconds(1767600000000)};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    host::HostApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("undo-shots");

    const QList<Scene> scenes = {
        {"undo-notice",
         [](Booted& b) {
             domain::Project garden{"p",   "Family garden plot by the river", "", "#6f8d73",
                                    false, "2026-01-01T00:00:00.000Z"};
             b.session().dispatch(domain::action::ProjectSave{garden});
             b.app()->frame()->setState(
                 domain::navigate(b.app()->frame()->state(), domain::ShellPage::Projects));
             QApplication::processEvents();
             b.confirmations->push(true);
             b.app()->projects()->deleteProject("p");
         }},
        {"shortcut-sheet", [](Booted& b) { b.app()->openShortcutSheet(); }},
    };

    calmora::testing::shootScenes(out, scenes, kStart);
    return 0;
}
