// Small builders for events in domain tests.
#pragma once

#include <string>

#include "domain/document/document_model.h"

namespace calmora::test {

inline core::CalendarEvent event(std::string id, std::string date, std::string start = "09:00",
                                 double duration = 60, core::EventType type = core::EventType::Rest) {
    core::CalendarEvent e;
    e.id = std::move(id);
    e.date = std::move(date);
    e.start = std::move(start);
    e.duration = duration;
    e.title = "t-" + e.id;
    e.type = type;
    return e;
}

inline core::CalendarEvent series(std::string id, std::string date, core::Frequency frequency,
                                  std::string start = "09:00") {
    auto e = event(std::move(id), std::move(date), std::move(start));
    e.recurrence = core::Recurrence{};
    e.recurrence->frequency = frequency;
    return e;
}

inline core::CalendarEvent detached(std::string id, std::string seriesId, std::string originalDate,
                                    std::string date, std::string start = "09:00") {
    auto e = event(std::move(id), std::move(date), std::move(start));
    e.recurrenceSourceId = std::move(seriesId);
    e.recurrenceOriginalDate = std::move(originalDate);
    return e;
}

} // namespace calmora::test
