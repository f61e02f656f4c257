// Save and load of a generated 10,000-event document against the cost of the bytes alone.
//
// Floor for a save: write the same bytes to a temporary file with a flush, rename, read them back.
// BM_SideBySide runs the saves and the floor in turn and reports their ratios.
// Floor for a load: read the bytes. Run in Release; figures are per call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "common/json_format.h"
#include "host/data_files/document_store.h"
#include "host/data_files/storage_location.h"
#include "host/platform/file_io.h"
#include "tests/support/sample_document.h"

namespace {

namespace fs = std::filesystem;
using namespace calmora::host;
using Clock = std::chrono::steady_clock;

struct Profile {
    fs::path root;
    Profile() {
        root = fs::temp_directory_path() / ("calmora-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(root);
    }
    ~Profile() { fs::remove_all(root); }
};

const nlohmann::json& document() {
    static const auto doc = calmora::testing::sample_document(10000, "rev-0");
    return doc;
}

void BM_SavePrimaryDocument(benchmark::State& state) {
    Profile profile;
    const auto folders = HostFolders::underRoot(profile.root);
    auto doc = document();
    std::string previous = "rev-0";
    if (!save_primary_document(folders, doc, std::nullopt, false))
        state.SkipWithError("first save failed");
    long n = 1;
    for (auto _ : state) {
        std::string next = "rev-" + std::to_string(n++);
        doc["revision"] = next;
        if (!save_primary_document(folders, doc, previous, false))
            state.SkipWithError("save failed");
        previous = next;
    }
    state.counters["MB"] =
        static_cast<double>(fs::file_size(profile.root / "data" / "calmora-data.json")) / 1e6;
}

// The text the interface sends for `doc` under revision `n`: the revision has the same width in every
// text, so a new one is patched into a copy of the first.
struct RevisedTexts {
    std::string text;
    std::size_t at;
    explicit RevisedTexts(nlohmann::json doc) {
        doc["revision"] = "rev-00000000";
        text = calmora::write_document_json(doc).value();
        at = text.find("\"rev-00000000\"") + 5;
    }
    std::string revision(long n) const {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08ld", n % 100000000);
        return std::string("rev-") + digits;
    }
    std::string with(long n) const {
        std::string copy;
        // As the interface's writer leaves it: room for the padding the host's parser reads past the end.
        copy.reserve(text.size() + 64);
        copy = text;
        copy.replace(at, 8, revision(n).substr(4));
        return copy;
    }
};

// What the interface now sends: the text, already in the file format, moved to the host.
void BM_SavePrimaryDocumentText(benchmark::State& state) {
    Profile profile;
    const auto folders = HostFolders::underRoot(profile.root);
    const RevisedTexts texts(document());
    if (!save_primary_document(folders, DocumentText{texts.with(0)}, std::nullopt, false))
        state.SkipWithError("first save failed");
    long n = 1;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentText next{texts.with(n)};
        state.ResumeTiming();
        if (!save_primary_document(folders, std::move(next), texts.revision(n - 1), false))
            state.SkipWithError("save failed");
        ++n;
    }
}

void BM_SaveFloor_WriteFlushRead(benchmark::State& state) {
    Profile profile;
    const auto bytes = calmora::write_document_json(document()).value();
    const fs::path target = profile.root / "data" / "calmora-data.json";
    for (auto _ : state) {
        if (!replace_file_atomically(target, bytes))
            state.SkipWithError("write failed");
        auto back = calmora::host::platform::read_whole_file(target);
        benchmark::DoNotOptimize(back);
    }
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The saves and the floor in turn in every iteration, so that a machine whose load changes during the run
// weighs on all alike: ratio is the text save (what the interface sends) over the floor, value_ratio the
// save of the document's value.
void BM_SideBySide(benchmark::State& state) {
    Profile profile;
    const auto folders = HostFolders::underRoot(profile.root);
    const RevisedTexts texts(document());
    auto doc = document();
    const auto floorBytes = texts.with(0);
    const fs::path floorTarget = profile.root / "floor" / "calmora-data.json";
    fs::create_directories(floorTarget.parent_path());
    if (!save_primary_document(folders, DocumentText{texts.with(0)}, std::nullopt, false))
        state.SkipWithError("first save failed");
    long n = 1;
    double text = 0, value = 0, floor = 0, ratio = 0, valueRatio = 0;
    for (auto _ : state) {
        DocumentText next{texts.with(n)};
        auto start = Clock::now();
        if (!save_primary_document(folders, std::move(next), texts.revision(n - 1), false))
            state.SkipWithError("text save failed");
        const double t = msSince(start);
        ++n;

        doc["revision"] = texts.revision(n);
        start = Clock::now();
        if (!save_primary_document(folders, doc, texts.revision(n - 1), false))
            state.SkipWithError("value save failed");
        const double v = msSince(start);
        ++n;

        start = Clock::now();
        if (!replace_file_atomically(floorTarget, floorBytes))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(calmora::host::platform::read_whole_file(floorTarget));
        const double f = msSince(start);

        text += t;
        value += v;
        floor += f;
        ratio += t / f;
        valueRatio += v / f;
        state.SetIterationTime(t / 1000.0);
    }
    using benchmark::Counter;
    state.counters["text_save_ms"] = Counter(text, Counter::kAvgIterations);
    state.counters["value_save_ms"] = Counter(value, Counter::kAvgIterations);
    state.counters["floor_ms"] = Counter(floor, Counter::kAvgIterations);
    state.counters["ratio"] = Counter(ratio, Counter::kAvgIterations);
    state.counters["value_ratio"] = Counter(valueRatio, Counter::kAvgIterations);
}

void BM_LoadPrimaryDocument(benchmark::State& state) {
    Profile profile;
    const auto folders = HostFolders::underRoot(profile.root);
    (void)save_primary_document(folders, document(), std::nullopt, false);
    for (auto _ : state) {
        auto loaded = load_primary_document(folders);
        benchmark::DoNotOptimize(loaded);
    }
}

// The host's part of the interface's load: the stored bytes handed over for the interface to parse.
void BM_LoadPrimaryDocumentAsText(benchmark::State& state) {
    Profile profile;
    const auto folders = HostFolders::underRoot(profile.root);
    (void)save_primary_document(folders, document(), std::nullopt, false);
    for (auto _ : state) {
        auto loaded = load_primary_document(folders, true);
        benchmark::DoNotOptimize(loaded);
    }
}

void BM_LoadFloor_ReadBytes(benchmark::State& state) {
    Profile profile;
    const auto folders = HostFolders::underRoot(profile.root);
    (void)save_primary_document(folders, document(), std::nullopt, false);
    const fs::path target = profile.root / "data" / "calmora-data.json";
    for (auto _ : state) {
        auto back = calmora::host::platform::read_whole_file(target);
        benchmark::DoNotOptimize(back);
    }
}

BENCHMARK(BM_SavePrimaryDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SavePrimaryDocumentText)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveFloor_WriteFlushRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_LoadPrimaryDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadPrimaryDocumentAsText)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadFloor_ReadBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
