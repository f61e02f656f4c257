// The week summary the weekly cards and the sidebar recompute after every change: one expansion of the shown
// week, its focus minutes, its open time and the investment of its priority, on the generated document of
// 10,000 stored events (500 weekly series). Measured alone and together with the planner action before it.
#include <benchmark/benchmark.h>

#include "domain/document/envelope.h"
#include "domain/planner/planner_actions.h"
#include "domain/planner/week_summary.h"
#include "tests/support/sample_document.h"

namespace {

using namespace calmora;

constexpr const char* kProject = "11111111-2222-4333-8444-555555555555";
constexpr const char* kDefaultTitle = "Choose the most important thing this week";

// Wednesday 16 December 2026: every series of the document has begun by then.
const domain::LocalDateTime kAnchor =
    domain::LocalDateTime{std::chrono::local_days{std::chrono::year{2026} / 12 / 16}} + std::chrono::hours{12};

const domain::AppData& document() {
    static const domain::AppData data = [] {
        auto envelope = domain::validateEnvelope(calmora::testing::sample_document(10000, "bench"));
        if (!envelope)
            std::abort();
        domain::AppData d = envelope->data.appData;
        // A priority linked to the document's project, so the investment has records to collect.
        return domain::applyPlannerAction(
            d, domain::action::PriorityUpdate{domain::WeeklyPriority{"2026-12-14", "Write", false, kProject, {}}});
    }();
    return data;
}

void report(benchmark::State& state, const domain::WeekSummary& s) {
    state.counters["occurrences"] = static_cast<double>(s.occurrences.size());
    state.counters["priorityRecords"] = static_cast<double>(s.investment.focusRecords.size());
}

void BM_WeekSummary(benchmark::State& state) {
    const auto& data = document();
    domain::WeekSummary s;
    for (auto _ : state) {
        s = domain::weekSummary(data, kAnchor, kDefaultTitle);
        benchmark::DoNotOptimize(s);
    }
    report(state, s);
}
BENCHMARK(BM_WeekSummary)->Unit(benchmark::kMillisecond);

// A focus record logged in the shown week, then the summary of the new content.
void BM_FocusLogThenWeekSummary(benchmark::State& state) {
    const auto& data = document();
    domain::CalendarEvent record;
    record.id = "9f1c2f7e-3b0a-4d7e-8b1a-0c6b1d2e3f42";
    record.date = "2026-12-16";
    record.start = "14:00";
    record.duration = 45;
    record.title = "Deep focus";
    record.type = domain::EventType::Focus;
    record.note = "45 minutes of deep focus";
    record.projectId = kProject;
    const domain::PlannerAction action = domain::action::FocusLog{record};
    domain::WeekSummary s;
    for (auto _ : state) {
        const auto next = domain::applyPlannerAction(data, action);
        s = domain::weekSummary(next, kAnchor, kDefaultTitle);
        benchmark::DoNotOptimize(s);
    }
    report(state, s);
}
BENCHMARK(BM_FocusLogThenWeekSummary)->Unit(benchmark::kMillisecond);

} // namespace
