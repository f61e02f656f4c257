// Domain benchmarks on a generated document of 10,000 stored events, 500 of them series:
// expanding twelve weeks and summarizing them (what the insights page asks for), and applying one planner
// action.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>

#include <benchmark/benchmark.h>

#include "domain/document/document_model.h"
#include "domain/document/uuid.h"
#include "domain/planner/planner_actions.h"
#include "domain/review/insights.h"

namespace {

using namespace calmora;
using domain::CalendarEvent;

// Seed 42 gives every run the same document. Events 0 to 149 are daily series, 150 to 399 weekly
// and 400 to 499 monthly; all later ones are singles.
domain::AppData generatedDocument() {
    std::mt19937 rng(42);
    // Pads hour and minute to two digits, so clock(7, 15) gives "07:15".
    auto clock = [](int h, int m) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
        return std::string(buf);
    };
    domain::AppData data;
    data.profileName = "Bench";
    data.events.reserve(10000);
    const auto first = *domain::parseDateKey("2024-06-03");
    for (int i = 0; i < 10000; ++i) {
        CalendarEvent e;
        std::array<std::uint8_t, 16> bytes{};
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(rng());
        e.id = domain::formatUuidV4(bytes); // ids as the app makes them: random version-4 UUIDs
        // Two years of singles around the measured weeks; series start in the first year.
        const int day = static_cast<int>(rng() % (i < 500 ? 365 : 730));
        e.date = domain::toDateKey(first + std::chrono::days{day});
        // The hour is 7 to 20 and the minute 0, 15, 30 or 45, so the latest start is 20:45.
        e.start = clock(7 + static_cast<int>(rng() % 14), static_cast<int>(rng() % 4) * 15);
        // 1 + rng() % 8 is 1 to 8, so the duration is 15 to 120 in steps of 15.
        e.duration = 15.0 * (1 + rng() % 8);
        e.title = "Event " + std::to_string(i);
        // Picks one of the enum's values 0 to 3.
        e.type = static_cast<domain::EventType>(rng() % 4);
        // Only every third event, those with i divisible by 3, gets a note.
        e.note = i % 3 ? "" : "A short note about this event";
        if (i < 500) {
            domain::Recurrence r;
            r.frequency = i < 150   ? domain::Frequency::Daily
                          : i < 400 ? domain::Frequency::Weekly
                                    : domain::Frequency::Monthly;
            r.monthEndFallback = i % 2 == 0;
            // Each series skips the date one week after its own start date.
            r.excludedDates = std::vector<std::string>{domain::toDateKey(first + std::chrono::days{day + 7})};
            // Every fifth series gets this end; the rest run on without one.
            if (i % 5 == 0)
                r.endsBefore = "2025-09-01";
            e.recurrence = r;
        }
        data.events.push_back(std::move(e));
    }
    return data;
}

// Built once, on the first call, inside the first benchmark but before its timed loop; every
// benchmark here then reads the same 10,000 events.
const domain::AppData& document() {
    static const domain::AppData data = generatedDocument();
    return data;
}

// 2025-06-02 is a Monday and 2025-08-24 a Sunday: 84 days, twelve whole weeks. The counter keeps
// the occurrence count of the last iteration.
void BM_ExpandTwelveWeeks(benchmark::State& state) {
    const auto& data = document();
    std::size_t count = 0;
    for (auto _ : state) {
        auto occurrences = domain::expandEvents(data.events, "2025-06-02", "2025-08-24");
        count = occurrences.size();
        benchmark::DoNotOptimize(occurrences);
    }
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(BM_ExpandTwelveWeeks)->Unit(benchmark::kMillisecond);

// Same events and same first day as the twelve-week run, but only seven days.
void BM_ExpandOneWeek(benchmark::State& state) {
    const auto& data = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(domain::expandEvents(data.events, "2025-06-02", "2025-06-08"));
}
BENCHMARK(BM_ExpandOneWeek)->Unit(benchmark::kMillisecond);

// The insights page's summary of twelve weeks, with the English string tables of the source tree.
void BM_SummarizeTwelveWeeks(benchmark::State& state) {
    const auto& data = document();
    domain::Translator texts;
    // The string table is read from the source tree through the CALMORA_SOURCE_DIR macro. The
    // result of setTable is ignored.
    std::ifstream table(CALMORA_SOURCE_DIR "/resources/i18n/en/insights.json");
    (void)texts.setTable(domain::Language::English, "insights", nlohmann::json::parse(table));
    using namespace std::chrono;
    // The summary is anchored at 10:00 local time on 2025-08-20, at millisecond precision.
    const auto anchor = time_point_cast<milliseconds>(local_days{year{2025} / August / 20} + hours{10});
    std::size_t count = 0;
    for (auto _ : state) {
        auto summary = domain::summarizeRange(data.events, anchor, 12, domain::Language::English, texts);
        count = summary.events.size();
        benchmark::DoNotOptimize(summary);
    }
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(BM_SummarizeTwelveWeeks)->Unit(benchmark::kMillisecond);

void BM_ApplyCalendarCreate(benchmark::State& state) {
    const auto& data = document();
    // Index 600 is a single, since series stop at 499. The copy takes a new fixed id so it is not
    // the copied event's id.
    CalendarEvent e = data.events[600];
    e.id = "9f1c2f7e-3b0a-4d7e-8b1a-0c6b1d2e3f40";
    const domain::PlannerAction action = domain::action::CalendarCreate{e};
    for (auto _ : state)
        benchmark::DoNotOptimize(domain::applyPlannerAction(data, action));
}
BENCHMARK(BM_ApplyCalendarCreate)->Unit(benchmark::kMicrosecond);

void BM_ApplyRecurrenceSingleSave(benchmark::State& state) {
    const auto& data = document();
    // Index 200 falls in the weekly range, 150 to 399. Its own date is the occurrence the command
    // targets.
    const CalendarEvent& series = data.events[200];
    domain::RecurrenceCommand c;
    c.seriesId = series.id;
    c.occurrenceDate = series.date;
    c.scope = domain::RecurrenceScope::Single;
    c.change.kind = domain::RecurrenceChange::Kind::Save;
    c.change.draft = domain::draftFromEvent(series);
    c.change.draft->title = "Moved once";
    const domain::PlannerAction action = domain::action::RecurrenceApply{c, "9f1c2f7e-3b0a-4d7e-8b1a-0c6b1d2e3f41"};
    for (auto _ : state)
        benchmark::DoNotOptimize(domain::applyPlannerAction(data, action));
}
BENCHMARK(BM_ApplyRecurrenceSingleSave)->Unit(benchmark::kMicrosecond);

} // namespace
