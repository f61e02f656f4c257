// A calendar page over a fixed clock and a recorded dispatch, for widget tests and screenshots.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include <QApplication>
#include <QTest>

#include "tests/domain/planner/week_test_support.h"
#include "tests/ui/support/fake_clock.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/WeekCalendarPage.h"
#include "ui/planner/WeekGridView.h"

namespace calmora::test {

struct WeekPageFixture {
    ui::Localization loc;
    testing::FakeClock clock{*domain::fromLocal(at(2025, 3, 12, 10, 30))}; // a Wednesday
    std::vector<domain::PlannerAction> sent;
    domain::AppData data;
    int nextId = 0;
    std::unique_ptr<ui::WeekCalendarPage> page;

    explicit WeekPageFixture(domain::Language language = domain::Language::English) {
        (void)loc.loadBundledTables();
        loc.setLanguage(language);
        ui::WeekCalendarPage::Services services;
        services.dispatch = [this](const domain::PlannerAction& a) {
            sent.push_back(a);
            data = domain::applyPlannerAction(data, a);
            page->setData(data);
        };
        services.newUuid = [this] {
            return "00000000-0000-4000-8000-00000000000" + std::to_string(nextId++);
        };
        services.clock = &clock;
        page = std::make_unique<ui::WeekCalendarPage>(loc, services);
        page->setAnchor(at(2025, 3, 12, 10, 30));
        QObject::connect(page.get(), &ui::WeekCalendarPage::anchorChanged, page.get(),
                         [this](domain::LocalDateTime a) { page->setAnchor(a); });
    }

    void setEvents(std::vector<domain::CalendarEvent> events) {
        data.events = domain::EventList(std::move(events));
        page->setData(data);
    }

    ui::WeekGridView* grid() const { return page->grid(); }

    // The point of a day and minute in grid coordinates.
    QPoint pointAt(int day, double minute) const {
        const domain::WeekGridGeometry g = grid()->gridGeometry();
        const domain::PixelRect column = g.column(day);
        // Whole pixels at or above the minute's height, as a pointer would land.
        return QPoint(static_cast<int>(column.left + column.width / 2),
                      static_cast<int>(std::floor(g.yOf(minute))));
    }

    // Shown and active, so that focus moves as it would for the user.
    void show(int width, int height) {
        page->resize(width, height);
        page->show();
        page->activateWindow();
        (void)QTest::qWaitForWindowActive(page.get());
    }
};

} // namespace calmora::test
