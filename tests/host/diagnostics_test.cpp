// The diagnostic log, the settings record, the run marker and the diagnostic export, on a
// temporary profile root.
#include "host/diagnostics/diagnostics.h"

#include <atomic>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

#include "host/diagnostics/diagnostic_logger.h"
#include "tests/support/test_files.h"

namespace calmora::host {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using testing::read_file;
using testing::read_lines;
using testing::write_file;

// Each test gets its own temporary root. config and logs are the subfolders the tests read back;
// start_diagnostics writes the marker and the settings record under config.
class DiagnosticsTest : public ::testing::Test {
  protected:
    calmora::testing::TempFolder tmp;
    HostFolders folders = HostFolders::underRoot(tmp.path());
    fs::path config = tmp.path() / "config";
    fs::path logs = tmp.path() / "logs";
    // A default-configured logger. SetUp points it at logs and installs it, so
    // record_diagnostic_event writes there.
    DiagnosticLogger logger{DiagnosticLogger::Config{}};
    // Replaced by every start(), so one test can play several process runs in a row while the
    // files on disk carry the counts between them.
    std::unique_ptr<DiagnosticsState> state;

    void SetUp() override {
        logger.setFolder(logs);
        // TearDown uninstalls it, so no later test logs into this test's deleted folder.
        install_logger(&logger);
    }
    void TearDown() override { uninstall_logger(&logger); }

    // One process run: start-up, then a clean exit unless it crashes.
    void start() {
        // The previous run's state is destroyed here without a clean exit unless the test called
        // mark_clean_exit.
        state = std::make_unique<DiagnosticsState>();
        auto r = start_diagnostics(folders, *state);
        // A fatal assertion in a helper only returns from start(); the calling test goes on.
        ASSERT_TRUE(r) << r.error();
    }
    // Reads the marker from disk rather than from state, which is what the next run would see.
    json marker() { return json::parse(read_file(config / kRunMarkerName)); }
    json status() { return get_diagnostics_status(*state); }
};

TEST_F(DiagnosticsTest, TheRunMarkerCountsUncleanExitsUntilAcknowledged) {
    start();
    // A fresh profile starts as running with zero counts, and settings default to enabled.
    EXPECT_EQ(read_file(config / kRunMarkerName),
              R"({"running":true,"incidentCount":0,"acknowledgedCount":0})");
    EXPECT_EQ(read_file(config / kSettingsName), R"({"enabled":true})");
    // incidentCount is null while no incident is waiting to be acknowledged.
    EXPECT_EQ(status(), (json{{"enabled", true}, {"incidentCount", nullptr}}));

    // The marker still says running, so this start counts one incident.
    start(); // the previous run never exited
    EXPECT_EQ(status()["incidentCount"], 1);
    start();
    EXPECT_EQ(status()["incidentCount"], 2);
    // Acknowledging raises acknowledgedCount to incidentCount, 2 here, after which the status
    // shows null again.
    ASSERT_TRUE(acknowledge_diagnostic_incident(*state));
    EXPECT_EQ(status()["incidentCount"], nullptr);
    mark_clean_exit(*state);
    EXPECT_EQ(read_file(config / kRunMarkerName),
              R"({"running":false,"incidentCount":2,"acknowledgedCount":2})");

    // The marker says not running, so the count stays at 2.
    start(); // after a clean exit nothing is counted
    EXPECT_EQ(marker()["incidentCount"], 2);
    start();
    // One more unclean exit gives 3 unclean exits in total against 2 acknowledged. A count is
    // reported because 3 exceeds 2, and it is the total that is shown.
    EXPECT_EQ(status()["incidentCount"], 3); // the total is reported, not the unacknowledged part
}

TEST_F(DiagnosticsTest, DamagedStateFilesReadAsDefaults) {
    // Inputs: empty, truncated, wrong top-level type, a missing key, a wrong-typed value, a
    // negative count, extra bytes before the object, and extra bytes after it. The length 58 keeps
    // the NUL and the x after the 56-byte object, which a plain C string would cut off.
    for (const std::string& bad : std::vector<std::string>{
             "", "{", "[]", R"({"running":true,"incidentCount":5})",
             R"({"running":1,"incidentCount":5,"acknowledgedCount":0})",
             R"({"running":true,"incidentCount":-1,"acknowledgedCount":0})",
             "\xEF\xBB\xBF{\"running\":true,\"incidentCount\":5,\"acknowledgedCount\":0}",
             std::string("{\"running\":true,\"incidentCount\":5,\"acknowledgedCount\":0}\0x", 58)}) {
        write_file(config / kRunMarkerName, bad);
        write_file(config / kSettingsName, bad);
        start();
        // Each damaged marker reads as not running with zero counts, so no incident is counted and
        // the new marker is written fresh. A damaged settings record reads as enabled.
        EXPECT_EQ(marker(), (json{{"running", true}, {"incidentCount", 0}, {"acknowledgedCount", 0}})) << bad;
        EXPECT_TRUE(diagnostics_enabled()) << bad;
    }
}

TEST_F(DiagnosticsTest, OnlyKnownEventsReachTheLogInTheLineFormat) {
    start();
    record_diagnostic_event("app_ready");
    // The event is written before record_diagnostic_event returns, so the file can be read
    // straight away.
    auto lines = read_lines(logs / "calmora-diagnostics.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        lines[0],
        std::regex(
            R"(\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[calmora::diagnostic\]\[INFO\] event=app_ready)")))
        << lines[0];
    // Other targets and lower levels are dropped by the facility.
    logger.log("calmora::other", LogLevel::Error, "path=/home/someone");
    // The right target at Debug level is dropped as well, so the file still holds one line.
    logger.log(kDiagnosticTarget, LogLevel::Debug, "event=app_ready");
    EXPECT_EQ(read_lines(logs / "calmora-diagnostics.log").size(), 1u);
}

