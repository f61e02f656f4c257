// calmora-cli session-apply (see session_apply.h).
#include "cli/session_apply.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <optional>

#include "domain/document/uuid.h"
#include "domain/session/DesktopStorageAdapter.h"
#include "host/data_files/storage_location.h"
#include "host/lib/app_identity.h"
#include "host/lib/host_runtime.h"
#include "host/platform/file_io.h"
#include "ui/core/DocumentSession.h"

namespace calmora::cli {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Applies the lines in order as they come; pauses and the end of the input wait their turn.
class Applier {
  public:
    // The callback receives the exit status once, after the last save of finish; it is 0 only when
    // that save succeeded and no line failed.
    Applier(core::DocumentSession& session, std::function<void(int)> finished)
        : session_(session), finished_(std::move(finished)) {}

    // Queued first, so a line that arrives while a pause runs waits behind the earlier ones and
    // keeps its place.
    void add(std::string line) {
        lines_.push_back(std::move(line));
        next();
    }
    // The end only marks the input closed; finish still waits for the queue to drain and any pause
    // to run out.
    void end() {
        ended_ = true;
        next();
    }

  private:
    void next() {
        while (!paused_ && !lines_.empty()) {
            std::string line = std::move(lines_.front());
            lines_.pop_front();
            ++lineNumber_;
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            apply(line);
        }
        // finishing_ keeps a later call to next, such as a pause timer firing after the end, from
        // starting a second finish.
        if (!paused_ && lines_.empty() && ended_ && !finishing_)
            finish();
    }

    void apply(const std::string& line) {
        Json value;
        try {
            value = Json::parse(line);
        } catch (const Json::exception& e) {
            return fail(std::string("not JSON: ") + e.what());
        }
        // Only an object whose single member is "pause" counts as a pause; {"pause": 5, "x": 1}
        // goes on to be read as an action.
        if (value.is_object() && value.size() == 1 && value.contains("pause")) {
            // A negative or fractional value fails here, while a non-negative integer read by
            // nlohmann is unsigned.
            if (!value["pause"].is_number_unsigned())
                return fail("\"pause\" must be a whole number of milliseconds");
            // While paused_ is set, next stops taking lines; the timer fires on the event loop,
            // clears it and drains whatever queued up meanwhile.
            paused_ = true;
            QTimer::singleShot(std::chrono::milliseconds(value["pause"].get<std::uint64_t>()), [this] {
                paused_ = false;
                next();
            });
            return;
        }
        auto action = domain::plannerActionFromJson(value);
        if (!action)
            return fail(action.error());
        // applied_ counts each action handed to the session, whatever it did to the document.
        session_.dispatch(*action);
        ++applied_;
    }

    // A failed line stops nothing: the rest of the input is still applied, and the failure only
    // turns the final status into 1.
    void fail(const std::string& reason) {
        std::cerr << "calmora-cli: line " << lineNumber_ << ": " << reason << "\n";
        ++failed_;
    }

    // Every change written, then whatever another writer stored in the meantime taken in.
    void finish() {
        finishing_ = true;
        // The results of the first save and of the sync are not checked; only the last save
        // decides the error message and the status.
        session_.flush([this](domain::Result<domain::Done>) {
            session_.syncWithStored([this](domain::Result<domain::Done>) {
                session_.flush([this](domain::Result<domain::Done> last) {
                    if (!last)
                        std::cerr << "calmora-cli: the document could not be saved: " << last.error().text
                                  << "\n";
                    const auto& counts = session_.syncCounts();
                    Json summary = {{"actions", applied_},
                                    {"adopted", counts.adopted},
                                    {"merged", counts.merged},
                                    {"clashes", counts.clashes},
                                    {"copiesMerged", counts.copiesMerged},
                                    {"revision", session_.expectedRevision()
                                                     ? Json(*session_.expectedRevision())
                                                     : Json(nullptr)}};
                    std::cout << summary.dump() << std::endl;
                    finished_(last && failed_ == 0 ? 0 : 1);
                });
            });
        });
    }

    core::DocumentSession& session_;
    std::function<void(int)> finished_;
    std::deque<std::string> lines_;
    bool paused_ = false;
    bool ended_ = false;
    bool finishing_ = false;
    int lineNumber_ = 0;
    int applied_ = 0;
    int failed_ = 0;
};

} // namespace

