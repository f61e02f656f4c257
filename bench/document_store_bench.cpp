// Save and load of a generated 10,000-event document against the cost of the bytes alone.
//
// Floor for a save: write the same bytes to a temporary file with a flush, rename, read them back.
// Floor for a load: read the bytes. Run in Release; figures are per call.
#include <benchmark/benchmark.h>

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
BENCHMARK(BM_SaveFloor_WriteFlushRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadPrimaryDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadPrimaryDocumentAsText)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadFloor_ReadBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
