// Run marker, settings record, log housekeeping and the diagnostics commands.
#include "host/diagnostics/diagnostics.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include "common/json_read.h"
#include "host/diagnostics/diagnostic_logger.h"
#include "host/diagnostics/panic_hook.h"
#include "host/lib/app_identity.h"
#include "host/platform/file_io.h"

namespace calmora::host {
namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Starts enabled; start_diagnostics replaces this with the stored setting.
std::atomic<bool> g_enabled{true};
static_assert(std::atomic<bool>::is_always_lock_free, "the panic hook reads the flag from signal handlers");

// Seven days and ten MiB, the limits that prune_log_files enforces.
constexpr std::uint64_t kMaxLogAge = 604800;     // seconds
constexpr std::uint64_t kMaxLogTotal = 10485760; // bytes

std::string with_error(const char* message, const std::string& error) {
    return std::string(message) + ": " + error;
}

// Any read or parse failure gives nullopt, which the readers below turn into default records.
std::optional<json> read_json_file(const fs::path& path) {
    auto bytes = platform::read_whole_file(path);
    if (!bytes)
        return std::nullopt;
    auto parsed = parse_json_text(*bytes);
    if (!parsed)
        return std::nullopt;
    return std::move(*parsed);
}

// Converts the file clock to the system clock so the result compares directly with
// now.time_since_epoch(); on error the duration is zero.
fs::file_time_type::duration since_epoch(const fs::path& p, std::error_code& ec) {
    const auto t = fs::last_write_time(p, ec);
    if (ec)
        return {};
    return std::chrono::file_clock::to_sys(t).time_since_epoch();
}

} // namespace

// Resets the owned marker to the one just written, not handed over, and only then sets started_.
void DiagnosticsState::start(fs::path markerPath, fs::path settingsPath, fs::path logFolder,
                             RunMarker marker) {
    markerPath_ = std::move(markerPath);
    settingsPath_ = std::move(settingsPath);
    logFolder_ = std::move(logFolder);
    if (auto m = marker_.lock())
        **m = OwnedRunMarker{marker, false};
    started_ = true;
}

bool diagnostics_enabled() {
    return g_enabled.load(std::memory_order_relaxed);
}

void set_diagnostics_flag(bool enabled) {
    g_enabled.store(enabled, std::memory_order_relaxed);
}

// The fixed set of names the bridge lets record_diagnostic_event accept; the function-local static
// is built once, on first use.
const std::vector<std::string>& diagnostic_event_names() {
    static const std::vector<std::string> names = {
        "app_ready",
        "data_load_recovered",
        "data_load_failed",
        "data_save_failed",
        "update_check_started",
        "update_available",
        "update_current",
        "update_check_failed",
        "frontend_fatal_error",
        "frontend_unhandled_error",
        "diagnostics_exported",
        "diagnostics_cleared",
    };
    return names;
}

// All three fields must be present with the right types, with counts as unsigned integers.
// Otherwise a default-constructed RunMarker is returned, so one negative count discards both
// counts.
RunMarker read_run_marker(const fs::path& path) {
    auto value = read_json_file(path);
    if (!value || !value->is_object())
        return {};
    auto running = value->find("running");
    auto incidents = value->find("incidentCount");
    auto acknowledged = value->find("acknowledgedCount");
    if (running == value->end() || incidents == value->end() || acknowledged == value->end() ||
        !running->is_boolean() || !incidents->is_number_unsigned() || !acknowledged->is_number_unsigned())
        return {};
    return {running->get<bool>(), incidents->get<std::uint64_t>(), acknowledged->get<std::uint64_t>()};
}

// Likewise, a missing or non-Boolean enabled field yields the default settings.
DiagnosticSettings read_diagnostic_settings(const fs::path& path) {
    auto value = read_json_file(path);
    if (!value || !value->is_object())
        return {};
    auto enabled = value->find("enabled");
    if (enabled == value->end() || !enabled->is_boolean())
        return {};
    return {enabled->get<bool>()};
}

