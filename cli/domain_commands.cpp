// calmora-cli domain subcommands (see domain_commands.h). Local times follow the process time zone.
#include "cli/domain_commands.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "common/json_format.h"
#include "common/json_read.h"
#include "domain/about/license_catalogue.h"
#include "domain/about/release_manifest.h"
#include "domain/document/document_merge.h"
#include "domain/document/envelope.h"
#include "domain/planner/planner_actions.h"
#include "domain/planner/project_rules.h"
#include "domain/planner/week_summary.h"

namespace calmora::cli {
namespace {

using domain::Json;

// Usage text for the domain subcommands, written to the error stream with exit status 2 whenever a
// subcommand gets the wrong number of words; it lists only these subcommands, not the host ones.
constexpr const char* kUsage = "usage: calmora-cli validate FILE\n"
                               "       calmora-cli occurrences FILE FROM TO   (dates as YYYY-MM-DD)\n"
                               "       calmora-cli apply FILE < actions.jsonl\n"
                               "       calmora-cli week FILE DATE             (the week containing DATE)\n"
                               "       calmora-cli projects FILE\n"
                               "       calmora-cli merge BASE OURS THEIRS     (BASE - when there is none)\n"
                               "       calmora-cli manifest-check stable|beta FILE\n"
                               "       calmora-cli licenses [SEARCH]\n";

// The whole of a regular file (a link to one is followed) of at most kMaxDocumentBytes; a folder, a
// pipe or a device is refused before anything is read from it.
std::expected<std::string, std::string> readFile(const std::string& path) {
    namespace fs = std::filesystem;
    // fs::status follows a symbolic link, so a link to a regular file passes and a link to a
    // folder is refused like the folder itself.
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec)
        return std::unexpected(ec.message());
    // The type is checked before opening, so reading from a pipe or a device can never block or
    // run without end.
    if (!fs::is_regular_file(status))
        return std::unexpected(std::string("not a regular file"));
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::unexpected(std::string("cannot open it"));
    std::string text;
    // A 64 KiB buffer on the stack, so the text grows one chunk at a time.
    char buffer[1 << 16];
    // The last read is short: it fails but sets gcount, so the loop takes that tail as well and
    // stops only when a read brings nothing.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        // The size is checked after each chunk, so at most one chunk beyond kMaxDocumentBytes is
        // read before the file is refused.
        if (text.size() > kMaxDocumentBytes)
            return std::unexpected("larger than " + std::to_string(kMaxDocumentBytes) + " bytes");
    }
    return text;
}

} // namespace

// Every failure here, whether the file cannot be read, is not JSON or is not a valid envelope,
// gives status 1 after one line on `err`.
std::expected<domain::DocumentEnvelope, int> readDocument(const std::string& path, std::ostream& err) {
    const auto text = readFile(path);
    if (!text) {
        err << "cannot read " << path << ": " << text.error() << "\n";
        return std::unexpected(1);
    }
    // A parse failure becomes a null Json, so validateEnvelope's message is the one the user sees.
    const auto j = parse_json_text(*text);
    // Text that is not JSON is not a document either; it gets the same code as any other one.
    auto envelope = domain::validateEnvelope(j ? *j : Json());
    if (!envelope) {
        err << envelope.error() << "\n";
        return std::unexpected(1);
    }
    return std::move(*envelope);
}

// The document named by args[1] of a subcommand that takes `count` words in all; on failure the
// exit status, after saying why.
std::expected<domain::DocumentEnvelope, int> documentOf(const std::vector<std::string>& args,
                                                        std::size_t count, std::ostream& err) {
    // A count that is wrong either way is a usage error (2), and it is checked before the file is
    // touched.
    if (args.size() != count) {
        err << kUsage;
        return std::unexpected(2);
    }
    return readDocument(args[1], err);
}

// The text is formed whole before anything is written, so a failure leaves `out` empty and gives
// status 1.
int printJson(const Json& j, std::ostream& out, std::ostream& err) {
    auto text = write_document_json(j);
    if (!text) {
        err << text.error() << "\n";
        return 1;
    }
    out << *text << "\n";
    return 0;
}

