// The 10,000-event primary document from disk to the session: the host's read through the bridge, the
// storage adapter's validation and the session's content set, against simdjson alone parsing the same
// bytes. BM_SideBySide runs both in every iteration and reports the ratio, which stays meaningful on a
// machine whose load changes during the run, and the CPU time the load takes on the interface's thread
// (window_cpu_ms; the text is parsed on a pool thread, as in the program). The BM_Step_ benchmarks give where
// the time of a load goes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <ctime>
#include <simdjson.h>

#include "common/json_format.h"
#include "common/json_read.h"
#include "domain/document/document_writing.h"
#include "domain/document/envelope.h"
#include "domain/session/DesktopStorageAdapter.h"
#include "host/data_files/document_store.h"
#include "host/lib/app_identity.h"
#include "host/lib/host_runtime.h"
#include "host/platform/dialogs.h"
#include "host/platform/file_io.h"
#include "host/platform/startup_warmup.h"
#include "tests/host/temp_profile.h"
#include "tests/support/sample_document.h"
#include "ui/core/Clock.h"
#include "ui/core/DocumentSession.h"
#include "ui/core/Offload.h"

namespace {

namespace fs = std::filesystem;
using namespace calmora;
using Clock = std::chrono::steady_clock;

// CPU time of the calling thread (the session's, as the interface's thread would be), in milliseconds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

struct Fixture {
    testing::TempProfile profile;
    std::unique_ptr<host::HostRuntime> runtime;
    core::SystemClock clock;

    Fixture() {
        fs::create_directories(profile.data());
        testing::write_file(primary(), write_document_json(testing::sample_document(10000, "bench")).value());
        qputenv("CALMORA_PROFILE_DIR", QByteArray::fromStdString(profile.root().string()));
        runtime = host::HostRuntime::start(std::make_shared<host::ScriptedDialogs>());
        if (!runtime->runSetup())
            std::abort();
    }
    fs::path primary() const { return profile.data() / "calmora-data.json"; }

    // One start-up load of a new session, to its content set; in milliseconds. `windowCpu` gets the CPU
    // time the load took on this thread, the one the session lives on, as the interface's thread would.
    double loadThroughSession(double* windowCpu = nullptr) {
        auto* bridge = &runtime->bridge();
        domain::HostInvoke invoke = [bridge](const std::string& command, nlohmann::json args,
                                             domain::HostReply reply) {
            bridge->invoke(host::kMainWindowLabel, command, std::move(args), std::move(reply));
        };
        core::DocumentSession::Services services{
            [](domain::LanguagePreference) { return std::string("en"); }, [] { return std::string("Guest"); },
            [] { return std::string("en"); },
            [] { return std::string("00000000-0000-4000-8000-000000000000"); }};
        QEventLoop loop;
        const double cpuStart = threadCpuMs();
        const auto start = Clock::now();
        // The text is read off the session's thread, as the program reads it.
        auto adapter =
            std::make_unique<domain::DesktopStorageAdapter>(invoke, [this] { return clock.now(); });
        QObject context;
        adapter->setOffload([&context](std::function<void()> work, std::function<void()> then) {
            core::runOffThread(&context, std::move(work), std::move(then));
        });
        core::DocumentSession session(std::move(adapter), services, clock);
        QObject::connect(&session, &core::DocumentSession::changed, &loop, [&] {
            if (session.loaded())
                loop.quit();
        });
        session.start();
        loop.exec();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (windowCpu)
            *windowCpu = threadCpuMs() - cpuStart;
        if (session.data().events.size() != 10000)
            std::abort();
        return ms;
    }

