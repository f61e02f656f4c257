// The commands of the host as the interface calls them: through the bridge of a started host on a
// temporary profile root, with scripted dialogs, a recording URL opener and a fake restart.
#include <atomic>
#include <gtest/gtest.h>

#include "host/data_files/storage_location.h"
#include "host/diagnostics/diagnostic_logger.h"
#include "host/diagnostics/diagnostics.h"
#include "host/diagnostics/panic_hook.h"
#include "host/lib/host_runtime.h"
#include "host/lib/shell_facilities.h"
#include "host/lib/update_addresses.h"
#include "tests/support/test_files.h"

namespace calmora::host {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing::read_file;
using testing::read_lines;

// Records each URL instead of opening it, and always reports success; the lock serialises
// concurrent open calls appending to the list.
class RecordingOpener final : public UrlOpener {
  public:
    bool open(const std::string& url) override {
        std::lock_guard lock(mutex);
        opened.push_back(url);
        return true;
    }
    std::mutex mutex;
    std::vector<std::string> opened;
};

// Each test gets a fresh temporary profile root, scripted dialogs, the recording opener, a restart
// counter and a runtime started in SetUp.
class HostCommandsTest : public ::testing::Test {
  protected:
    calmora::testing::TempFolder tmp;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    // Atomic because the restart callback runs inside the runtime while the test reads the count.
    std::atomic<int> restarts{0};
    std::unique_ptr<HostRuntime> runtime;