namespace {

// Status 0 and "ok" mean the file was read and its envelope validated; the document is not
// printed.
int validate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (auto envelope = documentOf(args, 2, err); !envelope)
        return envelope.error();
    out << "ok\n";
    return 0;
}

int occurrences(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The dates are checked only when the word count is right, so a bad date gives usage status 2
    // before any file is read; a wrong count is left to documentOf.
    if (args.size() == 4 && (!domain::isDateKey(args[2]) || !domain::isDateKey(args[3]))) {
        err << kUsage;
        return 2;
    }
    auto envelope = documentOf(args, 4, err);
    if (!envelope)
        return envelope.error();
    // Ten thousand years of a daily series are millions of occurrences: the range is expanded and
    // written a month at a time, so memory stays that of one month whatever the range. The list is
    // the one printJson would write.
    const auto from = domain::parseDateKey(args[2]);
    const auto to = domain::parseDateKey(args[3]);
    bool first = true;
    // Inclusive chunks of 31 days: 2024-01-01 to 2024-03-15 expands Jan 1–31, then Feb 1–Mar 2,
    // then Mar 3–15. When FROM is after TO the loop never runs and "[]" is printed.
    for (auto start = *from; start <= *to;) {
        const auto end = std::min(*to, start + std::chrono::days{30});
        for (const auto& o : domain::expandEvents(envelope->data.appData.events, domain::toDateKey(start),
                                                  domain::toDateKey(end))) {
            // An element that cannot be written stops the command with 1, possibly after part of
            // the list is already on `out`.
            auto text = write_document_json(o.toJson());
            if (!text) {
                err << text.error() << "\n";
                return 1;
            }
            // The first element opens the list and each later one is preceded by a comma, so no
            // trailing comma is ever written.
            out << (first ? "[\n  " : ",\n  ");
            first = false;
            // An element of the list is indented one level; line breaks inside JSON strings are
            // escaped, so every raw one is the layout's.
            std::string_view rest = *text;
            // Each layout line break is followed by two spaces, which shifts every inner line of
            // the element one level to the right.
            for (auto nl = rest.find('\n'); nl != std::string_view::npos; nl = rest.find('\n')) {
                out << rest.substr(0, nl + 1) << "  ";
                rest.remove_prefix(nl + 1);
            }
            out << rest;
        }
        start = end + std::chrono::days{1};
    }
    // An empty range prints "[]"; otherwise the list is closed on its own line.
    out << (first ? "[]\n" : "\n]\n");
    return 0;
}

// The actions change a copy of the document's content in memory only; the result is printed and
// the file stays as it was.
int apply(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    auto envelope = documentOf(args, 2, err);
    if (!envelope)
        return envelope.error();
    domain::AppData data = envelope->data.appData;
    std::string line;
    int lineNumber = 0;
    // Any line that is not JSON or not a planner action stops the command with status 1, and
    // nothing is printed to `out`.
    while (std::getline(in, line)) {
        // Blank lines still count, so the number reported is the line's position in the input.
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const auto j = parse_json_text(line);
        if (!j) {
            err << "line " << lineNumber << ": not JSON\n";
            return 1;
        }
        auto action = domain::plannerActionFromJson(*j);
        if (!action) {
            err << "line " << lineNumber << ": " << action.error() << "\n";
            return 1;
        }
        // A refused action leaves the content as it was, as in the app; say so, but go on.
        domain::AppData next = domain::applyPlannerAction(data, *action);
        // Equality with the content before the action is how a refused or no-op action is
        // detected; it is a warning only.
        if (next == data)
            err << "line " << lineNumber << ": " << domain::actionType(*action) << " changed nothing\n";
        data = std::move(next);
    }
    return printJson(domain::toJson(data), out, err);
}

// A week of four-digit years on both ends, for a date key given on the command line.
bool weekHasDateKeys(const domain::WeekSummary& s) {
    return domain::isDateKey(s.weekStart) && domain::isDateKey(s.weekEnd);
}