    // Waits for what the load set going on the host's thread to end: the watch of the stored file that
    // follows a load reads and parses the file there. Left running, it shared the two cores with the next
    // measurement, simdjson's included, which then took half as long again as on its own.
    void settleHost() {
        QEventLoop loop;
        bool answered = false;
        // The host runs its commands one at a time, in order: this one's answer comes after that work.
        runtime->bridge().invoke(host::kMainWindowLabel, "app_version", nlohmann::json::object(),
                                 [&](host::CommandResult) {
                                     answered = true;
                                     loop.quit();
                                 });
        if (!answered)
            loop.exec();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

std::string bytes() {
    return host::platform::read_whole_file(fixture().primary()).value();
}

// simdjson alone on bytes already in memory, in milliseconds.
double simdjsonParse(const std::string& text) {
    simdjson::dom::parser parser;
    const auto start = Clock::now();
    simdjson::dom::element root;
    if (parser.parse(text).get(root) != simdjson::SUCCESS)
        std::abort();
    benchmark::DoNotOptimize(root);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_SideBySide(benchmark::State& state) {
    const std::string text = bytes();
    double ratio = 0, load = 0, floor = 0;
    double windowCpu = 0;
    for (auto _ : state) {
        const double f = simdjsonParse(text);
        double cpu = 0;
        const double l = fixture().loadThroughSession(&cpu);
        fixture().settleHost();
        windowCpu += cpu;
        ratio += l / f;
        load += l;
        floor += f;
        state.SetIterationTime(l / 1000.0);
    }
    using benchmark::Counter;
    state.counters["load_ms"] = Counter(load, Counter::kAvgIterations);
    state.counters["window_cpu_ms"] = Counter(windowCpu, Counter::kAvgIterations);
    state.counters["simdjson_ms"] = Counter(floor, Counter::kAvgIterations);
    state.counters["ratio"] = Counter(ratio, Counter::kAvgIterations);
}

void BM_Step_ReadBytes(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(host::platform::read_whole_file(fixture().primary()));
}

void BM_Step_Simdjson(benchmark::State& state) {
    const std::string text = bytes();
    for (auto _ : state)
        state.SetIterationTime(simdjsonParse(text) / 1000.0);
}

void BM_Step_StrictNlohmannParse(benchmark::State& state) {
    const std::string text = bytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_json_text(text));
}

void BM_Step_HostRead(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(host::read_document_file(fixture().primary()));
}

void BM_Step_ValidateEnvelope(benchmark::State& state) {
    const auto document = parse_json_text(bytes()).value();
    for (auto _ : state)
        benchmark::DoNotOptimize(domain::validateEnvelope(document));
}

// As the storage adapter does it: the reply is its own, so the envelope takes the parsed strings over.
void BM_Step_ValidateEnvelopeTakingTheValue(benchmark::State& state) {
    const auto document = parse_json_text(bytes()).value();
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = document;
        state.ResumeTiming();
        auto envelope = domain::validateEnvelope(std::move(copy));
        benchmark::DoNotOptimize(envelope);
        state.PauseTiming();
        envelope = std::unexpected(std::string()); // the model and what is left of the value go untimed
        copy = nullptr;
        state.ResumeTiming();
    }
}

// What a load costs the interface's thread once the host's reply is there: the document's text parsed
// once by simdjson and read straight into the model, every rule checked.
void BM_Step_DocumentTextToModel(benchmark::State& state) {
    const std::string text = bytes();
    for (auto _ : state) {
        state.PauseTiming();
        // As the host's read hands the text over: with the room simdjson reads past its end.
        std::string copy;
        copy.reserve(text.size() + simdjson::SIMDJSON_PADDING);
        copy = text;
        state.ResumeTiming();
        auto envelope = domain::validateEnvelopeText(copy);
        benchmark::DoNotOptimize(envelope);
        state.PauseTiming();
        envelope = std::unexpected(domain::DocumentTextRefusal{}); // the model goes untimed
        state.ResumeTiming();
    }
}

// What a save costs the interface's thread before the host gets the document: its JSON value.
// What a save costs the interface's thread: the document's text, written straight from the model.
void BM_Step_SaveArgumentOnGuiThread(benchmark::State& state) {
    const auto envelope = domain::validateEnvelope(parse_json_text(bytes()).value()).value();
    std::size_t room = 0;
    for (auto _ : state) {
        auto text = domain::writeDocumentText(envelope, room);
        room = text->size() + text->size() / 16 + 64;
        benchmark::DoNotOptimize(text);
    }
}

// What it cost before: the document's nlohmann value, serialised then on the host's thread.
void BM_Step_SaveArgumentOnGuiThread_Value(benchmark::State& state) {
    const auto envelope = domain::validateEnvelope(parse_json_text(bytes()).value()).value();
    for (auto _ : state)
        benchmark::DoNotOptimize(domain::toJson(envelope));
}

void BM_Step_LoadThroughSession(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(fixture().loadThroughSession() / 1000.0);
        fixture().settleHost();
    }
}

BENCHMARK(BM_SideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_Step_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_Simdjson)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_StrictNlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_HostRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_ValidateEnvelope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_ValidateEnvelopeTakingTheValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_DocumentTextToModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_SaveArgumentOnGuiThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_SaveArgumentOnGuiThread_Value)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_LoadThroughSession)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The allocator set up as the program sets it (one heap for every thread, memory kept until asked
    // for), for the load and simdjson alike: with glibc's own settings each pool thread's heap handed its
    // memory back after every load, and the next load, or the parse beside it, met fresh pages again.
    calmora::host::StartupWarmUp allocator;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
