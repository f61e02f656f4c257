// calmora-cli subcommands of the review pages: the insights summary of a range as JSON, and the share card
// of a week rendered to PNG (with its caption on standard output). Both only read the document.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace calmora::cli {

// args[0] is the subcommand. Returns the exit status: 0 done, 1 the document could not be read or the card
// not made or written, 2 usage error; -1 when args[0] is not a review subcommand (nothing was done).
// share-card needs a QGuiApplication (any platform; calmora-cli starts the offscreen one).
int run_review_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whether args[0] names share-card, which paints and so needs the GUI application first.
bool needsGui(const std::vector<std::string>& args);

} // namespace calmora::cli
