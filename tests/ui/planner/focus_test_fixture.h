// The focus timer's controller over a fake clock and a recorded dispatch that applies each action and hands
// the new content back, as the document session does; the confirmation boxes answer from a queue.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include <QTest>
#include <QWidget>

#include "domain/planner/planner_actions.h"
#include "tests/domain/time/scoped_tz.h"
#include "tests/ui/support/fake_clock.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/FocusController.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/style.h"

namespace calmora::test {

// Monday 5 January 2026, 09:00 in Berlin.
inline const domain::Instant kMonday9{std::chrono::milliseconds(1767600000000)};

struct FocusFixture {
    ScopedTz tz{"Europe/Berlin"};
    ui::Localization loc;
    testing::FakeClock clock{kMonday9};
    domain::AppData data;
    std::vector<domain::PlannerAction> sent;
    std::deque<bool> answers;
    std::vector<QString> asked;
    int nextId = 0;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    ui::FocusController* focus = nullptr;

    FocusFixture() {
        (void)loc.loadBundledTables();
        loc.setLanguage(domain::Language::English);
        ui::installApplicationStyle();
        host->resize(1280, 860);
        auto* layer = new ui::DialogLayer(host.get());
        ui::FocusController::Services services;
        services.dispatch = [this](const domain::PlannerAction& a) {
            sent.push_back(a);
            data = domain::applyPlannerAction(data, a);
            focus->setData(data);
        };
        services.newUuid = [this] { return "record-" + std::to_string(nextId++); };
        services.confirm = [this](const QString&, const QString& text) {
            asked.push_back(text);
            if (answers.empty())
                return false;
            const bool answer = answers.front();
            answers.pop_front();
            return answer;
        };
        focus = new ui::FocusController(loc, clock, services, host.get());
        focus->setDialogLayer(layer);
    }

    // Shown and active, so that focus moves as it would for the user.
    void show() {
        host->show();
        host->activateWindow();
        (void)QTest::qWaitForWindowActive(host.get());
    }

    // The document as loaded: the content, then the news that it was a whole document, as the shell passes
    // on the document session's signals.
    void load(domain::AppData loaded) {
        data = std::move(loaded);
        focus->setData(data);
        focus->documentLoaded();
    }

    template <class T> const T* last() const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (const T* a = std::get_if<T>(&*it))
                return a;
        return nullptr;
    }
};

inline std::chrono::milliseconds minutes(int n) {
    return std::chrono::minutes(n);
}

} // namespace calmora::test