ordered_json run_marker_json(const RunMarker& marker) {
    ordered_json out;
    out["running"] = marker.running;
    out["incidentCount"] = marker.incidentCount;
    out["acknowledgedCount"] = marker.acknowledgedCount;
    return out;
}

// Writes one state record: creates the parent folder, serializes the record, then replaces the
// file durably.
std::expected<void, std::string> write_state_file(const fs::path& path, const ordered_json& record) {
    const fs::path parent = path.parent_path();
    if (parent.empty())
        return std::unexpected(std::string("missing parent directory"));
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec)
        return std::unexpected(with_error("create diagnostics directory", platform::system_error_text(ec)));
    std::string bytes;
    try {
        // dump throws for a string that is not valid UTF-8; the exception is caught and returned
        // as an error.
        bytes = record.dump();
    } catch (const ordered_json::exception& e) {
        return std::unexpected(with_error("serialize diagnostics state", e.what()));
    }
    // A temporary file of its own: an old process ending its run and a new one starting write the
    // same marker, and a shared temporary file would let one rename the other's half-written bytes
    // or make the other's rename fail.
    if (auto replaced = platform::replace_file_durably(path, bytes); !replaced)
        return std::unexpected(with_error(replaced.error().step == platform::ReplaceStep::Write
                                              ? "write diagnostics state"
                                              : "replace diagnostics state",
                                          replaced.error().text));
    return {};
}

// Needs both the configuration and log folders and creates them before any state file is touched.
std::expected<void, std::string> start_diagnostics(const HostFolders& folders, DiagnosticsState& state,
                                                   std::chrono::system_clock::time_point now) {
    if (!folders.config)
        return std::unexpected(folders.config.error());
    if (!folders.logs)
        return std::unexpected(folders.logs.error());
    std::error_code ec;
    for (const fs::path& folder : {*folders.config, *folders.logs}) {
        fs::create_directories(folder, ec);
        if (ec)
            return std::unexpected(platform::system_error_text(ec));
    }
    const fs::path markerPath = *folders.config / kRunMarkerName;
    const fs::path settingsPath = *folders.config / kSettingsName;

    RunMarker marker = read_run_marker(markerPath);
    // A marker still marked running means the last run ended without a clean exit, so that run
    // counts as one incident, capped at UINT64_MAX. For running true, 2 incidents and 2
    // acknowledged, the new marker has 3 incidents, and get_diagnostics_status then reports them.
    if (marker.running && marker.incidentCount < UINT64_MAX)
        ++marker.incidentCount;
    marker.running = true;
    // The marker is written with running set before the rest of startup, so a crash from here on
    // counts at the next start.
    if (auto written = write_state_file(markerPath, run_marker_json(marker)); !written)
        return written;

    const bool enabled = read_diagnostic_settings(settingsPath).enabled;
    set_diagnostics_flag(enabled);
    // The settings record is created only when nothing, not even a link, occupies its name. An
    // existing record that cannot be read is left as it is while the default settings apply.
    if (!fs::exists(fs::symlink_status(settingsPath, ec)))
        if (auto written = write_state_file(settingsPath, ordered_json{{"enabled", enabled}}); !written)
            return written;

    // Old and excess logs are pruned at every start, and all logs are emptied while diagnostics
    // are off.
    prune_log_files(*folders.logs, now);
    if (!enabled)
        (void)clear_log_files(*folders.logs);

    // The state is started and the panic hook installed last, once the marker and the flag hold
    // this run's values.
    state.start(markerPath, settingsPath, *folders.logs, marker);
    install_panic_hook();
    return {};
}

