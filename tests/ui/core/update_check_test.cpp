// The manual update check's states and the diagnostic events it records.
#include "ui/core/UpdateCheck.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/domain_names.h"

namespace calmora::core {
namespace {

using Outcome = UpdateResult;

// A check that answers later with a scripted outcome and remembers what it was asked.
struct ScriptedCheck {
    // Versions each check was asked about, in order; a second entry would mean a check ran while
    // another was still out.
    std::vector<std::string> asked;
    // Callbacks not yet answered, oldest first, so answers come back in the order the checks were
    // asked.
    std::vector<UpdateCallback> pending;
    UpdateCheck::CheckFunction function() {
        return [this](const std::string& version, UpdateCallback done) {
            asked.push_back(version);
            pending.push_back(std::move(done));
        };
    }
    // Requires at least one waiting callback; it is taken off the list before being called.
    void answer(Outcome outcome) {
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(std::move(outcome));
    }
};

TEST(UpdateCheck, EachOutcomeHasItsStateAndEvent) {
    const AvailableRelease release{"0.2.0", "https://example.test/download"};
    struct Case {
        Outcome outcome;
        UpdateState state;
        std::string event;
        std::string availableVersion;
    } const cases[] = {
        {release, UpdateState::Available, "update_available", "0.2.0"},
        {std::nullopt, UpdateState::Current, "update_current", ""},
        {std::unexpected("desktop-release-channel-beta-503"), UpdateState::Error, "update_check_failed", ""},
    };
    // Each case gets a fresh script, event list and check, so the events hold only that case's two
    // entries.
    for (const auto& c : cases) {
        ScriptedCheck script;
        std::vector<std::string> events;
        UpdateCheck check(script.function(), [&](const std::string& e) { events.push_back(e); });
        EXPECT_EQ(check.state(), UpdateState::Idle);
        check.check("0.1.1-beta.2");
        EXPECT_EQ(check.state(), UpdateState::Checking);
        EXPECT_EQ(events, std::vector<std::string>{"update_check_started"});
        // The callback runs synchronously here, so the new state can be read at once without
        // waiting on an event loop.
        script.answer(c.outcome);
        EXPECT_EQ(check.state(), c.state);
        EXPECT_EQ(events, (std::vector<std::string>{"update_check_started", c.event}));
        EXPECT_EQ(check.availableVersion(), c.availableVersion);
    }
}

TEST(UpdateCheck, IgnoredWithoutAVersionOrWhileChecking) {
    ScriptedCheck script;
    std::vector<std::string> events;
    UpdateCheck check(script.function(), [&](const std::string& e) { events.push_back(e); });
    // An empty version asks nothing and leaves the state Idle.
    check.check("");
    EXPECT_EQ(check.state(), UpdateState::Idle);
    check.check("1.0.0");
    // This second call comes while the first is still unanswered, so asked holds a single "1.0.0".
    check.check("1.0.0");
    EXPECT_EQ(script.asked, std::vector<std::string>{"1.0.0"});

    // A new check forgets the release found before; a failed opening of the download page is an error.
    script.answer(AvailableRelease{"1.1.0", "https://example.test/download"});
    // The state is Available at this point, which is the one state openFailed turns into Error.
    check.openFailed();
    EXPECT_EQ(check.state(), UpdateState::Error);
    // Checking again after the error drops the release found before.
    check.check("1.0.0");
    EXPECT_EQ(check.availableRelease(), std::nullopt);
    script.answer(std::nullopt);
    check.openFailed(); // only "available" becomes "error"
    EXPECT_EQ(check.state(), UpdateState::Current);
}

TEST(UpdateCheck, AnAnswerAfterTheCheckIsGoneIsDropped) {
    ScriptedCheck script;
    std::vector<std::string> events;
    {
        UpdateCheck check(script.function(), [&](const std::string& e) { events.push_back(e); });
        // The check is destroyed while the script still holds its callback.
        check.check("1.0.0");
    }
    // The late answer records no event; only the start event remains.
    script.answer(std::nullopt);
    EXPECT_EQ(events, std::vector<std::string>{"update_check_started"});
}

} // namespace
} // namespace calmora::core
