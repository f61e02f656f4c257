// The real programs on a temporary profile root: the desktop program (offscreen) killed and
// restarted, and calmora-cli driving the diagnostics and the two-step relocation.
//
// calmora-cli runs the same diagnostics start-up as the desktop program and exits cleanly, so it
// is only run while the desktop program is not: a run of either one counts as the previous run.
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/support/test_files.h"

namespace calmora::host {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Fixture shared by every test: `tmp` is handed to both programs as their profile root, so every
// process a test starts reads and writes the same marker, location record and data folder.
class HostProgramTest : public ::testing::Test {
  protected:
    calmora::testing::TempFolder tmp;

    // Both programs find their profile through CALMORA_PROFILE_DIR and run on Qt's offscreen
    // platform, so no display is needed; the rest of the system environment is passed on
    // unchanged.
    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("CALMORA_PROFILE_DIR", QString::fromStdString(tmp.path().string()));
        return env;
    }
    // Any content that does not parse as JSON yields JSON null, so the polling loops can compare
    // it without catching anything. That includes a missing file or one still being written.
    json marker() const {
        try {
            return json::parse(testing::read_file(tmp.path() / "config" / "diagnostic-run-marker.json"));
        } catch (const json::exception&) {
            return nullptr;
        }
    }
    // Starts the desktop program and waits until its setup step has written `expected`.
    std::unique_ptr<QProcess> startApp(const json& expected) {
        auto app = std::make_unique<QProcess>();
        app->setProcessEnvironment(environment());
        app->start(CALMORA_APP_PATH, {});
        // A failed start is only recorded here, so the marker wait below still runs and its
        // mismatch shows in the failure.
        EXPECT_TRUE(app->waitForStarted(10000));
        // The marker is written by the program's setup step some time after the process exists, so
        // a successful waitForStarted alone does not mean the run has been counted; polls every 20
        // ms for up to 20 s.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (marker() != expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Checked once more after the loop so that a timeout prints both the marker found and the
        // one expected.
        EXPECT_EQ(marker(), expected);
        return app;
    }
    void stopCleanly(QProcess& app) {
        // terminate() asks the program to quit rather than killing it; only a normal exit with
        // code 0 lets the next start treat this run as clean.
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(10000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
    }
    // Runs calmora-cli and returns its standard output.
    std::string cli(const QStringList& args, const std::string& input = {}) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(CALMORA_CLI_PATH, args);
        EXPECT_TRUE(p.waitForStarted(10000));
        // The input is written and the write channel closed before waiting, so a batch run reaches
        // end of input after its last line; with empty input it reaches it at once.
        p.write(QByteArray::fromStdString(input));
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(20000));
        // Only standard output is returned; anything on standard error is dropped.
        return p.readAllStandardOutput().toStdString();
    }
    // invoke prints one bare JSON value; output that is not JSON makes json::parse throw, which
    // fails the test.
    json status() { return json::parse(cli({"invoke", "get_diagnostics_status"})); }
};

// The marker a test expects: whether a run is in progress, how many runs ended without a clean
// exit, and how many of those have been acknowledged.
json markerOf(bool running, int incidents, int acknowledged) {
    return json{{"running", running}, {"incidentCount", incidents}, {"acknowledgedCount", acknowledged}};
}

TEST_F(HostProgramTest, AKilledRunIsCountedOnceUntilAcknowledged) {
    auto app = startApp(markerOf(true, 0, 0));
    // kill() gives the program no chance to clear its running flag, so the marker still says
    // running.
    app->kill();
    ASSERT_TRUE(app->waitForFinished(10000));

    // The second start finds the previous run still marked running and counts it as one incident.
    app = startApp(markerOf(true, 1, 0));
    stopCleanly(*app);
    // A clean stop clears only the running flag; both counts stay.
    EXPECT_EQ(marker(), markerOf(false, 1, 0));

    // Checked through calmora-cli only while the desktop program is stopped, since a cli run also
    // counts as a run.
    EXPECT_EQ(status(), (json{{"enabled", true}, {"incidentCount", 1}}));
    EXPECT_EQ(cli({"invoke", "acknowledge_diagnostic_incident"}), "null\n");
    // After acknowledging, the status reports null rather than 0: nothing is left to report.
    EXPECT_EQ(status(), (json{{"enabled", true}, {"incidentCount", nullptr}}));

    app = startApp(markerOf(true, 1, 1)); // a clean exit before: nothing counted
    stopCleanly(*app);
    // Still null: the marker's incident count of 1 equals its acknowledged count of 1.
    EXPECT_EQ(status()["incidentCount"], nullptr);
    EXPECT_EQ(marker(), markerOf(false, 1, 1));
}

