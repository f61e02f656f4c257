// Noticing that the primary document changed outside this program (a sync program bringing another
// machine's version, another copy of the program), without polling it more than once a minute.
//
// The interface asks with `watch_primary_document` {"revision": what it expects, "files": the files
// beside the document it knows of}; the command answers only once the stored revision is another one
// or the files beside it are others (a sync program's conflict copy appeared or went):
// {"revision": the stored one or null, "files": [names]}; or with null when a newer watch takes its
// place. Between the ask and the answer the host watches the file and its folder
// (a sync program replaces the file by a rename, which ends a watch on the file itself), checks again
// when the window becomes active (watchers miss changes on some network and synced file systems), and
// polls once a minute; with no watch asked for, nothing runs at all.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/data_files/host_folders.h"
#include "host/lib/command_registry.h"

class QFileSystemWatcher;

namespace calmora::host {

class DocumentWatcher : public QObject {
  public:
    static constexpr std::chrono::minutes kPollInterval{1};

    // Lives on the host worker, like every file access of the host.
    DocumentWatcher(const HostFolders& folders, QObject* parent);
    ~DocumentWatcher() override;

    // Answers the watch waiting so far with null and waits for a revision other than `known`.
    void wait(std::optional<std::string> known, std::vector<std::string> knownFiles,
              std::function<void(CommandResult)> resolve);
    // Reads the stored revision now and answers the waiting watch when it is another one.
    void check();
    bool waiting() const { return static_cast<bool>(pending_); }

  private:
    void watchPaths();
    void stop();

    const HostFolders& folders_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer poll_;
    // A rename arrives as several events (folder, file); one check follows the burst.
    QTimer settle_;
    std::optional<std::string> known_;
    std::vector<std::string> knownFiles_;
    std::function<void(CommandResult)> pending_;
};

// The worker-side home of the one watcher; created on the first watch.
struct DocumentWatch {
    DocumentWatcher* watcher = nullptr;
};

CommandSpec watch_command(const HostFolders& folders, std::shared_ptr<DocumentWatch> watch);

} // namespace calmora::host
