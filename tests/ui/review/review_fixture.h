// Documents for the review tests and screenshots: twelve lived weeks ending with the week of Monday 23 March
// 2026, whose titles, notes, project and priority are unusual strings that must never reach a card.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "domain/document/document_model.h"
#include "domain/time/dates.h"
#include "tests/domain/planner/event_builders.h"

namespace calmora::test {

// Texts a card must never show: a title, a note, a project name and a priority title.
inline const std::vector<std::string> kPrivateTexts{"Zq-title-<b>secret</b>", "Zq-note ☂ never shown",
                                                    "Zq-project-Orchid", "Zq-priority-Quartz"};

inline domain::AppData livedWeeks() {
    using domain::EventType;
    domain::AppData data;
    data.profileName = "Ada Lovelace-Byron of a rather long name";
    data.projects.push_back({"p1", kPrivateTexts[2], "", "#5B8DEF", false, "2026-01-05T08:30:12.345Z"});
    data.priorities.push_back({"2026-03-23", kPrivateTexts[3], true, std::string("p1")});
    std::vector<domain::CalendarEvent> events;
    auto add = [&](domain::CalendarEvent e) {
        e.title = kPrivateTexts[0];
        e.note = kPrivateTexts[1];
        events.push_back(std::move(e));
    };
    auto walk = series("walk", "2025-12-29", domain::Frequency::Daily, "12:30");
    walk.duration = 45;
    add(walk);
    auto gym = series("gym", "2025-12-30", domain::Frequency::Weekly, "18:00");
    gym.duration = 75;
    gym.type = EventType::Health;
    add(gym);
    auto family = series("family", "2026-01-04", domain::Frequency::Weekly, "15:00");
    family.duration = 120;
    family.type = EventType::Life;
    add(family);
    // Focus that grows over the weeks, a few sessions a week.
    for (int week = 0; week < 12; ++week)
        for (int k = 0; k < 1 + week % 4; ++k) {
            const int day = 5 + 7 * week + k; // from Monday 5 January 2026
            const auto date = *calmora::domain::addDaysToKey("2026-01-05", day - 5);
            char id[16];
            std::snprintf(id, sizeof id, "f%d-%d", week, k);
            auto focus = event(id, date, "09:00", 25.0 + 15 * ((week + k) % 6), EventType::Focus);
            focus.projectId = "p1";
            add(focus);
        }
    add(event("nap", "2026-03-28", "14:00", 90, EventType::Rest));
    add(event("run", "2026-03-25", "07:00", 40, EventType::Health));
    data.events = domain::EventList(std::move(events));
    return data;
}

} // namespace calmora::test
