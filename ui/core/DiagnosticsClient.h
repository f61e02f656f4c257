// The interface's client of the host's local diagnostics: the status read at start, the switch,
// incident acknowledgement, export, clearing, restart, and fire-and-forget event records.
#pragma once

#include <QObject>
#include <optional>

#include "domain/session/failure.h"
#include "domain/session/host_invoker.h"
#include "domain/time/local_time.h"

#include "ui/domain_names.h"

namespace calmora::core {

class DocumentSession;

class DiagnosticsClient : public QObject {
    Q_OBJECT
  public:
    DiagnosticsClient(HostInvoke invoke, std::function<Instant()> now, QObject* parent = nullptr);
    ~DiagnosticsClient() override;

    // Asks the host for the status; records "app_ready" when it arrives.
    void requestStatus();

    bool loaded() const { return loaded_; }
    bool enabled() const { return enabled_; }
    std::optional<std::int64_t> incidentCount() const { return incidentCount_; }

    void setEnabled(bool enabled, Callback<Done> done);
    void dismissIncident(Callback<Done> done);
    // true when a file was written, false when the user cancelled the save dialog.
    void exportLogs(Callback<bool> done);
    void clearLogs(Callback<Done> done);
    // A restart that works is never answered: the program ends. `done` hears only of a failure.
    void restart(Callback<Done> done);
    // Sends and does not wait; a failure is ignored and not itself recorded.
    void record(const std::string& event);

    // Records "data_load_failed" each time the session's storage error becomes set and
    // "data_save_failed" each time its save state enters "error".
    void watch(const DocumentSession& session);

  signals:
    void changed();

  private:
    void call(const std::string& command, nlohmann::json args,
              std::function<void(Result<nlohmann::json>)> reply);

    HostInvoke invoke_;
    std::function<Instant()> now_;
    bool loaded_ = false;
    bool enabled_ = false;
    std::optional<std::int64_t> incidentCount_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// "calmora-diagnostics-" + the UTC date + ".txt"
std::string diagnosticsFileName(Instant at);

} // namespace calmora::core