int week(const std::vector<std::string>& args, const DefaultPriorityTitle& priorityTitle, std::ostream& out,
         std::ostream& err) {
    // When the word count is wrong, `date` stays empty and documentOf below returns the usage
    // error before `*date` is reached.
    const auto date = args.size() == 3 ? domain::parseDateKey(args[2]) : std::nullopt;
    if (args.size() == 3 && !date) {
        err << "calmora-cli week: DATE must be a date as YYYY-MM-DD, not \"" << args[2] << "\"\n" << kUsage;
        return 2;
    }
    auto envelope = documentOf(args, 3, err);
    if (!envelope)
        return envelope.error();
    const auto& data = envelope->data;
    // The summary is asked for at noon of DATE, and the default priority's title is taken in the
    // language the document prefers.
    const auto s = domain::weekSummary(data.appData, domain::LocalDateTime{*date} + std::chrono::hours{12},
                                       priorityTitle(data.languagePreference));
    // A date near either end of the supported years can have a week starting or ending outside
    // 0000–9999, such as the week of 0000-01-01; that case is refused as usage, status 2.
    if (!weekHasDateKeys(s)) {
        err << "calmora-cli week: the week of " << args[2] << " reaches outside the years 0000 to 9999\n";
        return 2;
    }

    // openTime is printed as null when the summary has none, and otherwise as an object with
    // minutes and rate.
    Json openTime = nullptr; // a display range without displayed minutes has no open time
    if (s.openTime)
        openTime = Json{{"minutes", s.openTime->minutes}, {"rate", s.openTime->rate}};
    Json recordIds = Json::array();
    for (const auto& o : s.investment.focusRecords)
        recordIds.push_back(o.id());
    const Json summary{
        {"weekStart", s.weekStart},
        {"weekEnd", s.weekEnd},
        {"focusMinutes", domain::numberToJson(s.focusMinutes)},
        {"openTime", std::move(openTime)},
        {"priority", {{"stored", s.priority.stored}, {"priority", domain::toJson(s.priority.priority)}}},
        {"priorityInvestment",
         {{"projectId", s.investment.project ? Json(s.investment.project->id) : Json(nullptr)},
          {"recordIds", std::move(recordIds)},
          {"minutes", domain::numberToJson(s.investment.focusMinutes)}}},
    };
    return printJson(summary, out, err);
}

// Each project's totals come from projectStats over all of the document's events, keyed by the
// project's id; projects keep their stored order.
int projects(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto envelope = documentOf(args, 2, err);
    if (!envelope)
        return envelope.error();
    const auto& app = envelope->data.appData;
    Json list = Json::array();
    for (const auto& p : app.projects) {
        const auto stats = domain::projectStats(app.events, p.id);
        list.push_back({{"project", domain::toJson(p)},
                        {"stats",
                         {{"focusMinutes", domain::numberToJson(stats.focusMinutes)},
                          {"recordCount", stats.recordCount}}}});
    }
    return printJson(list, out, err);
}

// The merge of three versions of a document as the program makes it when both machines changed it:
// the merged document, what both sides changed differently, and the conflict file that keeps
// theirs. BASE "-" stands for an unknown common version (a conflict copy's).
int merge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Exactly three files; BASE "-" is only accepted in the first position.
    if (args.size() != 4) {
        err << kUsage;
        return 2;
    }
    // The array holds base, ours and theirs in that order; the base stays empty when it is given
    // as "-".
    std::optional<domain::DocumentEnvelope> versions[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (i == 0 && args[1] == "-")
            continue;
        // The reason is collected first so it can be printed after the file's name, which tells
        // the user which of the three files was refused.
        std::ostringstream why;
        auto envelope = readDocument(args[i + 1], why);
        if (!envelope) {
            err << args[i + 1] << ": " << why.str();
            return envelope.error();
        }
        versions[i] = std::move(*envelope);
    }
    // Both are present here: any failure to read ours or theirs has already returned.
    const auto& ours = versions[1]->data;
    const auto& theirs = versions[2]->data;
    const auto result = versions[0] ? domain::mergeDocuments(versions[0]->data, ours, theirs)
                                    : domain::mergeWithoutBase(ours, theirs);
    if (!result) {
        err << result.error() << "\n";
        return 1;
    }
    // One instant, truncated to milliseconds, is used for the conflict copy and for the merged
    // envelope, so both carry the same save time.
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    Json clashes = Json::array();
    for (const auto& c : result->clashes)
        clashes.push_back({{"record", c.record}, {"key", c.key}});
    Json conflictFile = nullptr;
    // A conflict file is produced only when clashes exist, and it is built from their version;
    // with none the field is null.
    if (!result->clashes.empty()) {
        const auto copy = domain::conflictCopy(theirs, now, domain::randomUuid);
        conflictFile = {{"fileName", copy.fileName}, {"document", domain::toJson(copy.envelope)}};
    }
    return printJson(
        {{"document", domain::toJson(domain::buildEnvelope(result->merged, now, domain::randomUuid))},
         {"clashes", std::move(clashes)},
         {"conflictFile", std::move(conflictFile)}},
        out, err);
}

