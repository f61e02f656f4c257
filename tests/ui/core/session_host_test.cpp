// The document session against the real host, in process: the same start-up, bridge and files as
// the program, under a temporary profile root.
#include <QTest>
#include <gtest/gtest.h>

#include "tests/ui/support/in_process_host.h"
#include "ui/core/DesktopStorageAdapter.h"
#include "ui/core/DocumentSession.h"

using namespace calmora::core;
using calmora::testing::read_text;
using calmora::testing::TempProfile;
using calmora::testing::write_text;
namespace fs = std::filesystem;

namespace {

struct HostSession {
    calmora::testing::InProcessHost host;
    TempProfile& profile = host.profile;
    std::unique_ptr<DocumentSession> session;

    explicit HostSession(std::function<void(const TempProfile&)> prepare = {}) : host(prepare) {
        const HostInvoke invoke = host.invoker();
        auto now = &calmora::testing::InProcessHost::now;
        DocumentSession::Services services{[](LanguagePreference) { return std::string("en"); },
                                           [] { return std::string("Guest"); },
                                           [] { return std::string("en"); }, now, randomUuid};
        session =
            std::make_unique<DocumentSession>(std::make_unique<DesktopStorageAdapter>(invoke, now), services);
        session->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return session->loaded(); }, 5000));
    }
    ~HostSession() { session.reset(); }
    fs::path primary() const { return profile.data() / "calmora-data.json"; }
    bool settle() {
        return QTest::qWaitFor([&] { return !session->hasPendingWrites(); }, 5000);
    }
};

TEST(SessionWithHost, AnEmptyProfileGetsItsFirstDocument) {
    HostSession h;
    EXPECT_TRUE(h.session->storageError().empty());
    EXPECT_FALSE(fs::exists(h.primary()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(h.primary()); }, 2000));
    ASSERT_TRUE(h.settle());
    const auto stored = nlohmann::json::parse(read_text(h.primary()));
    EXPECT_TRUE(validateEnvelope(stored).has_value());
    EXPECT_EQ(stored["revision"], *h.session->expectedRevision());
    EXPECT_EQ(stored["data"]["appData"]["profileName"], "Guest");
}

TEST(SessionWithHost, LegacyDataMigratesIntoANewPrimaryDocument) {
    HostSession h([](const TempProfile& p) {
        write_text(
            p.config() / "calmora.json",
            R"({"app-data": {"events": [], "projects": [], "priorities": [], "profileName": "Old friend"},
                       "language-preference": "zh-CN"})");
    });
    EXPECT_EQ(h.session->data().profileName, "Old friend");
    EXPECT_EQ(h.session->languagePreference(), LanguagePreference::ZhCN);
    EXPECT_EQ(h.session->initialGuidePresentation(), calmora::ui::GuidePresentation::Invite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(h.primary()); }, 2000));
    ASSERT_TRUE(h.settle());
    const auto stored = nlohmann::json::parse(read_text(h.primary()));
    EXPECT_EQ(stored["data"]["appData"]["profileName"], "Old friend");
    EXPECT_EQ(stored["data"]["appData"]["calendarDisplay"]["start"], "08:00");
}

TEST(SessionWithHost, APrimaryFileThatIsNotJsonIsNeverOverwritten) {
    HostSession h([](const TempProfile& p) { write_text(p.data() / "calmora-data.json", "{ not json"); });
    EXPECT_TRUE(h.session->storageError().starts_with("数据文件不是有效的 JSON: "))
        << h.session->storageError();
    h.session->dispatch(calmora::ui::action::ProfileRename{"edit"});
    QTest::qWait(DocumentSession::kSaveDelayMs + 200);
    EXPECT_EQ(read_text(h.primary()), "{ not json");
}

TEST(SessionWithHost, AFileChangedByAnotherProgramIsNotOverwritten) {
    HostSession h;
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(h.primary()); }, 2000));
    ASSERT_TRUE(h.settle());
    auto other = nlohmann::json::parse(read_text(h.primary()));
    other["revision"] = "written-elsewhere";
    write_text(h.primary(), other.dump(2));
    const std::string before = read_text(h.primary());

    h.session->dispatch(calmora::ui::action::ProfileRename{"mine"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.session->saveState() == SaveState::Error; }, 2000));
    EXPECT_TRUE(h.session->saveConflict());
    EXPECT_EQ(read_text(h.primary()), before);
}

} // namespace