std::vector<fs::path> list_log_files(const fs::path& folder) {
    struct Entry {
        fs::path path;
        fs::file_time_type::duration modified;
    };
    std::vector<Entry> found;
    std::error_code ec;
    // An unreadable folder yields an empty list; an error later in the walk keeps what was found
    // so far.
    fs::directory_iterator it(folder, ec);
    if (ec)
        return {};
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        // Links are left alone whatever their names: their targets may be anyone's files.
        if (!platform::is_plain_file(it->path()))
            continue;
        const fs::path name = it->path().filename();
        const std::string text = platform::path_to_text(name);
        // A name that does not survive the round trip through text is skipped.
        if (platform::text_to_path(text) != name) // not valid Unicode
            continue;
        // The prefix matches the active file and its set-aside copies alike.
        if (!text.starts_with(kLogBaseName))
            continue;
        std::error_code timeError;
        auto modified = since_epoch(it->path(), timeError);
        // A file whose time cannot be read sorts as the oldest.
        found.push_back({it->path(), timeError ? fs::file_time_type::duration{} : modified});
    }
    // Sorts oldest first; stable_sort keeps directory order among equal times.
    std::stable_sort(found.begin(), found.end(),
                     [](const Entry& a, const Entry& b) { return a.modified < b.modified; });
    std::vector<fs::path> out;
    for (auto& e : found)
        out.push_back(std::move(e.path));
    return out;
}

// Works in two passes. First, files older than seven days are removed. Then, from a fresh listing,
// the oldest files are removed until the rest fit in ten MiB.
void prune_log_files(const fs::path& folder, std::chrono::system_clock::time_point now) {
    const auto nowSinceEpoch = now.time_since_epoch();
    for (const auto& file : list_log_files(folder)) {
        std::error_code ec;
        const auto modified = since_epoch(file, ec);
        // A file whose time cannot be read, or lies in the future, is kept.
        if (ec || modified > nowSinceEpoch)
            continue;
        if (nowSinceEpoch - modified > std::chrono::seconds(kMaxLogAge))
            fs::remove(file, ec);
    }

    const auto files = list_log_files(folder);
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    for (const auto& file : files) {
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        // A size that cannot be read counts as zero.
        sizes.push_back(ec ? 0 : size);
        total += sizes.back();
    }
    // With sizes of 6, 3 and 2 MiB, oldest first, the total is 11 MiB, so the 6 MiB file goes and
    // 5 MiB remain. A failed removal leaves the total unchanged and moves on to the next file, and
    // the active file is not exempt.
    for (std::size_t i = 0; i < files.size() && total > kMaxLogTotal; ++i) {
        std::error_code ec;
        if (fs::remove(files[i], ec) && !ec)
            total -= std::min(total, sizes[i]);
    }
}

std::expected<void, std::string> clear_log_files(const fs::path& folder) {
    // Stops at the first file that cannot be emptied and leaves the later ones as they were.
    for (const auto& file : list_log_files(folder)) {
        // Emptied, not removed: the logging facility keeps appending to the active file.
        if (auto emptied = platform::empty_plain_file(file); !emptied)
            return std::unexpected(with_error("clear diagnostic log", emptied.error()));
    }
    return {};
}

void mark_clean_exit(DiagnosticsState& state) {
    // Does nothing before start, or once the marker has been handed over, since the file then
    // belongs to the next process.
    if (!state.started())
        return;
    auto owned = state.marker().lock();
    if (!owned || (*owned)->handedOver)
        return;
    (*owned)->marker.running = false;
    (void)write_state_file(state.markerPath(), run_marker_json((*owned)->marker));
}

// Used when handing the run over: acknowledges every incident, records a clean end and marks the
// marker handed over, so this process writes it no more.
void acknowledge_and_mark_clean(DiagnosticsState& state) {
    if (!state.started())
        return;
    auto owned = state.marker().lock();
    if (!owned || (*owned)->handedOver)
        return;
    RunMarker& marker = (*owned)->marker;
    marker.acknowledgedCount = marker.incidentCount;
    marker.running = false;
    (void)write_state_file(state.markerPath(), run_marker_json(marker));
    (*owned)->handedOver = true;
}

