// The calendar export as the data management page runs it: the iCalendar text of the current content,
// built away from the window's thread, then the host's save dialog and write (export_calendar_file).
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "domain/document/document_model.h"
#include "domain/session/failure.h"
#include "domain/session/host_invoker.h"

namespace calmora::domain {

// Writes the calendar of the content; done(true) when a file was written, false when the user cancelled.
using CalendarExport = std::function<void(bool includeFocusRecords, Callback<bool> done)>;

// The iCalendar text of `data`, every event stamped with `savedAt`; or why the writer is not there (the
// program loads it, and libical with it, on the first export).
using CalendarWriter = std::function<std::expected<std::string, std::string>(
    const AppData& data, const std::string& savedAt, bool includeFocusRecords)>;

// Runs `work` on a thread other than the caller's, then `then` back on the caller's thread. The text of
// a large planner takes tens of milliseconds to build, which the window must not spend frozen before the
// save dialog opens.
using OffThread = std::function<void(std::function<void()> work, std::function<void()> then)>;

// `content` gives the current stored content and `savedAt` the instant written as every event's DTSTAMP;
// both are read when the user asks, on the caller's thread, and the writer works on a copy of them through
// `offThread`, so it may run on any thread. Replies that arrive after `alive` expired are dropped.
CalendarExport calendarExportThroughHost(HostInvoke invoke, CalendarWriter write,
                                         std::function<const AppData&()> content,
                                         std::function<std::string()> savedAt, std::weak_ptr<bool> alive,
                                         OffThread offThread);

} // namespace calmora::domain
