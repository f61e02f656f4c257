// calmora-cli: runs host commands from the command line, on the same host library and start-up
// as the desktop program (without the window), the document tools of the domain, the release
// manifest check, the update check against a given release server, and the licence catalogue.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/about_commands.h"
#include "cli/domain_commands.h"
#include "cli/ics_commands.h"
#include "cli/review_commands.h"
#include "cli/session_apply.h"
#include "host/lib/app_identity.h"
#include "host/lib/host_runtime.h"
#include "host/platform/file_io.h"
#include "ui/i18n/Localization.h"

namespace {

using calmora::host::Json;

// The full usage of every subcommand, printed by usage() with exit status 2.
constexpr const char* kUsage =
    "usage: calmora-cli --version\n"
    "       calmora-cli invoke COMMAND [JSON-ARGUMENTS] [--dialog PATH]\n"
    "       calmora-cli batch   < lines of {\"command\": ..., \"args\": {...}, \"dialog\": PATH or null}\n"
    "       calmora-cli validate FILE\n"
    "       calmora-cli occurrences FILE FROM TO\n"
    "       calmora-cli apply FILE  < planner actions, one JSON object per line\n"
    "       calmora-cli week FILE DATE   the summary of the week containing DATE (YYYY-MM-DD)\n"
    "       calmora-cli projects FILE    every project with its totals\n"
    "       calmora-cli session-apply DATA_FOLDER  < planner actions (or {\"pause\": MS}), one per line,\n"
    "                  applied by the program's document session with its saving, watching and merging\n"
    "       calmora-cli merge BASE OURS THEIRS   the merged document, its clashes and conflict file\n"
    "                  (BASE - when the versions have no known common one)\n"
    "       calmora-cli ics FILE [--focus]   the events as an iCalendar file (--focus: with focus records)\n"
    "       calmora-cli manifest-check stable|beta FILE\n"
    "       calmora-cli check-update --current VERSION --endpoint URL\n"
    "       calmora-cli licenses [SEARCH]\n"
    "       calmora-cli insights FILE ANCHOR WEEKS [LANGUAGE]\n"
    "       calmora-cli share-card FILE ANCHOR --out PNG [--theme T] [--language L] [--metric hours|rate]\n"
    "                  [--reflection TEXT] [--hide PARTS] [--show PARTS]\n"
    "A dialog answer stands for the user's choice in the native dialog; without one the dialog is "
    "cancelled.\n"
    "restart_application acknowledges incidents and marks the run clean, then fails: this tool has no\n"
    "program to restart.\n";

// Takes an empty problem when there is no reason to report, such as when the tool is run with no
// arguments at all.
int usage(const std::string& problem) {
    if (!problem.empty())
        std::cerr << "calmora-cli: " << problem << "\n";
    std::cerr << kUsage;
    return 2;
}

std::string dump(const Json& v) {
    // Compact on one line; invalid UTF-8 is replaced rather than throwing, so any result can still
    // be printed.
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A successful command's result, its members in the command's documented order.
std::string result_text(const calmora::host::HostRuntime& runtime, const std::string& command,
                        const Json& result) {
    // A command missing from the registry is still printed, as plain compact JSON.
    const auto* spec = runtime.registry().find(command);
    return spec ? calmora::host::result_text(*spec, result) : dump(result);
}

int run_invoke(calmora::host::HostRuntime& runtime, calmora::host::ScriptedDialogs& dialogs,
               const std::vector<std::string>& args) {
    std::string command;
    Json arguments = Json::object();
    bool haveArguments = false;
    // "--dialog PATH" may appear anywhere and may repeat, each one queuing one answer in order;
    // the first other word is the command and the second is its JSON arguments.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--dialog") {
            if (i + 1 >= args.size())
                return usage("--dialog needs a path");
            // A relative path is made absolute against the folder the tool was started in.
            dialogs.push(std::filesystem::absolute(std::filesystem::path(args[++i])));
        } else if (command.empty()) {
            command = args[i];
        } else if (!haveArguments) {
            try {
                // Any JSON value is accepted here, not only an object; the command decides whether
                // to accept it.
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
    // Sent as if from the main window, and blocks until the command answers.
    auto result =
        runtime.bridge().invokeAndWait(calmora::host::kMainWindowLabel, command, std::move(arguments));
    if (!result) {
        std::cerr << result.error() << "\n";
        return 1;
    }
    std::cout << result_text(runtime, command, *result) << "\n";
    return 0;
}

int run_batch(calmora::host::HostRuntime& runtime, calmora::host::ScriptedDialogs& dialogs) {
    std::string line;
    // One answer line for each non-blank input line: {"ok": result} or {"error": text}. A bad line
    // does not stop the batch, and the exit status is always 0.
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string out;
        try {
            Json request = Json::parse(line);
            // A line lacking a "command" string is answered with an error like any other malformed
            // line.
            if (!request.is_object() || !request.contains("command") || !request["command"].is_string())
                throw std::invalid_argument("each line needs a \"command\" string");
            if (auto it = request.find("dialog"); it != request.end()) {
                if (it->is_string()) // UTF-8 text, which a narrow path would read as ANSI on Windows
                    dialogs.push(std::filesystem::absolute(
                        calmora::host::platform::text_to_path(it->get<std::string>())));
                else if (it->is_null())
                    dialogs.push(std::nullopt);
                else
                    throw std::invalid_argument("\"dialog\" must be a path or null");
            }
            // Missing "args" becomes an empty object.
            Json args = request.contains("args") ? request["args"] : Json::object();
            const std::string command = request["command"].get<std::string>();
            auto result =
                runtime.bridge().invokeAndWait(calmora::host::kMainWindowLabel, command, std::move(args));
            out = result ? "{\"ok\":" + result_text(runtime, command, *result) + "}"
                         : dump(Json{{"error", result.error()}});
        } catch (const std::exception& e) {
            out = dump(Json{{"error", std::string("invalid batch line: ") + e.what()}});
        }
        // A line's answer is for that line's dialog only: a command refused before its dialog (bad
        // arguments, an unknown name) or one without a dialog must not leave it to the next line.
        dialogs.discardUnused();
        // std::endl flushes, so each answer is out before the next line is read.
        std::cout << out << std::endl;
    }
    return 0;
}

// The default weekly priority's title, from the bundled string tables, in the language the
// document prefers ("system" follows this machine's locale, as the program does).
std::string defaultPriorityTitle(calmora::domain::LanguagePreference preference) {
    // The tables are loaded on each call; a loading failure is reported, but a title is still
    // asked for.
    calmora::ui::Localization localization;
    if (auto loaded = localization.loadBundledTables(); !loaded)
        std::cerr << "calmora-cli: " << loaded.error().toStdString() << "\n";
    // The "system" preference is resolved against this machine's Qt locale.
    const auto language = calmora::domain::resolveLanguagePreference(calmora::domain::toString(preference),
                                                                     calmora::ui::detectQtSystemLanguage());
    return localization.translator().translateIn(language, "priorityDefault", "calendar");
}

} // namespace

int main(int argc, char** argv) {
    // argv[0] is dropped, so args[0] is the subcommand.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage("");
    if (args[0] == "--version") {
        std::cout << "calmora-cli " << calmora::host::kVersion << "\n";
        return 0;
    }
    // The licence listing needs no Qt application or host, only the compiled-in resource.
    if (args[0] == "licenses") {
        // The same catalogue the program shows, compiled into this tool as well.
        QFile catalogue(QStringLiteral(":/licenses/catalogue.json"));
        if (!catalogue.open(QIODevice::ReadOnly)) {
            std::cerr << "calmora-cli: the licence catalogue is not in this build\n";
            return 1;
        }
        return calmora::cli::run_licenses(args, catalogue.readAll().toStdString(), std::cout, std::cerr);
    }
    if (args[0] == "check-update") {
        // The check runs on Qt's event loop, so it needs a QCoreApplication that lives for the
        // whole check.
        QCoreApplication app(argc, argv);
        return calmora::cli::run_check_update(args, std::cout, std::cerr);
    }
    if (calmora::cli::needsGui(args)) {
        // The card is painted offscreen: no window, and no display needed (nor used when there is one).
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return calmora::cli::run_review_command(args, std::cout, std::cerr);
    }
    // The session command gets argc and argv to build its own application.
    if (args[0] == "session-apply")
        return calmora::cli::run_session_apply(args, argc, argv);
    // The order matters: the review commands, then ics, then the domain ones each give -1 for a
    // name they do not know, so the next one can try it.
    if (const int status = calmora::cli::run_review_command(args, std::cout, std::cerr); status >= 0)
        return status;
    if (const int status = calmora::cli::run_ics_command(args, std::cout, std::cerr); status >= 0)
        return status;
    if (args[0] != "invoke" && args[0] != "batch") {
        // The document tools need no host: they work on the file named in their arguments.
        const int status = calmora::cli::run_domain_command(args, defaultPriorityTitle);
        return status >= 0 ? status : usage("unknown subcommand " + args[0]);
    }

    // Only invoke and batch reach here; they are the only ones that start the host.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(calmora::host::kProductName);
    QCoreApplication::setApplicationVersion(calmora::host::kVersion);

    auto dialogs = std::make_shared<calmora::host::ScriptedDialogs>();
    auto runtime = calmora::host::HostRuntime::start(dialogs);
    // If the setup hook fails, the run stops with 1 before any command runs, and onExit is not
    // called.
    if (auto setup = runtime->runSetup(); !setup) {
        std::cerr << "error while running setup hook: " << setup.error() << "\n";
        return 1;
    }
    const int status =
        args[0] == "invoke" ? run_invoke(*runtime, *dialogs, args) : run_batch(*runtime, *dialogs);
    // Called after the command finishes, whatever status it gave.
    runtime->onExit();
    return status;
}