// A pure function from seconds since the epoch, in UTC, to one newline-terminated line. The cases
// include a leap day, a century year that is a leap year and one that is not, so the calendar
// arithmetic must follow the full leap-year rule.
TEST(LogLineFormat, IsUtcWithZeroPaddedFields) {
    struct Case {
        std::int64_t seconds;
        LogLevel level;
        const char* line;
    } cases[] = {
        {0, LogLevel::Info, "[1970-01-01][00:00:00][calmora::diagnostic][INFO] event=x\n"},
        {1769846709, LogLevel::Info, "[2026-01-31][08:05:09][calmora::diagnostic][INFO] event=x\n"},
        {1709251199, LogLevel::Error, "[2024-02-29][23:59:59][calmora::diagnostic][ERROR] event=x\n"},
        {951868800, LogLevel::Info, "[2000-03-01][00:00:00][calmora::diagnostic][INFO] event=x\n"},
        {4102444800, LogLevel::Info, "[2100-01-01][00:00:00][calmora::diagnostic][INFO] event=x\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_log_line(c.seconds, c.level, kDiagnosticTarget, "event=x"), c.line);
}

TEST_F(DiagnosticsTest, TheActiveFileIsSetAsideAtOneMebibyte) {
    start();
    // One byte under the limit: the first event is still appended, because the size before the
    // write is below kLogRotateBytes.
    write_file(logs / "calmora-diagnostics.log", std::string(kLogRotateBytes - 1, 'x'));
    record_diagnostic_event("app_ready"); // still below the limit when written
    // The file is now past the limit, so it is set aside under a new name and this event starts a
    // fresh active file holding one line.
    record_diagnostic_event("update_current");
    const auto files = list_log_files(logs);
    ASSERT_EQ(files.size(), 2u);
    for (const auto& f : files)
        EXPECT_TRUE(f.filename().string().starts_with("calmora-diagnostics")) << f;
    EXPECT_EQ(read_lines(logs / "calmora-diagnostics.log").size(), 1u);
    EXPECT_NE(read_file(logs / "calmora-diagnostics.log").find("event=update_current"), std::string::npos);
}

TEST_F(DiagnosticsTest, DisablingEmptiesEveryDiagnosticFileAndNothingElse) {
    start();
    write_file(logs / "calmora-diagnostics.2026-01-01_00-00-00.log", "[old] event=app_ready\n");
    write_file(logs / "other.log", "keep");
    record_diagnostic_event("app_ready");
    // Disabling truncates every listed file but keeps them (the count stays 2), and leaves
    // other.log alone.
    ASSERT_TRUE(set_diagnostics_enabled(*state, false));
    EXPECT_EQ(read_file(config / kSettingsName), R"({"enabled":false})");
    for (const auto& f : list_log_files(logs))
        EXPECT_EQ(fs::file_size(f), 0u) << f;
    EXPECT_EQ(list_log_files(logs).size(), 2u);
    EXPECT_EQ(read_file(logs / "other.log"), "keep");

    // While disabled, events write nothing.
    record_diagnostic_event("app_ready");
    EXPECT_EQ(fs::file_size(logs / "calmora-diagnostics.log"), 0u);
    EXPECT_EQ(status()["enabled"], false);

    // Disabled at the next start: logs are emptied again, and incidents are still counted.
    write_file(logs / "calmora-diagnostics.log", "stale\n");
    // The previous start never marked a clean exit, so an incident is counted even though
    // diagnostics are off. The disabled setting is read back, and the stale active file is
    // emptied.
    start();
    EXPECT_FALSE(diagnostics_enabled());
    EXPECT_EQ(fs::file_size(logs / "calmora-diagnostics.log"), 0u);
    EXPECT_EQ(status()["incidentCount"], 1);

    // Re-enabling lets events reach the active file again.
    ASSERT_TRUE(set_diagnostics_enabled(*state, true));
    record_diagnostic_event("app_ready");
    EXPECT_EQ(read_lines(logs / "calmora-diagnostics.log").size(), 1u);
}

TEST_F(DiagnosticsTest, PruningKeepsAWeekAndTenMebibytes) {
    fs::create_directories(logs);
    const auto now = std::chrono::system_clock::now();
    // Writes size bytes and backdates the modification time by old, measured from the same now
    // later passed to prune_log_files.
    auto age = [&](const char* name, std::chrono::system_clock::duration old, std::size_t size) {
        write_file(logs / name, std::string(size, 'x'));
        fs::last_write_time(logs / name, std::chrono::file_clock::from_sys(now - old));
    };
    // Exactly 604800 seconds (seven days) is kept and one second more is removed, so the age limit
    // is inclusive. other.log is never pruned whatever its age, and a file dated in the future is
    // kept.
    age("calmora-diagnostics.a.log", 604800s, 10);
    age("calmora-diagnostics.b.log", 604801s, 10);
    age("other.log", 900000s, 10);
    age("calmora-diagnostics.future.log", -60s, 10);
    prune_log_files(logs, now);
    EXPECT_TRUE(fs::exists(logs / "calmora-diagnostics.a.log"));
    EXPECT_FALSE(fs::exists(logs / "calmora-diagnostics.b.log"));
    EXPECT_TRUE(fs::exists(logs / "other.log"));
    EXPECT_TRUE(fs::exists(logs / "calmora-diagnostics.future.log"));

    fs::remove_all(logs);
    fs::create_directories(logs);
    // 10,485,761 bytes in total: only the oldest goes, then the total fits.
    age("calmora-diagnostics.1.log", 30s, 1);
    age("calmora-diagnostics.2.log", 20s, 1);
    age("calmora-diagnostics.3.log", 10s, 10485759);
    prune_log_files(logs, now);
    EXPECT_FALSE(fs::exists(logs / "calmora-diagnostics.1.log"));
    EXPECT_TRUE(fs::exists(logs / "calmora-diagnostics.2.log"));
    EXPECT_TRUE(fs::exists(logs / "calmora-diagnostics.3.log"));
}

TEST_F(DiagnosticsTest, ExportGathersTheLogFilesOldestFirst) {
    start();
    const std::string header =
        "Calmora local diagnostics\napp_version=0.1.1-beta.2\ndiagnostics_enabled=true\n\n";
    // No destination, as from a cancelled save dialog, gives false rather than an error.
    EXPECT_EQ(export_diagnostics(*state, std::nullopt), false);
    ASSERT_TRUE(export_diagnostics(*state, tmp.path() / "none.txt"));
    // No log file has content yet, so the export is the header alone.
    EXPECT_EQ(read_file(tmp.path() / "none.txt"), header);

    write_file(logs / "calmora-diagnostics.old.log", "no newline");
    // Backdated an hour so it sorts before the active file; files are ordered by modification
    // time.
    fs::last_write_time(logs / "calmora-diagnostics.old.log",
                        std::chrono::file_clock::from_sys(std::chrono::system_clock::now() - 3600s));
    write_file(logs / "calmora-diagnostics.log", "line\n");
    ASSERT_TRUE(export_diagnostics(*state, tmp.path() / "one.txt"));
    // Each file's content is followed by one newline: "no newline" gains its only line ending, and
    // "line\n" ends up with a blank line after it.
    EXPECT_EQ(read_file(tmp.path() / "one.txt"), header + "--- calmora-diagnostics.old.log ---\nno newline\n"
                                                          "--- calmora-diagnostics.log ---\nline\n\n");
    // The first export's own record appears only in the next one.
    ASSERT_TRUE(export_diagnostics(*state, tmp.path() / "two.txt"));
    EXPECT_NE(read_file(tmp.path() / "two.txt").find("[INFO] event=diagnostics_exported\n"),
              std::string::npos);

    // Cleared and then disabled: both files are still listed, now empty, and the header reports
    // diagnostics_enabled=false.
    ASSERT_TRUE(clear_diagnostic_logs(*state));
    ASSERT_TRUE(set_diagnostics_enabled(*state, false));
    ASSERT_TRUE(export_diagnostics(*state, tmp.path() / "off.txt"));
    EXPECT_EQ(read_file(tmp.path() / "off.txt"),
              "Calmora local diagnostics\napp_version=0.1.1-beta.2\ndiagnostics_enabled=false\n\n"
              "--- calmora-diagnostics.old.log ---\n\n--- calmora-diagnostics.log ---\n\n");
    // While disabled, the export's own event is not written.
    EXPECT_EQ(fs::file_size(logs / "calmora-diagnostics.log"), 0u);
}

// The log folder may hold links whose names look like log files; their targets are someone
// else's files and must never be listed, pruned, emptied, exported or written.
TEST_F(DiagnosticsTest, LinksInTheLogFolderAreNeverFollowed) {
    start();
    const fs::path outside = tmp.path() / "outside";
    write_file(outside / "symbolic.txt", "symbolic target\n");
    write_file(outside / "hard.txt", "hard target\n");
    write_file(outside / "active.txt", "active target\n");
    // A symbolic link, a hard link, a link to a folder, and below a link in place of the active
    // file, all with names that match the log pattern.
    fs::create_symlink(outside / "symbolic.txt", logs / "calmora-diagnostics.symbolic.log");
    fs::create_hard_link(outside / "hard.txt", logs / "calmora-diagnostics.hard.log");
    fs::create_directory_symlink(outside, logs / "calmora-diagnostics.folder.log");
    fs::remove(logs / "calmora-diagnostics.log");
    fs::create_symlink(outside / "active.txt", logs / "calmora-diagnostics.log");
    write_file(logs / "calmora-diagnostics.real.log", "real\n");

    // The hard link is left out as well, although it is a regular file, so the listing rejects
    // more than symbolic links.
    EXPECT_EQ(list_log_files(logs), std::vector<fs::path>{logs / "calmora-diagnostics.real.log"});
    record_diagnostic_event("app_ready"); // the active file's name is a link: nothing is written
    ASSERT_TRUE(export_diagnostics(*state, tmp.path() / "export.txt"));
    EXPECT_EQ(read_file(tmp.path() / "export.txt"),
              "Calmora local diagnostics\napp_version=0.1.1-beta.2\ndiagnostics_enabled=true\n\n"
              "--- calmora-diagnostics.real.log ---\nreal\n\n");
    // Disabling truncates only the real file, and pruning 30 days ahead removes it.
    ASSERT_TRUE(set_diagnostics_enabled(*state, false));
    EXPECT_EQ(read_file(logs / "calmora-diagnostics.real.log"), "");
    prune_log_files(logs, std::chrono::system_clock::now() + 30 * 24h);
    EXPECT_FALSE(fs::exists(logs / "calmora-diagnostics.real.log"));

    // The link targets keep their content, and the links themselves are left in place.
    EXPECT_EQ(read_file(outside / "symbolic.txt"), "symbolic target\n");
    EXPECT_EQ(read_file(outside / "hard.txt"), "hard target\n");
    EXPECT_EQ(read_file(outside / "active.txt"), "active target\n");
    EXPECT_TRUE(fs::is_symlink(logs / "calmora-diagnostics.symbolic.log"));
    EXPECT_TRUE(fs::is_symlink(logs / "calmora-diagnostics.log"));
    EXPECT_TRUE(fs::exists(logs / "calmora-diagnostics.hard.log"));
}

TEST_F(DiagnosticsTest, StateFileWriteFailuresAreReportedAndKeepTheFlag) {
    start();
    // A bare name with no parent directory is refused before anything is written.
    EXPECT_EQ(write_state_file("marker.json", json::object()).error(), "missing parent directory");
    // A regular file where a directory must be created makes the directory creation fail.
    write_file(tmp.path() / "blocker", "");
    EXPECT_TRUE(write_state_file(tmp.path() / "blocker" / "x.json", json::object())
                    .error()
                    .starts_with("create diagnostics directory: "));
    fs::remove(config / kSettingsName);
    // A non-empty folder under the settings record's name makes the final replace fail.
    fs::create_directories(config / kSettingsName / "in-the-way"); // a folder holds the record's name
    auto r = set_diagnostics_enabled(*state, false);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("replace diagnostics state: ")) << r.error();
    // When the record cannot be written, the in-memory flag keeps its old value.
    EXPECT_TRUE(diagnostics_enabled());
    // The temporary file used for the replace is removed on failure, so config holds only the two
    // records.
    EXPECT_EQ(testing::entries(config), (std::vector<std::string>{kRunMarkerName, kSettingsName}))
        << "no temporary file is left behind";
}

// restart_application marks the run clean, then the next process starts and marks its own run as
// running; whatever the old process does on its way out must not undo that.
TEST_F(DiagnosticsTest, ARestartLeavesTheMarkerToTheNextRun) {
    start();
    start(); // an incident is pending
    auto old = std::move(state);
    // Acknowledges the pending incident and writes the marker as not running in one step.
    acknowledge_and_mark_clean(*old);
    EXPECT_EQ(marker(), (json{{"running", false}, {"incidentCount", 1}, {"acknowledgedCount", 1}}));

    start();                                             // the next process
    // After acknowledge_and_mark_clean, this state no longer changes the marker: the exit handler
    // leaves running true, and a late acknowledge returns false.
    mark_clean_exit(*old);                               // the old process's exit handler
    EXPECT_FALSE(acknowledge_diagnostic_incident(*old)); // a command still queued there
    EXPECT_EQ(marker(), (json{{"running", true}, {"incidentCount", 1}, {"acknowledgedCount", 1}}));

    // The new run's own state can still mark the clean exit.
    mark_clean_exit(*state);
    EXPECT_EQ(marker()["running"], false);
}

// Two processes write the marker at the same moment around a restart; every write goes through.
TEST_F(DiagnosticsTest, WritesOfOneRecordFromTwoWritersNeverFail) {
    start();
    const fs::path path = config / kRunMarkerName;
    std::atomic<int> failures{0};
    // Both writers write zero counts, so the result can be checked whichever write lands last.
    auto writer = [&](bool running) {
        for (int i = 0; i < 300; ++i)
            if (!write_state_file(path, run_marker_json(RunMarker{running, 0, 0})))
                ++failures;
    };
    std::thread a(writer, true), b(writer, false);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(read_run_marker(path).incidentCount, 0u);
    // Temporary names must not collide between concurrent writers, and none may be left behind.
    EXPECT_EQ(testing::entries(config), (std::vector<std::string>{kRunMarkerName, kSettingsName}));
}

TEST_F(DiagnosticsTest, StartUpFailsWhenTheMarkerCannotBeWritten) {
    // A regular file under the config folder's name, so the marker cannot be written and start-up
    // must fail.
    write_file(tmp.path() / "config", "a file where the folder should be");
    // The temporary state lives until the end of this full expression, which covers the call.
    auto r = start_diagnostics(folders, *std::make_unique<DiagnosticsState>());
    EXPECT_FALSE(r);
}

} // namespace
} // namespace calmora::host
