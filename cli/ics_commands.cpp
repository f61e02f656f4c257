// calmora-cli ics (see ics_commands.h).
#include "cli/ics_commands.h"

#include <ostream>
#include <vector>

#include "cli/domain_commands.h"
#include "domain/export/ics_export.h"

namespace calmora::cli {

// -1 means this was not "ics", so main can go on to the other dispatchers.
int run_ics_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] != "ics")
        return -1;
    domain::CalendarExportOptions options;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Only the first "--focus" is a flag; a second one is taken as a file name, so the count
        // check below turns it into a usage error.
        if (args[i] == "--focus" && !options.includeFocusRecords)
            options.includeFocusRecords = true;
        else
            files.push_back(args[i]);
    }
    if (files.size() != 1) {
        err << "usage: calmora-cli ics FILE [--focus]   (the events as an iCalendar file; --focus adds the "
               "focus records)\n";
        return 2;
    }
    const std::string& path = files.front();
    auto envelope = readDocument(path, err);
    if (!envelope)
        return envelope.error();
    // The export also takes the envelope's savedAt.
    out << domain::exportCalendar(envelope->data.appData, envelope->savedAt, options);
    // The stream is flushed before the check, so a failed write to a closed pipe is reported with
    // status 1.
    out.flush();
    if (!out) {
        err << "cannot write the calendar\n";
        return 1;
    }
    return 0;
}

} // namespace calmora::cli
