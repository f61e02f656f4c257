// The calendar export as the data management page runs it: the iCalendar text of the current content,
// then the host's save dialog and write (export_calendar_file).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "domain/document/document_model.h"
#include "domain/session/failure.h"
#include "domain/session/host_invoker.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Writes the calendar of the content; done(true) when a file was written, false when the user cancelled.
using CalendarExport = std::function<void(bool includeFocusRecords, domain::Callback<bool> done)>;

// `content` gives the current stored content and `savedAt` the instant written as every event's DTSTAMP;
// both are read when the user asks. Replies that arrive after `alive` expired are dropped.
CalendarExport calendarExportThroughHost(domain::HostInvoke invoke,
                                         std::function<const domain::AppData&()> content,
                                         std::function<std::string()> savedAt, std::weak_ptr<bool> alive);

} // namespace calmora::ui
