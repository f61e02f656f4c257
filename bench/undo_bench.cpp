// One undo on the generated document of 10,000 stored events: the session puts the earlier content back,
// and the calendar page recomputes its week and summary and repaints, offscreen in a window of the
// program's size. Measured against the baseline of the change itself (the same event edited, the same
// recompute and repaint), and the heap the history of 100 steps holds on that document.
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The in-memory adapter is written against the session's names: the session first.
#include "ui/core/DocumentSession.h"

#include "domain/document/envelope.h"
#include "domain/planner/planner_actions.h"
#include "tests/support/sample_document.h"
#include "tests/ui/core/fake_storage_adapter.h"
#include "tests/ui/support/fake_clock.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/WeekCalendarPage.h"
#include "ui/widgets/style.h"

using namespace calmora;

namespace {

// Wednesday 16 December 2026: every series of the document has begun by then.
const domain::LocalDateTime kAnchor =
    domain::LocalDateTime{std::chrono::local_days{std::chrono::year{2026} / 12 / 16}} +
    std::chrono::hours{12};

struct Program {
    ui::Localization loc;
    testing::FakeClock clock; // never advanced: no save runs during the measurement
    std::shared_ptr<testing::FakeStorageAdapter::State> disk =
        std::make_shared<testing::FakeStorageAdapter::State>();
    std::unique_ptr<core::DocumentSession> session;
    QWidget window;
    ui::WeekCalendarPage* page = nullptr;

    Program() {
        (void)loc.loadBundledTables();
        loc.setLanguage(domain::Language::English);
        auto envelope = domain::validateEnvelope(testing::sample_document(10000, "bench"));
        if (!envelope)
            std::abort();
        disk->stored = *envelope;
        core::DocumentSession::Services services;
        services.applyLanguage = [](domain::LanguagePreference) { return std::string("en"); };
        services.defaultProfileName = [] { return std::string("Guest"); };
        services.readSystemLocale = [] { return std::string("en"); };
        services.newUuid = [] { return std::string("rev"); };
        session = std::make_unique<core::DocumentSession>(std::make_unique<testing::FakeStorageAdapter>(disk),
                                                          services, clock);
        session->start();
        if (!QTest::qWaitFor([&] { return session->loaded(); }, 10000))
            std::abort();

        ui::installApplicationStyle();
        window.resize(1280, 860);
        auto* layout = new QVBoxLayout(&window);
        ui::WeekCalendarPage::Services pageServices;
        pageServices.dispatch = [this](const domain::PlannerAction& a) { session->dispatch(a); };
        pageServices.newUuid = [] { return std::string("new"); };
        pageServices.clock = &clock;
        page = new ui::WeekCalendarPage(loc, pageServices);
        layout->addWidget(page);
        page->setAnchor(kAnchor);
        page->setData(session->data());
        QObject::connect(session.get(), &core::DocumentSession::contentChanged, page,
                         [this] { page->setData(session->data()); });
        window.show();
        QApplication::processEvents();
    }

    // An edit of the index-th stored event: its title, so its block is drawn again.
    domain::PlannerAction edit(std::size_t index, int round) const {
        domain::CalendarEvent e = session->data().events[index];
        e.title = "Edited " + std::to_string(round);
        return domain::action::CalendarUpdate{e};
    }
};

// The baseline: an edit of one event, with the week's recompute and repaint.
void BM_ChangeAndRepaint(benchmark::State& state) {
    Program p;
    int round = 0;
    for (auto _ : state) {
        p.session->dispatch(p.edit(0, ++round));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ChangeAndRepaint)->Unit(benchmark::kMillisecond);

// One undo (or the redo of it, which costs the same), with the same recompute and repaint.
void BM_UndoAndRepaint(benchmark::State& state) {
    Program p;
    p.session->dispatch(p.edit(0, 1));
    QApplication::processEvents();
    bool undo = true;
    for (auto _ : state) {
        if (!(undo ? p.session->undo() : p.session->redo()))
            return state.SkipWithError("nothing to undo");
        undo = !undo;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_UndoAndRepaint)->Unit(benchmark::kMillisecond);

// The heap held by a full history: 100 edits of different events, each keeping a snapshot of the content
// before it. glibc's count of bytes in use, before and after.
void BM_HistoryOf100Steps(benchmark::State& state) {
#if defined(__GLIBC__)
    Program p;
    double held = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const auto before = mallinfo2().uordblks;
        for (std::size_t i = 0; i < core::DocumentSession::kHistorySteps; ++i)
            p.session->dispatch(p.edit(i, 1));
        malloc_trim(0);
        held = static_cast<double>(mallinfo2().uordblks - before);
    }
    state.counters["history_MiB"] = held / (1024.0 * 1024.0);
    state.counters["steps"] = static_cast<double>(core::DocumentSession::kHistorySteps);
#else
    state.SkipWithError("needs glibc's heap statistics");
#endif
}
BENCHMARK(BM_HistoryOf100Steps)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