TEST_F(HostProgramTest, BatchDrivesTheTwoStepRelocation) {
    const fs::path a = tmp.path() / "a", b = tmp.path() / "b";
    fs::create_directories(a);
    // b already holds a document with another revision, so selecting b later shows that document
    // and not the saved r1.
    testing::write_file(b / "calmora-data.json", R"({"revision":"in-b"})");
    // One JSON command per line, each with an optional dialog answer. Selections are numbered 1,
    // 2, 3 in the order select_data_directory runs, and later commands refer to them by
    // selectionId.
    const std::string input =
        json{{"command", "save_primary_document"},
             {"args", {{"document", {{"revision", "r1"}}}, {"expectedRevision", nullptr}, {"force", false}}}}
            .dump() +
        "\n" + json{{"command", "select_data_directory"}, {"dialog", a.string()}}.dump() + "\n" +
        json{{"command", "move_data_directory"},
             {"args",
              {{"selectionId", 1},
               {"document", {{"revision", "r1"}}},
               {"replace", false},
               {"expectedRevision", "r1"}}}}
            .dump() +
        "\n" + json{{"command", "select_data_directory"}, {"dialog", b.string()}}.dump() + "\n" +
        json{{"command", "cancel_data_directory_selection"}, {"args", {{"selectionId", 2}}}}.dump() + "\n" +
        json{{"command", "use_existing_directory"}, {"args", {{"selectionId", 2}}}}.dump() + "\n" +
        json{{"command", "select_data_directory"}, {"dialog", b.string()}}.dump() + "\n" +
        json{{"command", "use_existing_directory"},
             {"args", {{"selectionId", 3}, {"expectedRevision", "r1"}}}}
            .dump() +
        "\n" + json{{"command", "load_primary_document"}}.dump() + "\n" +
        json{{"command", "select_data_directory"}, {"dialog", nullptr}}.dump() + "\n";
    std::vector<json> out;
    // batch prints one JSON line per input line, either {"ok": …} or {"error": …}.
    std::istringstream lines(cli({"batch"}, input));
    for (std::string line; std::getline(lines, line);)
        out.push_back(json::parse(line));
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out[0], (json{{"ok", nullptr}}));
    // The empty folder a holds no document, so the selection reports null.
    EXPECT_EQ(out[1], (json{{"ok", {{"selectionId", 1}, {"directory", a.string()}, {"document", nullptr}}}}));
    // The move succeeds because expectedRevision r1 matches the saved document.
    EXPECT_EQ(out[2], (json{{"ok", nullptr}}));
    EXPECT_EQ(out[3]["ok"]["document"], (json{{"revision", "in-b"}}));
    EXPECT_EQ(out[4], (json{{"ok", nullptr}}));
    // Selection 2 was cancelled by the previous command, so it can no longer be used.
    EXPECT_EQ(out[5], (json{{"error", "DIRECTORY_SELECTION_INVALID"}}));
    // A new selection takes the next number, 3; the cancelled 2 is not reused.
    EXPECT_EQ(out[6]["ok"]["selectionId"], 3);
    EXPECT_EQ(out[7], (json{{"ok", nullptr}}));
    // After switching to b, loading reads b's own document, not r1.
    EXPECT_EQ(out[8], (json{{"ok", {{"directory", b.string()}, {"document", {{"revision", "in-b"}}}}}}));
    // A null dialog answer is treated as a dismissed dialog and answered with ok null.
    EXPECT_EQ(out[9], (json{{"ok", nullptr}}));
    // The moved document left the default folder and then the first chosen folder.
    EXPECT_FALSE(fs::exists(tmp.path() / "data" / "calmora-data.json"));
    EXPECT_FALSE(fs::exists(a / "calmora-data.json"));
}

