// The on-demand module as the program loads it: the built module gives the same calendar text as the linked
// writer and a working update check, and a program without the module beside it gets a reason, not a crash.
#include "ui/app/on_demand.h"

#include <QLibrary>
#include <gtest/gtest.h>

#include "domain/export/ics_export.h"

namespace {

using calmora::ui::OnDemandCode;

calmora::domain::AppData oneEvent() {
    calmora::domain::AppData data;
    calmora::domain::CalendarEvent event;
    event.id = "e1";
    event.date = "2026-01-05";
    event.start = "09:30";
    event.duration = 45;
    event.title = "Walk";
    data.events = calmora::domain::EventList({event});
    return data;
}

TEST(OnDemand, TheBuiltModuleWritesTheCalendarAsTheLinkedWriterDoes) {
    QLibrary module(QStringLiteral(CALMORA_ON_DEMAND_MODULE));
    using Entry = const OnDemandCode* (*)();
    const auto entry = reinterpret_cast<Entry>(module.resolve("calmora_on_demand_code"));
    ASSERT_NE(entry, nullptr) << module.errorString().toStdString();
    const OnDemandCode* code = entry();
    ASSERT_NE(code, nullptr);
    ASSERT_NE(code->makeUpdateCheck, nullptr);
    EXPECT_TRUE(static_cast<bool>(code->makeUpdateCheck()));
    const auto data = oneEvent();
    const std::string text = code->writeCalendar(data, "2026-01-05T08:00:00.000Z", false);
    EXPECT_EQ(text, calmora::domain::exportCalendar(data, "2026-01-05T08:00:00.000Z", {false}));
    EXPECT_NE(text.find("SUMMARY:Walk"), std::string::npos);
}

TEST(OnDemand, WithoutTheModuleBesideTheProgramItSaysWhy) {
    // The test program's folder holds no module, and nothing was provided.
    const auto code = calmora::ui::onDemandCode();
    ASSERT_FALSE(code.has_value());
    EXPECT_TRUE(code.error().starts_with("calmora_on_demand: ")) << code.error();
}

} // namespace
