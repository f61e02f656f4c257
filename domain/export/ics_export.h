// The planner's stored events as an iCalendar document (RFC 5545), for other calendar programs.
//
// Times are floating local times: a date key and a start minute mean that wall-clock time wherever the
// user is, so no time zone is written. A series stays one series (RRULE, EXDATE, and its detached
// occurrences as instances with RECURRENCE-ID), and exactly the occurrences Calmora shows come out of
// it. libical builds and prints the text; this library is the only part of the domain linked to it.
#pragma once

#include <string>
#include <string_view>

#include "domain/document/document_model.h"

namespace calmora::domain {

struct CalendarExportOptions {
    // Focus records (events of type focus) leave only when the user asks for them.
    bool includeFocusRecords = false;
};

// One VCALENDAR with one VEVENT per shown stored event. `savedAt` (the document's instant) is every
// event's DTSTAMP, so exporting the same document twice gives the same text. Projects and weekly
// priorities are never written.
std::string exportCalendar(const AppData& data, std::string_view savedAt,
                           const CalendarExportOptions& options);

} // namespace calmora::domain
