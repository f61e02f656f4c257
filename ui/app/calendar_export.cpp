/*
 * Builds the calendar export the data page runs. Each call loads the on-demand code, writes the
 * iCalendar text from content() and savedAt() read at that moment, and sends it to the host
 * command "export_calendar_file". The reply must be a boolean, which goes to done. A load failure,
 * a host error and a non-boolean reply each reach done as an error.
 */
#include "ui/app/calendar_export.h"

#include "ui/app/on_demand.h"

#include "ui/domain_names.h"

namespace calmora::ui {

CalendarExport calendarExportThroughHost(domain::HostInvoke invoke,
                                         std::function<const domain::AppData&()> content,
                                         std::function<std::string()> savedAt, std::weak_ptr<bool> alive) {
    return [invoke = std::move(invoke), content = std::move(content), savedAt = std::move(savedAt),
            alive = std::move(alive)](bool includeFocusRecords, domain::Callback<bool> done) {
        // The writer (and libical with it) is loaded on the first export.
        const auto code = onDemandCode();
        if (!code)
            return done(std::unexpected(domain::Failure{{}, code.error()}));
        // The text is built synchronously on the calling thread, before the host is asked.
        std::string text = code->writeCalendar(content(), savedAt(), includeFocusRecords);
        // Passing alive lets callHost drop replies that arrive after the owner has gone.
        domain::callHost(invoke, "export_calendar_file", {{"text", std::move(text)}}, alive,
                       [done = std::move(done)](domain::Result<domain::Json> r) {
                           if (!r)
                               return done(std::unexpected(std::move(r.error())));
                           if (!r->is_boolean())
                               return done(std::unexpected(domain::unexpectedReply("export_calendar_file")));
                           done(r->get<bool>());
                       });
    };
}

} // namespace calmora::ui
