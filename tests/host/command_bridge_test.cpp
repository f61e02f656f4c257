// The command bridge: who may call what, argument checks, threads, dialogs and escaped exceptions.
#include "host/lib/command_bridge.h"

#include <QThread>
#include <gtest/gtest.h>

#include "host/lib/permissions.h"

using namespace calmora::host;

namespace {

// Real host command names, with bodies that report what they saw.
struct BridgeFixture : ::testing::Test {
    // Filled by SetUp before each test, so every test starts from the same four commands and hands
    // this registry to its own CommandBridge.
    CommandRegistry registry;
    // Shared with the bridge so a test can queue dialog answers with push() beforehand and read
    // the requests back with asked() afterwards.
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    // Written by the save command's body on whatever thread the bridge runs it on, and read by the
    // test thread, hence atomic; it stays null until that command has run.
    std::atomic<QThread*> ranOn{nullptr};

    void SetUp() override {
        // Each entry is a name, a schema of key and ArgType pairs, and a body. This body returns
        // its arguments unchanged, so any call that passes validation succeeds.
        registry.add({"save_primary_document",
                      {{"document", ArgType::Any},
                       {"expectedRevision", ArgType::OptionalString},
                       {"force", ArgType::Boolean}},
                      [this](const CommandCall& call) -> CommandResult {
                          // Records the executing thread so
                          // RunsOnTheWorkerAndAnswersOnTheGuiThread can compare it with the test's
                          // own thread.
                          ranOn = QThread::currentThread();
                          return call.args;
                      }});
        // A UInt64 key, so the cases can probe the largest value, a negative number and a
        // fraction.
        registry.add({"cancel_data_directory_selection",
                      {{"selectionId", ArgType::UInt64}},
                      [](const CommandCall& call) -> CommandResult { return call.args["selectionId"]; }});
        // This entry has a fourth element that builds a DialogRequest from the arguments; the
        // bridge shows that dialog first and passes its answer to the body in call.chosenPath.
        registry.add({"save_png_file",
                      {{"bytes", ArgType::Bytes}, {"defaultFileName", ArgType::String}},
                      [](const CommandCall& call) -> CommandResult {
                          // A chosen path comes back as its string; an empty chosenPath, meaning
                          // the dialog was cancelled, yields false as a normal result rather than
                          // an error.
                          return call.chosenPath ? Json(call.chosenPath->string()) : Json(false);
                      },
                      [](const Json& args) {
                          // The suggested file name comes from the call's own defaultFileName
                          // argument; DialogAnswersReachTheCommand checks it in the recorded
                          // request.
                          return DialogRequest{DialogKind::SaveFile, "PNG", "png", args["defaultFileName"]};
                      }});
        // An empty schema still requires a JSON object. The body always throws, so the
        // escaped-exception path can be tested; the caller is expected to see the failure
        // handler's text, not this message.
        registry.add({"delete_saved_data", {}, [](const CommandCall&) -> CommandResult {
                          throw std::runtime_error("secret detail");
                      }});
    }
};

TEST_F(BridgeFixture, RefusesUnknownCommandsOtherWindowsAndBadArguments) {
    CommandBridge bridge(registry, dialogs);
    struct Case {
        std::string window, command;
        Json args;
        std::string error; // "" when the call goes through
    };
    const Json doc = {{"revision", "a"}};
    // An omitted OptionalString key passes (second case), but a present one of the wrong type does
    // not, and Any accepts null. UInt64 accepts 18446744073709551615, the largest unsigned 64-bit
    // value, and rejects -1 and 1.5. Bytes accepts 0 and 255 and rejects 256.
    const Case cases[] = {
        {"main",
         "save_primary_document",
         {{"document", doc}, {"expectedRevision", nullptr}, {"force", false}},
         ""},
        {"main", "save_primary_document", {{"document", nullptr}, {"force", true}}, ""},
        {"main", "nope", Json::object(), "command nope not found"},
        {"settings",
         "save_primary_document",
         {{"document", doc}, {"force", false}},
         "command save_primary_document not allowed for window settings"},
        {"main",
         "save_primary_document",
         {{"expectedRevision", "a"}, {"force", false}},
         "invalid args for command save_primary_document: missing required key document"},
        {"main",
         "save_primary_document",
         {{"document", doc}, {"force", "yes"}},
         "invalid args for command save_primary_document: key force must be a boolean"},
        {"main",
         "save_primary_document",
         {{"document", doc}, {"expectedRevision", 3}, {"force", false}},
         "invalid args for command save_primary_document: key expectedRevision must be a string or null"},
        {"main", "save_primary_document", Json::array(),
         "invalid args for command save_primary_document: arguments must be a JSON object"},
        {"main", "cancel_data_directory_selection", {{"selectionId", 18446744073709551615ull}}, ""},
        {"main",
         "cancel_data_directory_selection",
         {{"selectionId", -1}},
         "invalid args for command cancel_data_directory_selection: key selectionId must be an unsigned "
         "64-bit integer"},
        {"main",
         "cancel_data_directory_selection",
         {{"selectionId", 1.5}},
         "invalid args for command cancel_data_directory_selection: key selectionId must be an unsigned "
         "64-bit integer"},
        {"main", "save_png_file", {{"bytes", {0, 255}}, {"defaultFileName", "a.png"}}, ""},
        {"main",
         "save_png_file",
         {{"bytes", {0, 256}}, {"defaultFileName", "a.png"}},
         "invalid args for command save_png_file: key bytes must be an array of integers from 0 to 255"},
    };
    for (const auto& c : cases) {
        // invokeAndWait returns the result directly, so the cases run one after another on the
        // same bridge.
        auto r = bridge.invokeAndWait(c.window, c.command, c.args);
        if (c.error.empty()) {
            EXPECT_TRUE(r) << c.command << ": " << r.error();
        } else {
            // An unexpected success prints "(succeeded)" instead of calling error() on a result
            // that holds a value.
            EXPECT_EQ(r ? std::string("(succeeded)") : r.error(), c.error);
        }
    }
}

TEST_F(BridgeFixture, RunsOnTheWorkerAndAnswersOnTheGuiThread) {
    CommandBridge bridge(registry, dialogs);
    QThread* answeredOn = nullptr;
    bool answered = false;
    // The callback captures locals by reference. It runs later, during the invokeAndWait below, so
    // these locals must outlive that call.
    bridge.invoke("main", "save_primary_document", {{"document", 1}, {"force", false}}, [&](CommandResult r) {
        answeredOn = QThread::currentThread();
        answered = r.has_value();
    });
    EXPECT_FALSE(answered) << "results are never delivered inside invoke()";
    // The test expects that, by the time this synchronous call returns, the earlier asynchronous
    // answer has also been delivered.
    bridge.invokeAndWait("main", "cancel_data_directory_selection", {{"selectionId", 1}});
    EXPECT_TRUE(answered);
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_NE(ranOn.load(), nullptr);
    // A non-null thread that differs from the test thread shows that the body ran on a separate
    // worker, while the answer came back on the calling thread.
    EXPECT_NE(ranOn.load(), QThread::currentThread());
}

TEST_F(BridgeFixture, DialogAnswersReachTheCommand) {
    CommandBridge bridge(registry, dialogs);
    const Json args = {{"bytes", {137, 80}}, {"defaultFileName", "calmora-week-2026-01-05.png"}};
    dialogs->push(std::filesystem::path("/tmp/out.png"));
    // The first call takes the queued path. The second finds the queue empty, and the test expects
    // that to act as a cancelled dialog.
    EXPECT_EQ(bridge.invokeAndWait("main", "save_png_file", args).value(), "/tmp/out.png");
    EXPECT_EQ(bridge.invokeAndWait("main", "save_png_file", args).value(), false)
        << "a cancel is an ordinary result";
    // Every request is recorded, including the cancelled one, so there are two.
    const auto asked = dialogs->asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, DialogKind::SaveFile);
    EXPECT_EQ(asked[0].filterName, "PNG");
    EXPECT_EQ(asked[0].defaultFileName, "calmora-week-2026-01-05.png");
}