    // The profile directory variable is set before starting, so every path the host touches lies
    // under tmp. With canRestart false, services.restart stays unset, as for the command-line
    // tool. The ASSERT on setup returns only from start, so a failed setup fails the test here.
    void start(bool canRestart = true) {
        qputenv("CALMORA_PROFILE_DIR", QByteArray::fromStdString(tmp.path().string()));
        HostServices services{opener, nullptr};
        if (canRestart)
            services.restart = [this]() -> std::expected<void, std::string> {
                ++restarts;
                return {};
            };
        runtime = HostRuntime::start(dialogs, services);
        auto setup = runtime->runSetup();
        ASSERT_TRUE(setup) << setup.error();
    }
    void SetUp() override { start(); }
    // Runs a command through the bridge and blocks for its result; "main" is the window the
    // allow-list test shows reaching commands.
    CommandResult call(const std::string& command, json args = json::object(),
                       const std::string& window = "main") {
        return runtime->bridge().invokeAndWait(window, command, std::move(args));
    }
    // The diagnostics log and the run marker, both under the temporary profile root.
    fs::path log() { return tmp.path() / "logs" / "calmora-diagnostics.log"; }
    fs::path marker() { return tmp.path() / "config" / kRunMarkerName; }
};

// Each case expects the command's result when the dialog is cancelled: null for the pickers, false
// for the saves. export_calendar_file passes no defaultFileName, so calmora-calendar.ics must come
// from the command itself.
TEST_F(HostCommandsTest, DialogsCarryTheirFilterAndDefaultNameAndCancelIsAnOrdinaryResult) {
    struct Case {
        const char* command;
        json args;
        DialogKind kind;
        const char* filter;
        const char* extension;
        const char* defaultName;
        json cancelled;
    } cases[] = {
        {"select_data_directory", json::object(), DialogKind::PickFolder, "", "", "", nullptr},
        {"choose_json_document", json::object(), DialogKind::OpenFile, "JSON", "json", "", nullptr},
        {"export_json_document",
         {{"defaultFileName", "calmora-backup-20260131-0805.json"}, {"document", 1}},
         DialogKind::SaveFile,
         "JSON",
         "json",
         "calmora-backup-20260131-0805.json",
         false},
        {"export_calendar_file",
         {{"text", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"}},
         DialogKind::SaveFile,
         "iCalendar",
         "ics",
         "calmora-calendar.ics",
         false},
        {"save_png_file",
         {{"defaultFileName", "calmora-week-2026-01-26.png"}, {"bytes", {137, 80}}},
         DialogKind::SaveFile,
         "PNG",
         "png",
         "calmora-week-2026-01-26.png",
         false},
        {"export_diagnostics",
         {{"defaultFileName", "calmora-diagnostics-2026-01-31.txt"}},
         DialogKind::SaveFile,
         "Text",
         "txt",
         "calmora-diagnostics-2026-01-31.txt",
         false},
    };
    for (const auto& c : cases) {
        auto r = call(c.command, c.args);
        ASSERT_TRUE(r) << c.command << ": " << r.error();
        EXPECT_EQ(*r, c.cancelled) << c.command;
        // The last dialog request is the one this command just made.
        const auto asked = dialogs->asked().back();
        EXPECT_EQ(asked.kind, c.kind) << c.command;
        EXPECT_EQ(asked.filterName, c.filter) << c.command;
        EXPECT_EQ(asked.extension, c.extension) << c.command;
        EXPECT_EQ(asked.defaultFileName, c.defaultName) << c.command;
    }
    // A cancelled dialog must not even create the data folder.
    EXPECT_FALSE(fs::exists(tmp.path() / "data"));
}

TEST_F(HostCommandsTest, OnlyTheMainWindowReachesCommandsAndFacilities) {
    for (const char* command :
         {"app_version", "os_locale", "store_load", "store_get", "store_set", "store_delete", "store_save",
          "open_url", "get_diagnostics_status", "restart_application"}) {
        // The refusal names both the command and the window that asked.
        EXPECT_EQ(call(command, json::object(), "settings").error(),
                  std::string("command ") + command + " not allowed for window settings");
    }
    EXPECT_EQ(*call("app_version"), "0.1.1-beta.2");
    auto locale = call("os_locale");
    ASSERT_TRUE(locale);
    // The locale is either null or a string without an underscore, so a value such as "en_US"
    // would fail.
    EXPECT_TRUE(locale->is_null() || locale->get<std::string>().find('_') == std::string::npos) << *locale;
}

TEST_F(HostCommandsTest, OnlyTheTwelveEventNamesPassTheBridge) {
    // Malformed names, including ones with an equals sign or a newline and the empty name, all get
    // the same message, and so does a number; no log file appears until accepted names are sent.
    for (const char* bad : {"not_an_event", "event=app_ready", "app_ready\n/home/x", ""}) {
        auto r = call("record_diagnostic_event", {{"event", bad}});
        ASSERT_FALSE(r);
        EXPECT_EQ(
            r.error(),
            "invalid args for command record_diagnostic_event: key event must be one of the accepted names");
    }
    EXPECT_FALSE(call("record_diagnostic_event", {{"event", 7}}));
    EXPECT_FALSE(fs::exists(log()));
    for (const auto& name : diagnostic_event_names())
        ASSERT_TRUE(call("record_diagnostic_event", {{"event", name}})) << name;
    // Each accepted name adds exactly one log line, twelve in all.
    EXPECT_EQ(read_lines(log()).size(), 12u);
}

// The document commands take the document as its text (the interface) or as its value (calmora-cli and
// the rest); without either the bridge refuses the call as before.
TEST_F(HostCommandsTest, DocumentCommandsTakeTheTextOrTheValue) {
    const fs::path primary = tmp.path() / "data" / "calmora-data.json";
    const std::string text = "{\n  \"revision\": \"T\"\n}";
    // Given as text, the document is written byte for byte as sent.
    ASSERT_TRUE(call("save_primary_document",
                     {{"documentText", text}, {"expectedRevision", nullptr}, {"force", false}}));
    EXPECT_EQ(read_file(primary), text);
    // Given as a value, it is written with two-space indentation, and the expected revision T
    // matches the file.
    ASSERT_TRUE(call("save_primary_document",
                     {{"document", {{"revision", "V"}}}, {"expectedRevision", "T"}, {"force", false}}));
    EXPECT_EQ(read_file(primary), "{\n  \"revision\": \"V\"\n}");
    // The file now holds revision V, so expecting T is refused with REVISION_CONFLICT.
    EXPECT_EQ(
        call("save_primary_document", {{"documentText", text}, {"expectedRevision", "T"}, {"force", false}})
            .error(),
        "REVISION_CONFLICT");
    // The replace command passes even though the file says V and the text says T, so no revision
    // check applies to it.
    ASSERT_TRUE(call("replace_primary_document", {{"documentText", text}}));
    EXPECT_EQ(read_file(primary), text);
    ASSERT_TRUE(
        call("save_conflict_file", {{"fileName", "calmora-conflict-1.json"}, {"documentText", text}}));
    EXPECT_EQ(read_file(tmp.path() / "data" / "calmora-conflict-1.json"), text);

    const std::string invalid = "invalid args for command save_primary_document: ";
    // A null documentText counts as missing, a number is refused by type, and text that parses to
    // an array is refused when serialised.
    const std::pair<json, std::string> refused[] = {
        {{{"force", true}}, invalid + "missing required key document"},
        {{{"documentText", nullptr}, {"force", true}}, invalid + "missing required key document"},
        {{{"documentText", 7}, {"force", true}}, invalid + "key documentText must be a string or null"},
        {{{"documentText", "[1]"}, {"force", true}}, "无法序列化数据: the document is not a JSON object"},
    };
    for (const auto& [args, error] : refused)
        EXPECT_EQ(call("save_primary_document", args).error(), error) << args.dump();
    // None of the refused calls touched the file.
    EXPECT_EQ(read_file(primary), text);
}

// Built on a bare registry and bridge, while the runtime from SetUp keeps the diagnostics log
// under tmp active.
TEST_F(HostCommandsTest, AnExceptionInACommandIsRecordedByNameAndTheHostCarriesOn) {
    CommandRegistry registry;
    registry.add({"clear_diagnostic_logs", {}, [](const CommandCall&) -> CommandResult {
                      throw std::runtime_error("secret /home/someone/calmora-data.json");
                  }});
    registry.add({"get_diagnostics_status", {}, [](const CommandCall&) -> CommandResult { return Json(1); }});
    CommandBridge bridge(registry, dialogs);
    bridge.setFailureHandler(&record_command_failure);
    // The caller sees only a generic message naming the command.
    EXPECT_EQ(bridge.invokeAndWait("main", "clear_diagnostic_logs", json::object()).error(),
              "command clear_diagnostic_logs failed unexpectedly");
    // The bridge keeps serving commands after one throws.
    EXPECT_EQ(*bridge.invokeAndWait("main", "get_diagnostics_status", json::object()), 1);
    const auto lines = read_lines(log());
    ASSERT_EQ(lines.size(), 1u);
    // Exactly one line is logged, and it ends with the event name, not the exception's text.
    EXPECT_TRUE(lines[0].ends_with("][calmora::diagnostic][ERROR] event=rust_panic")) << lines[0];

    // With diagnostics switched off the command still fails but adds no log line.
    set_diagnostics_flag(false);
    EXPECT_FALSE(bridge.invokeAndWait("main", "clear_diagnostic_logs", json::object()));
    EXPECT_EQ(read_lines(log()).size(), 1u);
}

TEST_F(HostCommandsTest, RestartAcknowledgesMarksCleanAndIsNeverAnswered) {
    // Dropping the runtime without onExit leaves the marker at running, so the next start counts
    // one incident.
    runtime.reset(); // the previous run "crashed": the marker still says running
    start();
    EXPECT_EQ((*call("get_diagnostics_status"))["incidentCount"], 1);
    bool answered = false;
    // The callback must never run: a restart sends no answer.
    runtime->bridge().invoke("main", "restart_application", json::object(),
                             [&](CommandResult) { answered = true; });
    call("app_version"); // the worker is serial: the restart has finished once this returns
    EXPECT_EQ(restarts.load(), 1);
    EXPECT_FALSE(answered);
    // The restart marks the run clean and acknowledges the one incident.
    EXPECT_EQ(read_file(marker()), R"({"running":false,"incidentCount":1,"acknowledgedCount":1})");
    // The next process marks its run as running; the old one's exit handler leaves that alone.
    DiagnosticsState next;
    ASSERT_TRUE(start_diagnostics(HostFolders::underRoot(tmp.path()), next));
    runtime->onExit();
    // Only the new run's state is in the marker, so the old onExit left it alone; mark_clean_exit
    // then closes that run.
    EXPECT_EQ(read_file(marker()), R"({"running":true,"incidentCount":1,"acknowledgedCount":1})");
    mark_clean_exit(next);

    runtime.reset();
    start(/*canRestart=*/false); // the command-line tool
    // After a clean exit with the incident already acknowledged, the status carries no incident
    // count.
    EXPECT_EQ((*call("get_diagnostics_status"))["incidentCount"], nullptr);
    EXPECT_EQ(call("restart_application").error(), "this program cannot restart itself");
    // The run goes on: marked as running again, so that a crash of it still counts at the next start.
    EXPECT_EQ(read_file(marker()), R"({"running":true,"incidentCount":1,"acknowledgedCount":1})");
    runtime->onExit();
    EXPECT_EQ(read_file(marker()), R"({"running":false,"incidentCount":1,"acknowledgedCount":1})");
}

// Each store is one JSON file named after it in the config folder.
TEST_F(HostCommandsTest, TheKeyValueStoreKeepsOneFilePerStoreInTheConfigurationFolder) {
    ASSERT_TRUE(call("store_load", {{"store", "calmora.json"}}));
    EXPECT_EQ(*call("store_get", {{"store", "calmora.json"}, {"key", "app-data"}}), nullptr);
    ASSERT_TRUE(
        call("store_set",
             {{"store", "calmora.json"}, {"key", "app-data"}, {"value", {{"events", json::array()}}}}));
    ASSERT_TRUE(
        call("store_set", {{"store", "calmora.json"}, {"key", "language-preference"}, {"value", "en"}}));
    // The first delete finds the key and returns true; the second finds nothing and returns false.
    EXPECT_EQ(*call("store_delete", {{"store", "calmora.json"}, {"key", "language-preference"}}), true);
    EXPECT_EQ(*call("store_delete", {{"store", "calmora.json"}, {"key", "language-preference"}}), false);
    // set and delete change only memory until store_save.
    EXPECT_FALSE(fs::exists(tmp.path() / "config" / "calmora.json")); // nothing is written before save
    ASSERT_TRUE(call("store_save", {{"store", "calmora.json"}}));
    // Only app-data remains, written with two-space indentation, and no temporary file is left
    // behind.
    EXPECT_EQ(read_file(tmp.path() / "config" / "calmora.json"),
              "{\n  \"app-data\": {\n    \"events\": []\n  }\n}");
    for (const auto& entry : fs::directory_iterator(tmp.path() / "config"))
        EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();

    ASSERT_TRUE(call("store_set", {{"store", "calmora.json"}, {"key", "app-data"}, {"value", 2}}));
    // Loading rereads the file, so the unsaved value 2 is dropped.
    ASSERT_TRUE(call("store_load", {{"store", "calmora.json"}})); // back to what was saved
    EXPECT_EQ(*call("store_get", {{"store", "calmora.json"}, {"key", "app-data"}}),
              (json{{"events", json::array()}}));

    // A store name can never reach the host's own records or leave the folder.
    for (const char* name :
         {"storage-location.json", "diagnostic-settings.json", "../calmora.json", "calmora/../../x.json",
          ".calmora-data.json.tmp", "calmora.txt", "Calmora.json"}) {
        // Refused names cover the host's own records, path escapes, a hidden temporary name, a
        // wrong extension and a different case.
        auto r = call("store_set", {{"store", name}, {"key", "k"}, {"value", 1}});
        EXPECT_EQ(r.error(), std::string("invalid store name: ") + name);
    }
    testing::write_file(tmp.path() / "config" / "calmora-old.json", "[1,2]");
    // A store file holding an array rather than an object is reported as damaged.
    EXPECT_TRUE(
        call("store_load", {{"store", "calmora-old.json"}}).error().starts_with("store file is damaged"));
}

TEST_F(HostCommandsTest, TheOpenerOpensOnlyAddressesInsideItsScope) {
    ASSERT_TRUE(call("open_url", {{"url", "https://calmora.app/download"}}));
    EXPECT_EQ(call("open_url", {{"url", "https://evil.example/"}}).error(),
              "url not allowed by the opener scope");
    // The refused URL never reached the opener.
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://calmora.app/download"});
}

// Scheme and host match in any case. Any explicit port, even 443, any user info, a backslash or a
// space is refused, and so is a bare origin with no path, which is not under "/".
TEST(UrlScope, AcceptsOnlyHttpsOnTheOneHostUnderThePrefix) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://calmora.app/", true},
        {"https://calmora.app/releases/0.1.1?x=1#notes", true},
        {"https://CALMORA.app/download", true}, // host names are case-insensitive
        {"http://calmora.app/", false},
        {"HTTPS://calmora.app/", true},
        {"https://calmora.app", false}, // no path: not under "/"
        {"https://calmora.app.evil.example/", false},
        {"https://evil.example/calmora.app/", false},
        {"https://calmora.app@evil.example/", false},
        {"https://user:pw@calmora.app/", false},
        {"https://calmora.app:443/", false},
        {"https://calmora.app:8443/", false},
        {"https://calmora.app\\@evil.example/", false},
        {"https://calmora.app/ x", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"//calmora.app/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(url_in_scope(c.url, "https://calmora.app/*").has_value(), c.allowed) << c.url;

    // A narrower prefix cannot be left through dot segments, encoded or not.
    for (const char* url : {"https://calmora.app/releases/../admin",
                            "https://calmora.app/releases/%2e%2e/admin", "https://calmora.app/releasesX"})
        EXPECT_FALSE(url_in_scope(url, "https://calmora.app/releases/*")) << url;
    // A path directly below the narrower prefix is accepted.
    EXPECT_TRUE(url_in_scope("https://calmora.app/releases/0.2.0", "https://calmora.app/releases/*"));
}

TEST(UrlScope, ThePagesTheInterfaceOpensLieInsideTheBuildScope) {
    const std::string website(kWebsiteUrl);
    for (const std::string& url :
         {website + "/en/support", website + "/zh-CN/beta-terms", std::string(kDownloadUrl),
          std::string(kReleaseNotesUrl) + "/tag/desktop-v1.4.0"})
        EXPECT_TRUE(url_in_scope(url, kOpenerScope)) << url;
    // The release origin is fetched, never opened; it is a bare https origin.
    EXPECT_TRUE(kReleaseEndpoint.starts_with("https://"));
    EXPECT_EQ(kReleaseEndpoint.find('/', 8), std::string_view::npos);
}

} // namespace
} // namespace calmora::host
