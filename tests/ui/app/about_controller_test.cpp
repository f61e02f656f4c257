// The about page's controller: the version read from the host, the manual check's states and diagnostic
// events, and which addresses it lets the host open. The host is a script here; the update check is a
// stand-in answering at once (the real check is tested against a local HTTP server elsewhere).
#include "ui/app/AboutController.h"

#include <QTest>
#include <gtest/gtest.h>

#include "common/release_addresses.h"
#include "ui/core/DiagnosticsClient.h"
#include "ui/i18n/Localization.h"

using calmora::domain::AvailableRelease;
using calmora::domain::UpdateResult;
using calmora::core::UpdateState;
using nlohmann::json;
namespace ui = calmora::ui;
namespace domain = calmora::domain;

namespace {

// Stands in for the host: it answers "app_version" with a fixed version, records every diagnostic
// event's name and every address asked to open, and answers every command with exactly one reply;
// an "open_url" fails with an error payload while `openFails` is set.
struct ScriptedHost {
    std::vector<std::string> events;
    std::vector<std::string> opened;
    bool openFails = false;

    calmora::domain::HostInvoke invoke() {
        // "app_version" returns right after its reply; a recorded event or a successful opening
        // falls through to the shared null reply, so the caller is never left waiting.
        return [this](const std::string& command, json args, calmora::domain::HostReply reply) {
            if (command == "app_version")
                return reply(json("0.1.1-beta.2"));
            if (command == "record_diagnostic_event")
                events.push_back(args["event"].get<std::string>());
            if (command == "open_url") {
                opened.push_back(args["url"].get<std::string>());
                if (openFails)
                    return reply(
                        std::unexpected(std::string(R"({"code":"OPEN_FAILED","message":"no browser"})")));
            }
            reply(json(nullptr));
        };
    }
};

struct About {
    ScriptedHost host;
    ui::Localization loc;
    // The diagnostics client talks to the same scripted host, so the controller's diagnostic
    // events end up in `host.events`; its clock always reports a default instant.
    calmora::core::DiagnosticsClient diagnostics{host.invoke(), [] { return calmora::domain::Instant{}; }};
    UpdateResult answer = std::optional<AvailableRelease>();
    std::unique_ptr<ui::AboutController> about;

    About() {
        EXPECT_TRUE(loc.loadBundledTables());
        about = std::make_unique<ui::AboutController>(
            host.invoke(), diagnostics, loc,
            [this](const std::string&, calmora::domain::UpdateCallback done) { done(answer); });
        // The version comes back through a host reply, so this waits up to 2000 ms for it before
        // any test reads it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !about->version().empty(); }, 2000));
    }
};

TEST(AboutController, TheVersionComesFromTheHost) {
    About a;
    EXPECT_EQ(a.about->version(), "0.1.1-beta.2");
    EXPECT_EQ(a.about->updateState(), UpdateState::Idle) << "nothing is checked by itself";
    EXPECT_TRUE(a.host.events.empty());
}

// Each outcome of a check, its events, and what pressing "Go to download" then opens: only the fixed
// download page, and a refused or failed opening turns the state to "error".
TEST(AboutController, ChecksAndOpensOnlyTheDownloadPage) {
    // The one address the controller may open for a release; the cases compare against it.
    const std::string download(calmora::kDownloadUrl);
    struct Case {
        const char* name;
        UpdateResult answer;
        bool openFails;
        UpdateState afterCheck;
        std::string lastEvent;
        std::vector<std::string> opened;
        UpdateState afterOpen;
    } cases[] = {
        {"a newer release",
         AvailableRelease{"0.2.0", download},
         false,
         UpdateState::Available,
         "update_available",
         {download},
         UpdateState::Available},
        {"an address not the download page",
         AvailableRelease{"0.2.0", "https://elsewhere.example/get"},
         false,
         UpdateState::Available,
         "update_available",
         {},
         UpdateState::Error},
        {"the host cannot open it",
         AvailableRelease{"0.2.0", download},
         true,
         UpdateState::Available,
         "update_available",
         {download},
         UpdateState::Error},
        {"up to date",
         std::optional<AvailableRelease>(),
         false,
         UpdateState::Current,
         "update_current",
         {},
         UpdateState::Current},
        {"a failed check",
         std::unexpected(std::string("desktop-release-channel-beta-503")),
         false,
         UpdateState::Error,
         "update_check_failed",
         {},
         UpdateState::Error},
    };
    // A fresh fixture for each case, so its events and opened addresses start empty.
    for (const auto& c : cases) {
        About a;
        a.answer = c.answer;
        a.host.openFails = c.openFails;
        a.about->onCheckUpdate();
        EXPECT_EQ(a.about->updateState(), c.afterCheck) << c.name;
        // A check records exactly two events: the start, then its outcome.
        ASSERT_EQ(a.host.events.size(), 2u) << c.name;
        EXPECT_EQ(a.host.events[0], "update_check_started") << c.name;
        EXPECT_EQ(a.host.events[1], c.lastEvent) << c.name;
        // Pressed in every case, even with no release or a failed check, so the cases also prove
        // that nothing is opened then.
        a.about->onOpenRelease();
        EXPECT_EQ(a.host.opened, c.opened) << c.name;
        EXPECT_EQ(a.about->updateState(), c.afterOpen) << c.name;
    }
}

// The language is read when each link is opened: Feedback goes out under "/en", and the two later
// links under "/zh-CN".
TEST(AboutController, SupportPagesOpenInTheInterfaceLanguage) {
    const std::string site(calmora::kWebsiteUrl);
    About a;
    a.loc.setLanguage(domain::Language::English);
    a.about->onOpenSupportLink(domain::SupportLink::Feedback);
    a.loc.setLanguage(domain::Language::SimplifiedChinese);
    a.about->onOpenSupportLink(domain::SupportLink::Privacy);
    a.about->onOpenSupportLink(domain::SupportLink::BetaTerms);
    EXPECT_EQ(a.host.opened, (std::vector<std::string>{site + "/en/support", site + "/zh-CN/privacy",
                                                       site + "/zh-CN/beta-terms"}));
}

} // namespace