// The manifest as the program's update check reads it from CHANNEL's address.
int manifestCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The channel must be exactly "stable" or "beta"; any other word is a usage error.
    if (args.size() != 3 || (args[1] != "stable" && args[1] != "beta")) {
        err << kUsage;
        return 2;
    }
    const auto text = readFile(args[2]);
    if (!text) {
        err << "cannot read " << args[2] << ": " << text.error() << "\n";
        return 1;
    }
    const domain::ReleaseChannel channel =
        args[1] == "stable" ? domain::ReleaseChannel::Stable : domain::ReleaseChannel::Beta;
    // The file's text is passed as if it were a 200 response from the channel's built-in address,
    // so the same reader the update check uses judges it.
    auto version = domain::readChannelResponse({channel, 200, *text}, domain::builtInReleaseAddresses());
    if (!version) {
        err << version.error() << "\n";
        return 1;
    }
    out << **version << "\n";
    return 0;
}

} // namespace

int run_licenses(const std::vector<std::string>& args, std::string_view catalogueJson, std::ostream& out,
                 std::ostream& err) {
    // SEARCH is optional, so one or two words are accepted; more than two is a usage error.
    if (args.size() > 2) {
        err << kUsage;
        return 2;
    }
    const auto catalogue = domain::parseLicenseCatalogue(catalogueJson);
    if (!catalogue) {
        err << "the licence catalogue cannot be read: " << catalogue.error() << "\n";
        return 1;
    }
    Json list = Json::array();
    // With no SEARCH the filter gets an empty string.
    for (const auto& c : domain::filterComponents(*catalogue, args.size() == 2 ? args[1] : std::string()))
        list.push_back({{"id", c.id},
                        {"ecosystem", c.ecosystem},
                        {"name", c.name},
                        {"version", c.version},
                        {"licenseExpression", c.licenseExpression},
                        {"licenseIds", c.licenseIds},
                        {"notices", c.notices},
                        {"source", c.source}});
    return printJson(list, out, err);
}

int run_domain_command(const std::vector<std::string>& args, const DefaultPriorityTitle& priorityTitle,
                       std::istream& in, std::ostream& out, std::ostream& err) {
    // -1 means not a domain subcommand, which tells main to try nothing further here and to print
    // its own usage.
    if (args.empty())
        return -1;
    if (args[0] == "validate")
        return validate(args, out, err);
    if (args[0] == "occurrences")
        return occurrences(args, out, err);
    if (args[0] == "apply")
        return apply(args, in, out, err);
    if (args[0] == "week")
        return week(args, priorityTitle, out, err);
    if (args[0] == "projects")
        return projects(args, out, err);
    if (args[0] == "merge")
        return merge(args, out, err);
    if (args[0] == "manifest-check")
        return manifestCheck(args, out, err);
    return -1;
}

// The same command on the process's standard streams.
int run_domain_command(const std::vector<std::string>& args, const DefaultPriorityTitle& priorityTitle) {
    return run_domain_command(args, priorityTitle, std::cin, std::cout, std::cerr);
}

} // namespace calmora::cli