// Undoes a handover. It takes the marker back whether or not it was handed over and keeps the
// acknowledged count as it is.
void take_back_marker(DiagnosticsState& state) {
    if (!state.started())
        return;
    auto owned = state.marker().lock();
    if (!owned)
        return;
    (*owned)->handedOver = false;
    // The run goes on after all: a crash from here on must still count at the next start.
    (*owned)->marker.running = true;
    (void)write_state_file(state.markerPath(), run_marker_json((*owned)->marker));
}

json get_diagnostics_status(DiagnosticsState& state) {
    // incidentCount stays null unless some incidents are unacknowledged, so the interface sees a
    // number only when there is something new.
    json incidents = nullptr;
    if (state.started()) {
        if (auto owned = state.marker().lock();
            owned && (*owned)->marker.acknowledgedCount < (*owned)->marker.incidentCount)
            incidents = (*owned)->marker.incidentCount;
    }
    return json{{"enabled", diagnostics_enabled()}, {"incidentCount", std::move(incidents)}};
}

std::expected<void, std::string> set_diagnostics_enabled(DiagnosticsState& state, bool enabled) {
    // The setting is stored before the flag changes, so a failed write leaves the flag and the
    // logs as they were.
    if (auto written = write_state_file(state.settingsPath(), ordered_json{{"enabled", enabled}}); !written)
        return written;
    set_diagnostics_flag(enabled);
    // Turning diagnostics off empties every log file.
    if (!enabled)
        return clear_log_files(state.logFolder());
    return {};
}

void record_diagnostic_event(const std::string& name) {
    // Events are dropped while diagnostics are off or while no logger is installed.
    if (!diagnostics_enabled())
        return;
    if (auto* logger = installed_logger())
        logger->log(kDiagnosticTarget, LogLevel::Info, "event=" + name);
}

std::expected<void, std::string> acknowledge_diagnostic_incident(DiagnosticsState& state) {
    auto owned = state.marker().lock();
    // Handed over to the next process by a restart: the file is no longer this run's to write.
    if (!state.started() || !owned || (*owned)->handedOver)
        return std::unexpected(std::string("diagnostic marker unavailable"));
    RunMarker& marker = (*owned)->marker;
    // Acknowledging makes the acknowledged count equal to the incident count, after which
    // get_diagnostics_status reports null.
    marker.acknowledgedCount = marker.incidentCount;
    return write_state_file(state.markerPath(), run_marker_json(marker));
}

std::expected<bool, std::string> export_diagnostics(DiagnosticsState& state,
                                                    const std::optional<fs::path>& chosen) {
    // A cancelled dialog is the ordinary false result, not an error.
    if (!chosen)
        return false;
    // Gathered whole, then replaced like every file the host writes: a pipe or a device chosen as
    // the target is refused instead of waited on or overwritten.
    std::string text = "Calmora local diagnostics\napp_version=";
    text += kVersion;
    text += "\ndiagnostics_enabled=";
    text += diagnostics_enabled() ? "true" : "false";
    text += "\n\n";
    // Logs are joined oldest first, each under a header with its file name.
    for (const auto& file : list_log_files(state.logFolder())) {
        std::string name = platform::path_to_text(file.filename());
        if (platform::text_to_path(name) != file.filename())
            name = "diagnostic.log";
        auto bytes = platform::read_plain_file(file);
        // Any log that cannot be read aborts the export before the target is touched.
        if (!bytes)
            return std::unexpected(with_error("read diagnostic log", bytes.error()));
        text += "--- " + name + " ---\n";
        text += *bytes;
        text += "\n";
    }
    if (auto replaced = platform::replace_file_durably(*chosen, text); !replaced)
        return std::unexpected(with_error(replaced.error().step == platform::ReplaceStep::Rename
                                              ? "write diagnostics export"
                                              : "create diagnostics export",
                                          replaced.error().text));
    // The export event is logged only after the write succeeds, so it lands in the logs and not in
    // the exported text.
    if (diagnostics_enabled())
        record_diagnostic_event("diagnostics_exported");
    return true;
}

std::expected<void, std::string> clear_diagnostic_logs(DiagnosticsState& state) {
    return clear_log_files(state.logFolder());
}

} // namespace calmora::host
