// The calendar export through the host (see calendar_export.h).
#include "domain/export/calendar_export.h"

namespace calmora::domain {

namespace {

// What the writer works on and what it gives back; shared between the two threads, but only ever
// touched by one of them at a time (the hand-over is the off-thread runner's).
struct ExportJob {
    AppData data;
    std::string savedAt;
    bool includeFocusRecords = false;
    std::expected<std::string, std::string> text = std::unexpected(std::string());
};

} // namespace

CalendarExport calendarExportThroughHost(HostInvoke invoke, CalendarWriter write,
                                         std::function<const AppData&()> content,
                                         std::function<std::string()> savedAt, std::weak_ptr<bool> alive,
                                         OffThread offThread) {
    return [invoke = std::move(invoke), write = std::move(write), content = std::move(content),
            savedAt = std::move(savedAt), alive = std::move(alive),
            offThread = std::move(offThread)](bool includeFocusRecords, Callback<bool> done) {
        // A copy: the session's content may change while the text is built. Events are shared and never
        // changed in place, so the copy costs pointers, not records.
        auto job = std::make_shared<ExportJob>(ExportJob{content(), savedAt(), includeFocusRecords});
        offThread([job, write] { job->text = write(job->data, job->savedAt, job->includeFocusRecords); },
                  [job, invoke, alive, done = std::move(done)]() mutable {
                      if (auto a = alive.lock(); !a || !*a)
                          return;
                      if (!job->text)
                          return done(std::unexpected(Failure{{}, std::move(job->text.error())}));
                      callHost(invoke, "export_calendar_file", {{"text", std::move(*job->text)}}, alive,
                               [done = std::move(done)](Result<Json> r) {
                                   if (!r)
                                       return done(std::unexpected(std::move(r.error())));
                                   if (!r->is_boolean())
                                       return done(std::unexpected(unexpectedReply("export_calendar_file")));
                                   done(r->get<bool>());
                               });
                  });
    };
}

} // namespace calmora::domain
