// calmora-cli domain subcommands (see domain_commands.h). Local times follow the process time zone.
#include "cli/domain_commands.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "common/json_format.h"
#include "ui/core/envelope.h"
#include "ui/planner/planner_actions.h"

namespace calmora::cli {
namespace {

using core::Json;

constexpr const char* kUsage = "usage: calmora-cli validate FILE\n"
                               "       calmora-cli occurrences FILE FROM TO   (dates as YYYY-MM-DD)\n"
                               "       calmora-cli apply FILE < actions.jsonl\n";

// Reads and validates FILE; on failure writes the reason and gives the exit status.
std::expected<core::DocumentEnvelope, int> readDocument(const std::string& path, std::ostream& err) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << "cannot read " << path << "\n";
        return std::unexpected(1);
    }
    std::stringstream text;
    text << file.rdbuf();
    const Json j = Json::parse(text.str(), nullptr, false);
    // Text that is not JSON is not a document either; it gets the same code as any other one.
    auto envelope = core::validateEnvelope(j.is_discarded() ? Json() : j);
    if (!envelope) {
        err << envelope.error() << "\n";
        return std::unexpected(1);
    }
    return std::move(*envelope);
}

int printJson(const Json& j, std::ostream& out, std::ostream& err) {
    auto text = write_document_json(j);
    if (!text) {
        err << text.error() << "\n";
        return 1;
    }
    out << *text << "\n";
    return 0;
}

int validate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    if (!readDocument(args[1], err))
        return 1;
    out << "ok\n";
    return 0;
}

int occurrences(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 4 || !ui::isDateKey(args[2]) || !ui::isDateKey(args[3])) {
        err << kUsage;
        return 2;
    }
    auto envelope = readDocument(args[1], err);
    if (!envelope)
        return envelope.error();
    Json list = Json::array();
    for (const auto& o : ui::expandEvents(envelope->data.appData.events, args[2], args[3]))
        list.push_back(o.toJson());
    return printJson(list, out, err);
}

int apply(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    auto envelope = readDocument(args[1], err);
    if (!envelope)
        return envelope.error();
    core::AppData data = envelope->data.appData;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            err << "line " << lineNumber << ": not JSON\n";
            return 1;
        }
        auto action = ui::plannerActionFromJson(j);
        if (!action) {
            err << "line " << lineNumber << ": " << action.error() << "\n";
            return 1;
        }
        // A refused action leaves the content as it was, as in the app; say so, but go on.
        core::AppData next = ui::applyPlannerAction(data, *action);
        if (next == data)
            err << "line " << lineNumber << ": " << ui::actionType(*action) << " changed nothing\n";
        data = std::move(next);
    }
    return printJson(core::toJson(data), out, err);
}

} // namespace

int run_domain_command(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err) {
    if (args.empty())
        return -1;
    if (args[0] == "validate")
        return validate(args, out, err);
    if (args[0] == "occurrences")
        return occurrences(args, out, err);
    if (args[0] == "apply")
        return apply(args, in, out, err);
    return -1;
}

int run_domain_command(const std::vector<std::string>& args) {
    return run_domain_command(args, std::cin, std::cout, std::cerr);
}

} // namespace calmora::cli
