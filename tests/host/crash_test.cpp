// Nothing is lost under a crash: a child saving large documents in a loop is killed with SIGKILL
// at random moments; every time, the primary file must parse, be the whole of one save (never
// parts of two) and carry a revision the child wrote (never older than the last one seen), and
// the next save must go through.
//
// CALMORA_CRASH_KILLS sets the number of kills (30 by default). The soak run (scripts/soak, or
// CTest's "soak" label in the Soak configuration, left out of the default run) kills 200 times.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "host/data_files/document_store.h"
#include "tests/host/temp_profile.h"

extern char** environ;

using namespace calmora::host;

namespace {

constexpr int kEvents = 10000;

int kills_wanted() {
    const char* text = std::getenv("CALMORA_CRASH_KILLS");
    return text && *text ? std::atoi(text) : 30;
}

// Starts the saver and returns its id once its first save is on disk.
pid_t start_saver(const std::string& root) {
    char* args[] = {const_cast<char*>(CALMORA_CRASH_SAVER), const_cast<char*>(root.c_str()),
                    const_cast<char*>("10000"), nullptr};
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, CALMORA_CRASH_SAVER, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char ready[16] = {};
    const bool announced = spawned == 0 && read(out[0], ready, sizeof ready - 1) > 0;
    close(out[0]);
    if (spawned == 0 && !announced) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return announced ? pid : -1;
}

} // namespace

TEST(CrashSafety, KilledSavesLeaveTheOldOrTheNewDocument) {
    calmora::testing::TempProfile profile;
    const auto folders = profile.folders();
    const unsigned seed = std::random_device{}();
    std::printf("crash run: delays drawn with seed %u\n", seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay_us(0, 250000);
    const int kills = kills_wanted();
    int unreadable = 0, mixed = 0;
    long last_seen = -1;
    for (int round = 0; round < kills; ++round) {
        // The kill falls at a random moment after the child's first save, so that every round can
        // only end with a document on disk, whatever the machine's load.
        const pid_t pid = start_saver(profile.root().string());
        ASSERT_GT(pid, 0) << "round " << round << ": the child ended before its first save";
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);

        auto loaded = load_primary_document(folders);
        if (!loaded || !(*loaded)["document"].is_object() || !(*loaded)["document"]["revision"].is_string()) {
            ++unreadable;
            ADD_FAILURE() << "round " << round << ": " << (loaded ? "no document" : loaded.error());
            continue;
        }
        const auto& document = (*loaded)["document"];
        const auto& revision = document["revision"];
        const auto& events = document["data"]["appData"]["events"];
        if (events.size() != static_cast<std::size_t>(kEvents) || events.front()["title"] != revision ||
            events.back()["title"] != revision) {
            ++mixed;
            ADD_FAILURE() << "round " << round << ": parts of two saves under revision " << revision;
            continue;
        }
        const long number = std::stol(revision.get<std::string>().substr(4));
        EXPECT_GE(number, last_seen) << "round " << round << ": an older save came back";
        last_seen = number;
    }
    std::printf("crash run: %d kills of the saver, %d unreadable files, %d mixed files\n", kills, unreadable,
                mixed);
    auto document = load_primary_document(folders).value()["document"];
    const std::string stored = document["revision"];
    document["revision"] = "after-crashes";
    EXPECT_TRUE(save_primary_document(folders, document, stored, false));
}
