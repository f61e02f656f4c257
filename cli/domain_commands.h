// calmora-cli subcommands on the domain: validate a document, list its occurrences in a date
// range, apply planner actions read from standard input, print a week's summary or the projects
// with their totals, merge three versions of a document, check a release manifest, and list the
// components of the licence catalogue.
// None of them changes a file.
#pragma once

#include <expected>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/document/document_model.h"

namespace calmora::cli {

// The default weekly priority's title in the language a document prefers: a text of the
// interface's string tables, which the document does not hold.
using DefaultPriorityTitle = std::function<std::string(domain::LanguagePreference)>;

// Reads and validates the document FILE; on failure writes the reason to `err` and gives exit status 1.
std::expected<domain::DocumentEnvelope, int> readDocument(const std::string& path, std::ostream& err);

// Writes JSON in the document format with a final line break; exit status 0, or 1 when it cannot be written.
int printJson(const nlohmann::json& j, std::ostream& out, std::ostream& err);

// args[0] is the subcommand. Returns the exit status: 0 done, 1 the document or an action was
// refused, 2 usage error; -1 when args[0] is not a domain subcommand (nothing was done).
int run_domain_command(const std::vector<std::string>& args, const DefaultPriorityTitle& priorityTitle);

// The same with explicit streams, for tests.
int run_domain_command(const std::vector<std::string>& args, const DefaultPriorityTitle& priorityTitle,
                       std::istream& in, std::ostream& out, std::ostream& err);

// calmora-cli licenses [SEARCH]: the catalogue's components the licence browser lists for SEARCH, as JSON.
// The catalogue's text is given by the caller (the program's resource). 0 listed, 1 unreadable, 2 usage.
int run_licenses(const std::vector<std::string>& args, std::string_view catalogueJson, std::ostream& out,
                 std::ostream& err);

} // namespace calmora::cli
