// Exporting the generated document of 10,000 stored events (500 weekly series) as an iCalendar file, with
// and without its focus records. Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "domain/document/envelope.h"
#include "domain/export/ics_export.h"
#include "tests/support/sample_document.h"

namespace {

using namespace calmora;

const domain::DocumentEnvelope& document() {
    static const domain::DocumentEnvelope envelope = [] {
        auto e = domain::validateEnvelope(calmora::testing::sample_document(10000, "bench"));
        if (!e)
            std::abort();
        return *e;
    }();
    return envelope;
}

void BM_ExportCalendar(benchmark::State& state) {
    const auto& doc = document();
    const domain::CalendarExportOptions options{state.range(0) != 0};
    std::string text;
    for (auto _ : state) {
        text = domain::exportCalendar(doc.data.appData, doc.savedAt, options);
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ExportCalendar)->ArgName("focus")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
