// calmora-cli check-update: the program's real update check against a release server given on the
// command line, for whoever tests a release server. The program itself only ever uses the endpoint it
// was built with; this separate tool is the one place an endpoint comes from outside.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace calmora::cli {

// args: "check-update", "--current", VERSION, "--endpoint", URL (an http or https origin). Prints the
// newer release as JSON ({"version", "url"}) or null and returns 0; prints the check's failure text and
// returns 1; 2 for a usage error. Needs a QCoreApplication; runs its event loop until the check ends.
int run_check_update(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace calmora::cli
