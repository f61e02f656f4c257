// calmora-cli: runs host commands from the command line, on the same host library and start-up
// as the desktop program (without the window), and the document tools of the domain.
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "host/lib/app_identity.h"
#include "cli/domain_commands.h"
#include "host/lib/host_runtime.h"

namespace {

using calmora::host::Json;

constexpr const char* kUsage =
    "usage: calmora-cli invoke COMMAND [JSON-ARGUMENTS] [--dialog PATH]\n"
    "       calmora-cli batch   < lines of {\"command\": ..., \"args\": {...}, \"dialog\": PATH or null}\n"
    "       calmora-cli validate FILE\n"
    "       calmora-cli occurrences FILE FROM TO\n"
    "       calmora-cli apply FILE  < planner actions, one JSON object per line\n"
    "A dialog answer stands for the user's choice in the native dialog; without one the dialog is "
    "cancelled.\n"
    "restart_application acknowledges incidents and marks the run clean, then fails: this tool has no\n"
    "program to restart.\n";

int usage(const std::string& problem) {
    if (!problem.empty())
        std::cerr << "calmora-cli: " << problem << "\n";
    std::cerr << kUsage;
    return 2;
}

std::string dump(const Json& v) {
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int run_invoke(calmora::host::HostRuntime& runtime, calmora::host::ScriptedDialogs& dialogs,
               const std::vector<std::string>& args) {
    std::string command;
    Json arguments = Json::object();
    bool haveArguments = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--dialog") {
            if (i + 1 >= args.size())
                return usage("--dialog needs a path");
            dialogs.push(std::filesystem::absolute(std::filesystem::path(args[++i])));
        } else if (command.empty()) {
            command = args[i];
        } else if (!haveArguments) {
            try {
                arguments = Json::parse(args[i]);
            } catch (const Json::exception& e) {
                return usage(std::string("the arguments are not JSON: ") + e.what());
            }
            haveArguments = true;
        } else {
            return usage("unexpected argument " + args[i]);
        }
    }
    if (command.empty())
        return usage("invoke needs a command name");
    auto result =
        runtime.bridge().invokeAndWait(calmora::host::kMainWindowLabel, command, std::move(arguments));
    if (!result) {
        std::cerr << result.error() << "\n";
        return 1;
    }
    std::cout << dump(*result) << "\n";
    return 0;
}

int run_batch(calmora::host::HostRuntime& runtime, calmora::host::ScriptedDialogs& dialogs) {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        Json out;
        try {
            Json request = Json::parse(line);
            if (!request.is_object() || !request.contains("command") || !request["command"].is_string())
                throw std::invalid_argument("each line needs a \"command\" string");
            if (auto it = request.find("dialog"); it != request.end()) {
                if (it->is_string())
                    dialogs.push(std::filesystem::absolute(std::filesystem::path(it->get<std::string>())));
                else if (it->is_null())
                    dialogs.push(std::nullopt);
                else
                    throw std::invalid_argument("\"dialog\" must be a path or null");
            }
            Json args = request.contains("args") ? request["args"] : Json::object();
            auto result = runtime.bridge().invokeAndWait(
                calmora::host::kMainWindowLabel, request["command"].get<std::string>(), std::move(args));
            out = result ? Json{{"ok", *result}} : Json{{"error", result.error()}};
        } catch (const std::exception& e) {
            out = Json{{"error", std::string("invalid batch line: ") + e.what()}};
        }
        std::cout << dump(out) << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage("");
    if (args[0] != "invoke" && args[0] != "batch") {
        // The document tools need no host: they work on the file named in their arguments.
        const int status = calmora::cli::run_domain_command(args);
        return status >= 0 ? status : usage("unknown subcommand " + args[0]);
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(calmora::host::kProductName);
    QCoreApplication::setApplicationVersion(calmora::host::kVersion);

    auto dialogs = std::make_shared<calmora::host::ScriptedDialogs>();
    auto runtime = calmora::host::HostRuntime::start(dialogs);
    if (auto setup = runtime->runSetup(); !setup) {
        std::cerr << "error while running setup hook: " << setup.error() << "\n";
        return 1;
    }
    const int status =
        args[0] == "invoke" ? run_invoke(*runtime, *dialogs, args) : run_batch(*runtime, *dialogs);
    runtime->onExit();
    return status;
}
