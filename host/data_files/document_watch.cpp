// The primary document's watcher (see document_watch.h).
#include "host/data_files/document_watch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <algorithm>

#include "host/data_files/document_store.h"
#include "host/data_files/storage_location.h"
#include "host/platform/file_io.h"

namespace calmora::host {

namespace {

constexpr std::chrono::milliseconds kSettleDelay{50};

} // namespace

DocumentWatcher::DocumentWatcher(const HostFolders& folders, QObject* parent)
    : QObject(parent), folders_(folders), watcher_(new QFileSystemWatcher(this)), poll_(this), settle_(this) {
    poll_.setInterval(kPollInterval);
    poll_.setTimerType(Qt::VeryCoarseTimer);
    connect(&poll_, &QTimer::timeout, this, &DocumentWatcher::check);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleDelay);
    connect(&settle_, &QTimer::timeout, this, &DocumentWatcher::check);
    connect(watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
}

// A watch still waiting when the worker ends goes unanswered: the program is closing.
DocumentWatcher::~DocumentWatcher() = default;

void DocumentWatcher::wait(std::optional<std::string> known, std::vector<std::string> knownFiles,
                           std::function<void(CommandResult)> resolve) {
    if (pending_)
        std::exchange(pending_, {})(Json(nullptr));
    known_ = std::move(known);
    knownFiles_ = std::move(knownFiles);
    pending_ = std::move(resolve);
    watchPaths();
    poll_.start();
    // What changed between the interface's last read and this watch is not missed.
    check();
}

void DocumentWatcher::watchPaths() {
    auto directory = resolve_data_directory(folders_);
    if (!directory)
        return;
    const QString folder = QString::fromStdString(platform::path_to_text(*directory));
    const QString file = QString::fromStdString(platform::path_to_text(*directory / kPrimaryFileName));
    // The data folder may have moved since the last watch; and a file replaced by a rename is a
    // new file, watched again.
    const QStringList old = watcher_->files() + watcher_->directories();
    if (!old.isEmpty())
        watcher_->removePaths(old);
    if (QFileInfo::exists(file))
        watcher_->addPath(file);
    // A data folder that does not exist yet is made by the first save: its nearest existing parent is
    // watched until then.
    QString existing = folder;
    while (!QFileInfo(existing).isDir()) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            return;
        existing = parent;
    }
    watcher_->addPath(existing);
}

void DocumentWatcher::check() {
    if (!pending_)
        return stop();
    watchPaths();
    auto stored = read_primary_revision(folders_);
    auto files = list_beside_files(folders_);
    // A file that cannot be read now (or none at all) is no news: the writer that is busy with it
    // sends another event when it is done, and a missing document is for the next save to create.
    const bool revisionNews = stored && *stored && *stored != known_;
    const bool filesNews = files && *files != knownFiles_;
    if (!revisionNews && !filesNews)
        return;
    auto resolve = std::exchange(pending_, {});
    stop();
    resolve(Json{{"revision", stored && *stored ? Json(**stored) : Json(nullptr)},
                 {"files", files ? Json(*files) : Json(knownFiles_)}});
}

void DocumentWatcher::stop() {
    poll_.stop();
    settle_.stop();
    const QStringList old = watcher_->files() + watcher_->directories();
    if (!old.isEmpty())
        watcher_->removePaths(old);
}

CommandSpec watch_command(const HostFolders& folders, std::shared_ptr<DocumentWatch> watch) {
    CommandSpec spec{
        "watch_primary_document", {{"revision", ArgType::OptionalString}, {"files", ArgType::Any}}, {}};
    spec.runDeferred = [&folders, watch](const CommandCall& call, Deferred deferred) {
        if (!watch->watcher)
            watch->watcher = new DocumentWatcher(folders, deferred.workerContext);
        std::optional<std::string> known;
        if (auto it = call.args.find("revision"); it != call.args.end() && it->is_string())
            known = it->get<std::string>();
        std::vector<std::string> files;
        if (const Json& given = call.args.at("files"); given.is_array())
            for (const auto& f : given)
                if (f.is_string())
                    files.push_back(f.get<std::string>());
        std::sort(files.begin(), files.end());
        watch->watcher->wait(std::move(known), std::move(files), std::move(deferred.resolve));
    };
    return spec;
}

} // namespace calmora::host
