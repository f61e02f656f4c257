// Diagnostics client over the host commands.
#include "ui/core/DiagnosticsClient.h"

#include "ui/core/DocumentSession.h"

#include "ui/domain_names.h"

namespace calmora::core {

std::string diagnosticsFileName(Instant at) {
    return "calmora-diagnostics-" + formatInstant(at).substr(0, 10) + ".txt";
}

DiagnosticsClient::DiagnosticsClient(HostInvoke invoke, std::function<Instant()> now, QObject* parent)
    : QObject(parent), invoke_(std::move(invoke)), now_(std::move(now)) {}

DiagnosticsClient::~DiagnosticsClient() {
    *alive_ = false;
}

void DiagnosticsClient::call(const std::string& command, nlohmann::json args,
                             std::function<void(Result<nlohmann::json>)> reply) {
    callHost(invoke_, command, std::move(args), alive_, std::move(reply));
}

void DiagnosticsClient::requestStatus() {
    call("get_diagnostics_status", nlohmann::json::object(), [this](Result<nlohmann::json> r) {
        // A status of another shape counts as a failed request: diagnostics off, no incident.
        const bool valid = r && r->is_object() && r->value("enabled", nlohmann::json(false)).is_boolean();
        // An object without an enabled field still passes, because the default false is a boolean,
        // and it turns diagnostics off. A rejected status leaves enabled_ and incidentCount_ as
        // they were, yet the status is still marked loaded.
        if (valid) {
            enabled_ = r->value("enabled", false);
            const auto count = r->value("incidentCount", nlohmann::json(nullptr));
            // Only an integer sets a count; 2.5, "3" or an absent field clears it.
            if (count.is_number_integer())
                incidentCount_ = count.get<std::int64_t>();
            else
                incidentCount_.reset();
        }
        loaded_ = true;
        emit changed();
        // app_ready is recorded only after a status that passed the check.
        if (valid)
            record("app_ready");
    });
}

// enabled_ changes only after the host confirms; a failure leaves it as it was and emits no
// changed signal.
void DiagnosticsClient::setEnabled(bool enabled, Callback<Done> done) {
    call("set_diagnostics_enabled", {{"enabled", enabled}},
         [this, enabled, done = std::move(done)](Result<nlohmann::json> r) {
             if (!r)
                 return done(std::unexpected(std::move(r.error())));
             enabled_ = enabled;
             emit changed();
             done(Done{});
         });
}

void DiagnosticsClient::dismissIncident(Callback<Done> done) {
    call("acknowledge_diagnostic_incident", nlohmann::json::object(),
         [this, done = std::move(done)](Result<nlohmann::json> r) {
             if (!r)
                 return done(std::unexpected(std::move(r.error())));
             // The count is cleared to none, not set to zero.
             incidentCount_.reset();
             emit changed();
             done(Done{});
         });
}

void DiagnosticsClient::exportLogs(Callback<bool> done) {
    call("export_diagnostics", {{"defaultFileName", diagnosticsFileName(now_())}},
         [done = std::move(done)](Result<nlohmann::json> r) {
             if (!r)
                 return done(std::unexpected(std::move(r.error())));
             // Unlike DesktopStorageAdapter::exportDocument, a non-boolean reply here counts as a
             // failure, not as false.
             if (!r->is_boolean())
                 return done(std::unexpected(unexpectedReply("export_diagnostics")));
             done(r->get<bool>());
         });
}

void DiagnosticsClient::clearLogs(Callback<Done> done) {
    call("clear_diagnostic_logs", nlohmann::json::object(),
         [done = std::move(done)](Result<nlohmann::json> r) {
             if (!r)
                 return done(std::unexpected(std::move(r.error())));
             done(Done{});
         });
}

void DiagnosticsClient::restart(Callback<Done> done) {
    call("restart_application", nlohmann::json::object(), [done = std::move(done)](Result<nlohmann::json> r) {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        done(Done{});
    });
}

void DiagnosticsClient::record(const std::string& event) {
    // The reply, whether success or failure, is discarded.
    call("record_diagnostic_event", {{"event", event}}, [](Result<nlohmann::json>) {});
}

void DiagnosticsClient::watch(const DocumentSession& session) {
    struct Seen {
        bool storageError = false;
        bool saveError = false;
    };
    // Shared by every copy of the slot. Both flags start false, so an error already present at the
    // first change is recorded.
    auto seen = std::make_shared<Seen>();
    // The connection ends when either the session or this client is destroyed, so the captured
    // session reference is used only while the session exists.
    connect(&session, &DocumentSession::changed, this, [this, &session, seen] {
        const bool storageError = !session.storageError().empty();
        const bool saveError = session.saveState() == SaveState::Error;
        // Records only the change from clear to set: a save error that lasts through many changes
        // is recorded once, and again only after it clears and comes back.
        if (storageError && !seen->storageError)
            record("data_load_failed");
        if (saveError && !seen->saveError)
            record("data_save_failed");
        seen->storageError = storageError;
        seen->saveError = saveError;
    });
}

} // namespace calmora::core
