// The calendar export through the host (see calendar_export.h).
#include "domain/export/calendar_export.h"

namespace calmora::domain {

CalendarExport calendarExportThroughHost(HostInvoke invoke, CalendarWriter write,
                                         std::function<const AppData&()> content,
                                         std::function<std::string()> savedAt, std::weak_ptr<bool> alive) {
    return [invoke = std::move(invoke), write = std::move(write), content = std::move(content),
            savedAt = std::move(savedAt),
            alive = std::move(alive)](bool includeFocusRecords, Callback<bool> done) {
        auto text = write(content(), savedAt(), includeFocusRecords);
        if (!text)
            return done(std::unexpected(Failure{{}, std::move(text.error())}));
        callHost(invoke, "export_calendar_file", {{"text", std::move(*text)}}, alive,
                 [done = std::move(done)](Result<Json> r) {
                     if (!r)
                         return done(std::unexpected(std::move(r.error())));
                     if (!r->is_boolean())
                         return done(std::unexpected(unexpectedReply("export_calendar_file")));
                     done(r->get<bool>());
                 });
    };
}

} // namespace calmora::domain
