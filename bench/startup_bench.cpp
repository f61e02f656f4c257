// Start-up of the real program, offscreen: from process start to the first drawn frame and to the
// loaded 10,000-event document, against a minimal Qt Widgets window on the same machine, and the
// resident memory of both at that moment. BM_SideBySide alternates the two programs in every iteration
// and reports the ratios, which stay meaningful on a machine whose load changes during the run.
//
// The programs report "calmora-startup first-frame" and "calmora-startup document-loaded" on standard
// error when CALMORA_TRACE_STARTUP is set; this driver times those lines from the moment it spawned them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "common/json_format.h"
#include "tests/support/sample_document.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Timings {
    double firstFrameMs = -1;
    double loadedMs = -1;
    double residentMb = -1; // when the awaited line came
    // Every step the program reported with the time it read from the monotonic clock, from the spawn on.
    std::map<std::string, double> steps;
};

// VmRSS of a running process, in MiB.
double residentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// Runs `program` until it reports `until`, then kills it.
Timings run(const std::string& program, const std::string& profile, const char* until) {
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "CALMORA_TRACE_STARTUP=1",
                                    "CALMORA_PROFILE_DIR=" + profile};
    for (char** e = environ; *e; ++e) {
        std::string s(*e);
        if (!s.starts_with("QT_QPA_PLATFORM=") && !s.starts_with("CALMORA_"))
            env.push_back(s);
    }
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    Timings t;
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        return t;
    close(pipefd[1]);
    FILE* in = fdopen(pipefd[0], "r");
    char line[512];
    const double startMs = std::chrono::duration<double, std::milli>(start.time_since_epoch()).count();
    while (std::fgets(line, sizeof line, in)) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::string s(line);
        char step[64];
        double at = 0;
        if (std::sscanf(line, "calmora-startup %63s %lf", step, &at) == 2)
            t.steps[step] = at - startMs;
        if (s.starts_with("calmora-startup first-frame") && t.firstFrameMs < 0)
            t.firstFrameMs = ms;
        if (s.starts_with("calmora-startup document-loaded"))
            t.loadedMs = ms;
        if (s.starts_with(until)) {
            t.residentMb = residentMb(pid);
            break;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    fclose(in);
    posix_spawn_file_actions_destroy(&actions);
    return t;
}

fs::path profileWithDocument() {
    static const fs::path root = [] {
        fs::path p = fs::temp_directory_path() / "calmora-startup-bench";
        fs::remove_all(p);
        fs::create_directories(p / "data");
        std::ofstream(p / "data" / "calmora-data.json", std::ios::binary)
            << calmora::write_document_json(calmora::testing::sample_document(10000, "bench")).value();
        return p;
    }();
    return root;
}

void BM_MinimalWindow_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto t = run(CALMORA_MINIMAL_WINDOW, profileWithDocument().string(), "calmora-startup first-frame");
        if (t.firstFrameMs < 0)
            state.SkipWithError("no frame reported");
        state.SetIterationTime(t.firstFrameMs / 1000.0);
    }
}

void BM_Calmora_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto t = run(CALMORA_PROGRAM, profileWithDocument().string(), "calmora-startup first-frame");
        if (t.firstFrameMs < 0)
            state.SkipWithError("no frame reported");
        state.SetIterationTime(t.firstFrameMs / 1000.0);
    }
}

void BM_Calmora_DocumentLoaded(benchmark::State& state) {
    double firstFrame = 0;
    for (auto _ : state) {
        auto t = run(CALMORA_PROGRAM, profileWithDocument().string(), "calmora-startup document-loaded");
        if (t.loadedMs < 0)
            state.SkipWithError("no loaded document reported");
        firstFrame += t.firstFrameMs;
        state.SetIterationTime(t.loadedMs / 1000.0);
    }
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrame, benchmark::Counter::kAvgIterations);
}

// Both programs in every iteration, the minimal window first: first frame and memory against the floor.
void BM_SideBySide(benchmark::State& state) {
    double frameRatio = 0, loadedAfterFrame = 0, memoryRatio = 0, minimalMs = 0, firstFrameMs = 0;
    double minimalMb = 0, loadedMb = 0;
    std::map<std::string, double> steps;
    for (auto _ : state) {
        const auto floor =
            run(CALMORA_MINIMAL_WINDOW, profileWithDocument().string(), "calmora-startup first-frame");
        const auto t =
            run(CALMORA_PROGRAM, profileWithDocument().string(), "calmora-startup document-loaded");
        if (floor.firstFrameMs < 0 || t.firstFrameMs < 0 || t.loadedMs < 0) {
            state.SkipWithError("a program reported nothing");
            break;
        }
        frameRatio += t.firstFrameMs / floor.firstFrameMs;
        loadedAfterFrame += t.loadedMs - t.firstFrameMs;
        memoryRatio += t.residentMb / floor.residentMb;
        for (const auto& [step, ms] : t.steps)
            steps[step] += ms;
        minimalMs += floor.firstFrameMs;
        firstFrameMs += t.firstFrameMs;
        minimalMb += floor.residentMb;
        loadedMb += t.residentMb;
        state.SetIterationTime(t.firstFrameMs / 1000.0);
    }
    using benchmark::Counter;
    state.counters["minimal_ms"] = Counter(minimalMs, Counter::kAvgIterations);
    state.counters["first_frame_ms"] = Counter(firstFrameMs, Counter::kAvgIterations);
    state.counters["frame_ratio"] = Counter(frameRatio, Counter::kAvgIterations);
    state.counters["loaded_after_frame_ms"] = Counter(loadedAfterFrame, Counter::kAvgIterations);
    state.counters["minimal_mb"] = Counter(minimalMb, Counter::kAvgIterations);
    state.counters["loaded_mb"] = Counter(loadedMb, Counter::kAvgIterations);
    state.counters["memory_ratio"] = Counter(memoryRatio, Counter::kAvgIterations);
    // Where the time goes: the moment each step was reached, from the spawn.
    for (const auto& [step, ms] : steps)
        state.counters["at_" + step] = Counter(ms, Counter::kAvgIterations);
}

BENCHMARK(BM_SideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MinimalWindow_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_Calmora_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_Calmora_DocumentLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

BENCHMARK_MAIN();
