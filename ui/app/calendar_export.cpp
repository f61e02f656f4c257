#include "ui/app/calendar_export.h"

#include "ui/app/on_demand.h"

namespace calmora::ui {

CalendarExport calendarExportThroughHost(core::HostInvoke invoke,
                                         std::function<const core::AppData&()> content,
                                         std::function<std::string()> savedAt, std::weak_ptr<bool> alive) {
    return [invoke = std::move(invoke), content = std::move(content), savedAt = std::move(savedAt),
            alive = std::move(alive)](bool includeFocusRecords, core::Callback<bool> done) {
        // The writer (and libical with it) is loaded on the first export.
        const auto code = onDemandCode();
        if (!code)
            return done(std::unexpected(core::Failure{{}, code.error()}));
        std::string text = code->writeCalendar(content(), savedAt(), includeFocusRecords);
        core::callHost(invoke, "export_calendar_file", {{"text", std::move(text)}}, alive,
                       [done = std::move(done)](core::Result<core::Json> r) {
                           if (!r)
                               return done(std::unexpected(std::move(r.error())));
                           if (!r->is_boolean())
                               return done(std::unexpected(core::unexpectedReply("export_calendar_file")));
                           done(r->get<bool>());
                       });
    };
}

} // namespace calmora::ui
