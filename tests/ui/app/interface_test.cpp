// The whole interface in a window over the real host, in process: what boot shows, and the
// fatal-error guard taking over when drawing fails.
#include "ui/app/Interface.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/ui/support/in_process_host.h"
#include "ui/shell/MainFrame.h"

using calmora::testing::read_text;
using calmora::testing::TempProfile;
using calmora::testing::write_text;
namespace fs = std::filesystem;

namespace {

struct Booted {
    calmora::testing::InProcessHost host;
    TempProfile& profile = host.profile;
    std::unique_ptr<QWidget> window;
    calmora::ui::Interface* interface = nullptr;
    std::vector<std::string> sent;

    explicit Booted(const std::function<void(const TempProfile&)>& prepare = {}) : host(prepare) {
        window = std::make_unique<QWidget>();
        window->resize(1280, 860);
        auto invoke = host.invoker([this](const std::string& command, const nlohmann::json& args) {
            sent.push_back(command == "record_diagnostic_event" ? "event:" + args["event"].get<std::string>()
                                                                : command);
        });
        interface = new calmora::ui::Interface(*window, invoke, &calmora::testing::InProcessHost::now);
        interface->boot();
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return app() && app()->session().loaded(); }, 5000));
    }
    ~Booted() { window.reset(); }
    calmora::ui::AppController* app() const { return interface->application(); }
    template <class T> T* find(const char* name) const { return window->findChild<T*>(name); }
    bool recorded(const std::string& event) const {
        return std::find(sent.begin(), sent.end(), "event:" + event) != sent.end();
    }
};

TEST(Interface, ABrokenPrimaryFileShowsTheRecoveryViewAndIsNeverWritten) {
    Booted b([](const TempProfile& p) { write_text(p.data() / "calmora-data.json", "{ broken"); });
    auto* view = b.find<QWidget>("storageRecoveryView");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
    auto* error = b.find<QLabel>("storageError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QString::fromUtf8("数据文件不是有效的 JSON: ")))
        << error->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.recorded("data_load_failed"); }, 2000));
    QTest::qWait(400);
    EXPECT_EQ(read_text(b.profile.data() / "calmora-data.json"), "{ broken");

    // Retry boots again: with the file mended, the page comes back.
    write_text(b.profile.data() / "calmora-data.json", "");
    fs::remove(b.profile.data() / "calmora-data.json");
    QTest::mouseClick(b.find<QPushButton>("storageRetry"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return b.app() && b.app()->session().loaded() && b.app()->session().storageError().empty(); },
        3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(b.profile.data() / "calmora-data.json"); }, 2000));
}

TEST(Interface, ClosingRightAfterAnEditWritesItFirst) {
    Booted b;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !b.app()->session().hasPendingWrites() &&
                   fs::exists(b.profile.data() / "calmora-data.json");
        },
        3000));
    b.app()->session().dispatch(calmora::ui::action::ProfileRename{"typed just before closing"});
    EXPECT_FALSE(b.window->close()) << "the close waits for the save";
    EXPECT_TRUE(b.window->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.window->isVisible(); }, 3000));
    const auto stored = nlohmann::json::parse(read_text(b.profile.data() / "calmora-data.json"));
    EXPECT_EQ(stored["data"]["appData"]["profileName"], "typed just before closing");
}

// A widget that fails while it is drawn.
class Exploding : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override { throw std::runtime_error("drawing failed"); }
};

TEST(Interface, AFailureWhileDrawingShowsTheFatalScreenAndStopsSaving) {
    Booted b;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !b.app()->session().hasPendingWrites() &&
                   fs::exists(b.profile.data() / "calmora-data.json");
        },
        3000));
    const std::string before = read_text(b.profile.data() / "calmora-data.json");
    auto* frame = b.app()->frame();
    frame->setPage(calmora::ui::ShellPage::Insights, new Exploding);
    b.app()->session().dispatch(calmora::ui::action::ProfileRename{"not saved"});
    frame->setState(calmora::ui::navigate(frame->state(), calmora::ui::ShellPage::Insights));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.interface->failed(); }, 2000));
    auto* fatal = b.find<QWidget>("fatalRecoveryScreen");
    ASSERT_NE(fatal, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fatal->isVisible(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.recorded("frontend_fatal_error"); }, 1000));
    QTest::qWait(500);
    EXPECT_EQ(read_text(b.profile.data() / "calmora-data.json"), before)
        << "no automatic save after the failure";
}

} // namespace
