// calmora-cli session-apply DATA_FOLDER: the program's own document session and host, in this
// process and without a window, applying planner actions read from standard input.
#pragma once

#include <string>
#include <vector>

namespace calmora::cli {

// One planner action per line, applied as the window would apply it, with the program's automatic
// saving, its watch of the document and its merging with other writers. A line {"pause": MS} waits
// that long before the next one. Lines are applied as they arrive, so a writer can be fed over time.
// At the end of the input every change is written, the stored document is taken in once more, and a
// summary is printed as JSON: {"actions", "adopted", "merged", "clashes", "copiesMerged", "revision"}.
// Unreadable lines and a last save that fails are reported on standard error and end with status 1.
int run_session_apply(const std::vector<std::string>& args, int argc, char** argv);

} // namespace calmora::cli