TEST_F(BridgeFixture, AnEscapedExceptionRejectsOnlyThatCall) {
    CommandBridge bridge(registry, dialogs);
    std::string handledFor;
    // The handler receives only the command name, never the exception's text, and its return value
    // becomes the rejected call's error.
    bridge.setFailureHandler([&](const std::string& command) {
        handledFor = command;
        return std::string("the host hit an internal error");
    });
    auto r = bridge.invokeAndWait("main", "delete_saved_data", Json::object());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "the host hit an internal error");
    EXPECT_EQ(handledFor, "delete_saved_data");
    // After the exception, the bridge keeps serving, and a later command still succeeds.
    EXPECT_TRUE(bridge.invokeAndWait("main", "cancel_data_directory_selection", {{"selectionId", 2}}));
}

TEST(Permissions, EveryHostCommandHasItsPairAndTheSetAllowsAll) {
    // A fixed count: adding a host command means changing this number and giving the command its
    // allow and deny pair.
    ASSERT_EQ(host_command_names().size(), 23u);
    for (const auto& command : host_command_names()) {
        EXPECT_TRUE(command_allowed("main", command)) << command;
        EXPECT_FALSE(command_allowed("other", command)) << command;
        // Underscores become hyphens, as checked below with save_png_file.
        const auto suffix = permission_suffix(command);
        int found = 0;
        // Each permission adds one when it is the command's allow entry listing only that command,
        // and one when it is the matching deny entry. Exactly 2 means one of each, with no
        // duplicates.
        for (const auto& p : host_permissions())
            found += (p.id == "allow-" + suffix && p.allow == std::vector{command}) +
                     (p.id == "deny-" + suffix && p.deny == std::vector{command});
        EXPECT_EQ(found, 2) << command;
    }
    EXPECT_EQ(permission_suffix("save_png_file"), "save-png-file");
    // Names outside the host list are refused even for the main window.
    EXPECT_FALSE(command_allowed("main", "some_shell_command"));
}

} // namespace