int run_session_apply(const std::vector<std::string>& args, int argc, char** argv) {
    // args are the subcommand and the folder, so exactly two.
    if (args.size() != 2) {
        std::cerr << "calmora-cli: session-apply needs the data folder\n";
        return 2;
    }
    // Made absolute against the current directory, so the location record written below names a
    // full path.
    const fs::path dataFolder = fs::absolute(host::platform::text_to_path(args[1]));
    std::error_code ec;
    // An existing folder is no error; only a failure to create it stops the command.
    fs::create_directories(dataFolder, ec);
    if (ec) {
        std::cerr << "calmora-cli: cannot create " << args[1] << ": " << ec.message() << "\n";
        return 1;
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(host::kProductName);
    QCoreApplication::setApplicationVersion(host::kVersion);
    // A profile of its own, whose location record names the data folder: the user's own
    // configuration is neither read nor changed.
    QTemporaryDir profile;
    if (!profile.isValid()) {
        std::cerr << "calmora-cli: cannot create a temporary profile\n";
        return 1;
    }
    // Set before the host runtime is started below, pointing at the temporary profile.
    qputenv("CALMORA_PROFILE_DIR", profile.path().toUtf8());
    const auto folders = host::HostFolders::underRoot(profile.path().toStdString());
    if (auto written = host::write_storage_location(folders, dataFolder); !written) {
        std::cerr << "calmora-cli: " << written.error() << "\n";
        return 1;
    }

    auto runtime = host::HostRuntime::start(std::make_shared<host::ScriptedDialogs>());
    if (auto setup = runtime->runSetup(); !setup) {
        std::cerr << "error while running setup hook: " << setup.error() << "\n";
        return 1;
    }
    auto* bridge = &runtime->bridge();
    // Every storage command of the session goes through the bridge, addressed to the main window
    // label.
    domain::HostInvoke invoke = [bridge](const std::string& command, Json arguments,
                                         domain::HostReply reply) {
        bridge->invoke(host::kMainWindowLabel, command, std::move(arguments), std::move(reply));
    };
    core::SystemClock clock;
    core::DocumentSession::Services services{[](domain::LanguagePreference) { return std::string("en"); },
                                             [] { return std::string("Guest"); },
                                             [] { return std::string("en"); }, domain::randomUuid};
    core::DocumentSession session(
        std::make_unique<domain::DesktopStorageAdapter>(invoke, [&clock] { return clock.now(); }), services,
        clock);

    int status = 0;
    // Leaving the event loop makes app.exec return this same status.
    Applier applier(session, [&status](int s) {
        status = s;
        QCoreApplication::exit(s);
    });
    // Standard input is read on a thread of its own: the event loop keeps saving and merging while
    // the writer waits for its next line.
    std::unique_ptr<QThread> reader(QThread::create([&app, &applier] {
        std::string line;
        while (std::getline(std::cin, line))
            QMetaObject::invokeMethod(
                &app, [&applier, line] { applier.add(line); }, Qt::QueuedConnection);
        // Queued after every add, so end runs only once each line has been handed over.
        QMetaObject::invokeMethod(
            &app, [&applier] { applier.end(); }, Qt::QueuedConnection);
    }));

    // Reading starts on the first change after loading, and only once: a running or finished
    // reader is left alone. A storage error at load ends with status 1 before any input is read.
    QObject::connect(&session, &core::DocumentSession::changed, &app, [&] {
        if (!session.loaded() || reader->isRunning() || reader->isFinished())
            return;
        if (!session.storageError().empty()) {
            std::cerr << "calmora-cli: " << session.storageError() << "\n";
            QCoreApplication::exit(1);
            return;
        }
        reader->start();
    });
    session.start();
    status = app.exec();
    runtime->onExit();
    // The reader is still blocked in getline; destroying a running QThread on return is not
    // possible, so the streams are flushed and the process ends without running destructors.
    if (reader->isRunning()) {
        // Stopped before the end of its input (a storage error): the reader cannot be woken.
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(status);
    }
    return status;
}

} // namespace calmora::cli
