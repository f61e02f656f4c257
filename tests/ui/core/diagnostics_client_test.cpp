// The diagnostics client: what it sends, when it records events, and the export file name.
#include "ui/core/DiagnosticsClient.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/ui/core/fake_storage_adapter.h"
#include "tests/ui/support/fake_clock.h"
#include "ui/core/DocumentSession.h"

using namespace calmora::core;
using nlohmann::json;

namespace {

// Records every command sent through its invoker, in order, and answers each from `answers`, or
// with a JSON null when no answer is scripted for that command. Each reply goes out on a
// zero-delay single-shot timer, so it reaches the client only once the event loop runs, as it does
// inside `QTest::qWaitFor`, and never during the call that sent the command.
struct ScriptedHost {
    std::vector<std::pair<std::string, json>> sent;
    std::map<std::string, std::expected<json, std::string>> answers;

    // The returned function captures `this`, so the host must outlive any client holding it; each
    // test declares the host before its client, so the host is destroyed last.
    HostInvoke invoker() {
        return [this](const std::string& command, json args, HostReply reply) {
            sent.emplace_back(command, args);
            auto it = answers.find(command);
            // The scripted answer is copied here and captured by value, so a change to `answers`
            // after this point does not alter a reply that is already queued.
            auto answer = it == answers.end() ? std::expected<json, std::string>(json(nullptr)) : it->second;
            QTimer::singleShot(0, [reply, answer] { reply(answer); });
        };
    }
    // Keeps only the event names of `record_diagnostic_event` commands, in the order they were
    // sent; every other command is left out.
    std::vector<std::string> recorded() const {
        std::vector<std::string> out;
        for (const auto& [command, args] : sent)
            if (command == "record_diagnostic_event")
                out.push_back(args["event"]);
        return out;
    }
};

Instant at(const char* text) {
    return *parseDateTime(text);
}

// Two waits are needed because `app_ready` is sent through the host after the status has loaded,
// so it may not be in `sent` yet when `loaded()` first turns true. Dismissing the incident then
// clears the count to `std::nullopt` instead of setting it to zero.
TEST(DiagnosticsClient, StatusAndAppReady) {
    ScriptedHost host;
    host.answers["get_diagnostics_status"] = json{{"enabled", true}, {"incidentCount", 2}};
    DiagnosticsClient client(host.invoker(), [] { return at("2026-01-05T10:00:00Z"); });
    client.requestStatus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.loaded(); }, 1000));
    EXPECT_TRUE(client.enabled());
    EXPECT_EQ(client.incidentCount(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.recorded().empty(); }, 1000));
    EXPECT_EQ(host.recorded(), std::vector<std::string>{"app_ready"});

    bool dismissed = false;
    client.dismissIncident([&](Result<Done> r) { dismissed = r.has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed; }, 1000));
    EXPECT_EQ(client.incidentCount(), std::nullopt);
}

// A failed status request still ends the loading, but it leaves diagnostics disabled, gives no
// incident count and records no `app_ready`.
TEST(DiagnosticsClient, AFailedStatusRecordsNothing) {
    ScriptedHost host;
    host.answers["get_diagnostics_status"] = std::unexpected(std::string("diagnostics unavailable"));
    DiagnosticsClient client(host.invoker(), [] { return at("2026-01-05T10:00:00Z"); });
    client.requestStatus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.loaded(); }, 1000));
    EXPECT_FALSE(client.enabled());
    EXPECT_EQ(client.incidentCount(), std::nullopt);
    EXPECT_TRUE(host.recorded().empty());
}

// The date is taken in UTC. 23:30 at +02:00 is 21:30Z on the 5th, and 01:30 on the 6th at +02:00
// is 23:30Z on the 5th, so both give 2026-01-05.
TEST(DiagnosticsClient, ExportNameCarriesTheUtcDate) {
    EXPECT_EQ(diagnosticsFileName(at("2026-01-05T23:30:00+02:00")), "calmora-diagnostics-2026-01-05.txt");
    EXPECT_EQ(diagnosticsFileName(at("2026-01-06T01:30:00+02:00")), "calmora-diagnostics-2026-01-05.txt");
    EXPECT_EQ(diagnosticsFileName(at("2026-12-31T23:59:00Z")), "calmora-diagnostics-2026-12-31.txt");
}

TEST(DiagnosticsClient, RecordsStorageFailuresOncePerEntry) {
    using calmora::testing::FakeStorageAdapter;
    calmora::testing::FakeClock clock(at("2026-01-05T10:00:00Z"));
    // Every session built here shares `disk` with its adapter, so the test can script load or save
    // errors and count the saves. `newUuid` numbers revisions r1, r2 and so on.
    auto makeSession = [&clock](std::shared_ptr<FakeStorageAdapter::State> disk) {
        DocumentSession::Services services;
        services.applyLanguage = [](LanguagePreference) { return std::string("en"); };
        services.defaultProfileName = [] { return std::string("Guest"); };
        services.readSystemLocale = [] { return std::string("en"); };
        services.newUuid = [n = 0]() mutable { return "r" + std::to_string(++n); };
        return std::make_unique<DocumentSession>(std::make_unique<FakeStorageAdapter>(disk), services, clock);
    };
    // Events are sent the moment the session changes, so what was sent is known at once.

    { // A failed start-up load records both events once.
        ScriptedHost host;
        auto disk = std::make_shared<FakeStorageAdapter::State>();
        disk->loadError = "数据文件不是有效的 JSON: x";
        auto session = makeSession(disk);
        DiagnosticsClient client(host.invoker(), [] { return at("2026-01-05T10:00:00Z"); });
        client.watch(*session);
        session->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->loaded(); }, 1000));
        EXPECT_EQ(host.recorded(), (std::vector<std::string>{"data_load_failed", "data_save_failed"}));
    }
    { // Three failed saves in a row record three times.
        ScriptedHost host;
        auto disk = std::make_shared<FakeStorageAdapter::State>();
        disk->saveError = "无法写入临时数据文件: x";
        auto session = makeSession(disk);
        DiagnosticsClient client(host.invoker(), [] { return at("2026-01-05T10:00:00Z"); });
        client.watch(*session);
        session->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->loaded(); }, 1000));
        // The first round dispatches nothing and so saves the document written after the load.
        // Rounds 1 and 2 rename, so each has new content to save. Waiting until no writes are
        // pending before the next round keeps the three failures apart, and each of them is
        // recorded, with no merging of repeats.
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                session->dispatch(calmora::domain::action::ProfileRename{"n" + std::to_string(i)});
            clock.advance(DocumentSession::kSaveDelay);
            // The save starts as soon as the delay has run out, so it is already counted here,
            // before any wait.
            ASSERT_EQ(disk->saves.size(), std::size_t(i + 1));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !session->hasPendingWrites(); }, 2000));
        }
        EXPECT_EQ(host.recorded(), (std::vector<std::string>(3, "data_save_failed")));
    }
}

} // namespace
