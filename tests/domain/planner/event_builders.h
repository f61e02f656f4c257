// Small builders for events in domain tests.
#pragma once

#include <string>

#include "domain/document/document_model.h"

namespace calmora::test {

// Builds a plain event with defaults of 09:00, 60 minutes and type Rest. The title is "t-" plus
// the id, so distinct ids give distinct titles.
inline domain::CalendarEvent event(std::string id, std::string date, std::string start = "09:00",
                                 double duration = 60, domain::EventType type = domain::EventType::Rest) {
    domain::CalendarEvent e;
    e.id = std::move(id);
    e.date = std::move(date);
    e.start = std::move(start);
    e.duration = duration;
    e.title = "t-" + e.id;
    e.type = type;
    return e;
}

// The recurrence is default-built with only the frequency set, so no excluded dates or end apply
// unless a test adds them.
inline domain::CalendarEvent series(std::string id, std::string date, domain::Frequency frequency,
                                  std::string start = "09:00") {
    auto e = event(std::move(id), std::move(date), std::move(start));
    e.recurrence = domain::Recurrence{};
    e.recurrence->frequency = frequency;
    return e;
}

// Builds an occurrence moved out of a series. recurrenceOriginalDate is the slot it came from, and
// date is where it now sits; the two may differ.
inline domain::CalendarEvent detached(std::string id, std::string seriesId, std::string originalDate,
                                    std::string date, std::string start = "09:00") {
    auto e = event(std::move(id), std::move(date), std::move(start));
    e.recurrenceSourceId = std::move(seriesId);
    e.recurrenceOriginalDate = std::move(originalDate);
    return e;
}

} // namespace calmora::test