// A line's dialog answer belongs to that line: a command refused before its dialog, or one that
// shows none, must not hand its answer to the next dialog.
TEST_F(HostProgramTest, ABatchLineKeepsItsDialogAnswerToItself) {
    const fs::path exported = tmp.path() / "export.json", other = tmp.path() / "other.json",
                   card = tmp.path() / "card.png";
    // export_json_document is refused on its args, because defaultFileName is a number, so its
    // dialog never opens. no_such_command is unknown, and app_version opens no dialog. If any of
    // their answers carried over, save_png_file would write to the wrong path.
    const std::string input = json{{"command", "export_json_document"},
                                   {"args", {{"defaultFileName", 7}}},
                                   {"dialog", exported.string()}}
                                  .dump() +
                              "\n" + json{{"command", "no_such_command"}, {"dialog", other.string()}}.dump() +
                              "\n" + json{{"command", "app_version"}, {"dialog", other.string()}}.dump() +
                              "\n" +
                              json{{"command", "save_png_file"},
                                   {"args", {{"bytes", {137, 80, 78, 71}}, {"defaultFileName", "card.png"}}},
                                   {"dialog", card.string()}}
                                  .dump() +
                              "\n";
    std::vector<json> out;
    std::istringstream lines(cli({"batch"}, input));
    for (std::string line; std::getline(lines, line);)
        out.push_back(json::parse(line));
    ASSERT_EQ(out.size(), 4u);
    // The argument error text starts with the command's name.
    EXPECT_TRUE(
        out[0]["error"].get<std::string>().starts_with("invalid args for command export_json_document"))
        << out[0];
    // For an unknown command only the presence of an error is checked.
    EXPECT_TRUE(out[1].contains("error")) << out[1];
    EXPECT_EQ(out[2], (json{{"ok", "0.1.1-beta.2"}}));
    EXPECT_EQ(out[3], (json{{"ok", true}}));
    // The file lands at the answer given on its own line, with exactly the bytes passed in args.
    EXPECT_EQ(testing::read_file(card), "\x89PNG");
    // Neither of the unused answers produced a file.
    EXPECT_FALSE(fs::exists(exported));
    EXPECT_FALSE(fs::exists(other));
}

// A directory selection is written selectionId, directory, document, as documented.
TEST_F(HostProgramTest, ADirectorySelectionKeepsItsDocumentedMemberOrder) {
    const fs::path chosen = tmp.path() / "chosen";
    testing::write_file(chosen / "calmora-data.json", R"({"revision":"r"})");
    // Compared as text, not as json objects: nlohmann::json keeps object keys sorted by default,
    // which would hide the member order. json(...).dump() quotes and escapes the path.
    const std::string expected = R"({"selectionId":1,"directory":)" + json(chosen.string()).dump() +
                                 R"(,"document":{"revision":"r"}})";
    // invoke prints the bare selection, while batch wraps the same text in {"ok": …}.
    EXPECT_EQ(cli({"invoke", "select_data_directory", "--dialog", QString::fromStdString(chosen.string())}),
              expected + "\n");
    EXPECT_EQ(
        cli({"batch"}, json{{"command", "select_data_directory"}, {"dialog", chosen.string()}}.dump() + "\n"),
        R"({"ok":)" + expected + "}\n");
}

TEST_F(HostProgramTest, TheCommandLineCannotRestartButLeavesTheRunAcknowledged) {
    auto app = startApp(markerOf(true, 0, 0));
    app->kill();
    ASSERT_TRUE(app->waitForFinished(10000));
    // restart_application prints nothing when run from the command line.
    EXPECT_EQ(cli({"invoke", "restart_application"}), "");
    // The killed run is counted and acknowledged by this command-line run, and the marker is left
    // not running.
    EXPECT_EQ(marker(), markerOf(false, 1, 1));
}

// A primary document nested far deeper than any reader accepts is an invalid document like any
// other: the program starts, shows its storage recovery and keeps running.
TEST_F(HostProgramTest, ADeeplyNestedPrimaryDocumentOpensTheStorageRecovery) {
    // 200,000 opening and 200,000 closing brackets keep the JSON balanced. The nesting sits under
    // an unknown member of an otherwise plausible document, so only its depth makes it invalid.
    const std::size_t depth = 200'000;
    testing::write_file(tmp.path() / "data" / "calmora-data.json", R"({"formatVersion": 1, "unknown": )" +
                                                                       std::string(depth, '[') +
                                                                       std::string(depth, ']') + "}");
    {
        QProcess app;
        auto env = environment();
        // CALMORA_TRACE_STARTUP makes the program report its start-up steps on standard error,
        // where the loop looks for the storage-recovery step.
        env.insert("CALMORA_TRACE_STARTUP", "1");
        app.setProcessEnvironment(env);
        app.start(CALMORA_APP_PATH, {});
        ASSERT_TRUE(app.waitForStarted(10000));
        QByteArray trace;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The loop stops on the recovery line, on the program ending, or after 30 s, collecting
        // standard error in waits of up to 200 ms.
        while (!trace.contains("calmora-startup storage-recovery") && app.state() == QProcess::Running &&
               std::chrono::steady_clock::now() < deadline) {
            app.waitForReadyRead(200);
            trace += app.readAllStandardError();
        }
        EXPECT_TRUE(trace.contains("calmora-startup storage-recovery")) << trace.toStdString();
        // waitForFinished timing out after 10 s is the expected result here: the program is still
        // running after showing the recovery.
        EXPECT_FALSE(app.waitForFinished(10000)) << "the program ended: " << app.exitCode();
        EXPECT_EQ(app.state(), QProcess::Running);
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(10000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    }
}

} // namespace
} // namespace calmora::host
