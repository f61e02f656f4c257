// calmora-cli subcommands on the domain: validate a document, list its occurrences in a date
// range, and apply planner actions read from standard input.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace calmora::cli {

// args[0] is the subcommand. Returns the exit status: 0 done, 1 the document or an action was
// refused, 2 usage error; -1 when args[0] is not a domain subcommand (nothing was done).
int run_domain_command(const std::vector<std::string>& args);

// The same with explicit streams, for tests.
int run_domain_command(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err);

} // namespace calmora::cli
