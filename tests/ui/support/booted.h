// The whole interface booted in a window over the real host in process, with a fake clock and scripted
// confirmation boxes: what the program shows, for interface tests and screenshot programs. `prepare` lays
// out files in the temporary profile before the host starts.
#pragma once

#include <QTest>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/support/fake_clock.h"
#include "tests/ui/support/in_process_host.h"
#include "ui/app/Interface.h"

namespace calmora::testing {

namespace fs = std::filesystem;
using core::DocumentSession;

struct Booted {
    InProcessHost host;
    TempProfile& profile = host.profile;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<calmora::ui::ScriptedConfirmations> confirmations =
        std::make_shared<calmora::ui::ScriptedConfirmations>();
    std::unique_ptr<QWidget> window;
    calmora::ui::Interface* interface = nullptr;
    std::vector<std::string> sent;

    // `start`: the clock's time when the interface boots (FakeClock's own start when none is given).
    explicit Booted(const std::function<void(const TempProfile&)>& prepare = {},
                    std::optional<domain::Instant> start = std::nullopt)
        : host(prepare) {
        if (start)
            clock->set(*start);
        window = std::make_unique<QWidget>();
        window->resize(1280, 860);
        auto invoke = host.invoker([this](const std::string& command, const nlohmann::json& args) {
            sent.push_back(command == "record_diagnostic_event" ? "event:" + args["event"].get<std::string>()
                                                                : command);
        });
        interface = new calmora::ui::Interface(*window, invoke, clock, confirmations,
                                               &InProcessHost::installExceptionHook);
        interface->boot();
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return app() && app()->session().loaded(); }, 5000));
    }
    ~Booted() { window.reset(); }
    calmora::ui::AppController* app() const { return interface->application(); }
    DocumentSession& session() const { return app()->session(); }
    template <class T> T* find(const char* name) const { return window->findChild<T*>(name); }
    bool recorded(const std::string& event) const {
        return std::find(sent.begin(), sent.end(), "event:" + event) != sent.end();
    }
    std::size_t count(const std::string& command) const {
        return std::count(sent.begin(), sent.end(), command);
    }
    // The first save after a load, written.
    bool firstSaveWritten() {
        clock->advance(DocumentSession::kSaveDelay);
        return QTest::qWaitFor([&] { return !session().hasPendingWrites(); }, 5000) &&
               fs::exists(host.primary());
    }
};

} // namespace calmora::testing
