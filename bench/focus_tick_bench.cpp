// One tick of a running focus timer: the controller reads the clock and hands the new elapsed time to the
// top bar's focus button and the open timer dialog, then the window paints what changed (the button's
// figure and the dialog's large figures). Offscreen, in a window of the program's default size.
#include <QApplication>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include "domain/planner/planner_actions.h"
#include "tests/ui/support/fake_clock.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/FocusController.h"
#include "ui/planner/FocusTimerDialog.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/FocusButton.h"
#include "ui/widgets/style.h"

using namespace calmora;

namespace {

void BM_FocusTick(benchmark::State& state) {
    ui::Localization loc;
    (void)loc.loadBundledTables();
    loc.setLanguage(domain::Language::English);
    testing::FakeClock clock;
    domain::AppData data;
    QWidget window;
    ui::installApplicationStyle();
    window.resize(1280, 860);
    auto* layout = new QVBoxLayout(&window);
    auto* button = new ui::FocusButton(loc, &window);
    layout->addWidget(button, 0, Qt::AlignRight | Qt::AlignTop);
    auto* layer = new ui::DialogLayer(&window);

    ui::FocusController* focus = nullptr;
    ui::FocusController::Services services;
    services.dispatch = [&](const domain::PlannerAction& action) {
        data = domain::applyPlannerAction(data, action);
        focus->setData(data);
    };
    services.newUuid = [] { return std::string("record"); };
    services.confirm = [](const QString&, const QString&) { return false; };
    focus = new ui::FocusController(loc, clock, services, &window);
    focus->setDialogLayer(layer);
    QObject::connect(focus, &ui::FocusController::statusChanged, button, &ui::FocusButton::setStatus);
    focus->setData(data);
    window.show();

    focus->openFocusEntry(); // starts the session
    focus->openFocusEntry(); // opens the timer dialog
    if (!focus->timerDialog()->isVisible() || !focus->ticking()) {
        state.SkipWithError("the timer dialog did not open");
        return;
    }
    QApplication::processEvents();

    for (auto _ : state) {
        clock.advance(std::chrono::seconds(1));
        // Delivers the posted update requests: the repaint of the two figures.
        QApplication::processEvents();
    }
    state.counters["elapsed_s"] = static_cast<double>(focus->elapsed()) / 1000.0;
}
BENCHMARK(BM_FocusTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
