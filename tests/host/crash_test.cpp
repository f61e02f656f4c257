// Nothing is lost under a crash: a child saving large documents in a loop is killed with SIGKILL
// at random moments; every time, the primary file must parse and carry a revision the child wrote
// (never older than the last one seen), and the next save must go through.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "host/data_files/document_store.h"
#include "tests/host/temp_profile.h"

extern char** environ;

using namespace calmora::host;

TEST(CrashSafety, KilledSavesLeaveTheOldOrTheNewDocument) {
    calmora::testing::TempProfile profile;
    const auto folders = profile.folders();
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delay_ms(0, 250);
    long last_seen = -1;
    const int kills = 30;
    for (int round = 0; round < kills; ++round) {
        const std::string root = profile.root().string();
        char* args[] = {const_cast<char*>(CALMORA_CRASH_SAVER), const_cast<char*>(root.c_str()),
                        const_cast<char*>("10000"), nullptr};
        // The kill falls at a random moment after the child's first save, so that every round can
        // only end with a document on disk, whatever the machine's load.
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, CALMORA_CRASH_SAVER, &actions, nullptr, args, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char ready[16] = {};
        ASSERT_GT(read(out[0], ready, sizeof ready - 1), 0) << "the child ended before its first save";
        close(out[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);

        auto loaded = load_primary_document(folders);
        ASSERT_TRUE(loaded) << "round " << round << ": " << loaded.error();
        const auto& document = (*loaded)["document"];
        ASSERT_FALSE(document.is_null()) << "round " << round << ": the document vanished";
        ASSERT_TRUE(document["revision"].is_string());
        const long revision = std::stol(document["revision"].get<std::string>().substr(4));
        EXPECT_GE(revision, last_seen);
        last_seen = revision;
        EXPECT_EQ(document["data"]["appData"]["events"].size(), 10000u);
    }
    auto document = load_primary_document(folders).value()["document"];
    const std::string stored = document["revision"];
    document["revision"] = "after-crashes";
    EXPECT_TRUE(save_primary_document(folders, document, stored, false));
}
