// calmora-cli ics FILE [--focus]: the document's events as an iCalendar file on standard output.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace calmora::cli {

// args[0] is the subcommand. Returns the exit status: 0 printed, 1 the document could not be read,
// 2 usage error; -1 when args[0] is not "ics" (nothing was done).
int run_ics_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace calmora::cli
