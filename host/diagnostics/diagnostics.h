// The local diagnostics: the enabled setting, the run marker that counts unclean exits, the log
// folder's housekeeping, and the diagnostics commands' work. Only fixed event names are logged.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/data_files/host_folders.h"
#include "host/lib/guarded.h"

namespace calmora::host {

inline constexpr const char* kRunMarkerName = "diagnostic-run-marker.json";
inline constexpr const char* kSettingsName = "diagnostic-settings.json";

struct RunMarker {
    bool running = false;
    std::uint64_t incidentCount = 0;
    std::uint64_t acknowledgedCount = 0;
};

struct DiagnosticSettings {
    bool enabled = true;
};

// The in-memory run marker, and whether this process still owns the file. A restart hands the file
// to the next process before starting it; from then on this process writes it no more.
struct OwnedRunMarker {
    RunMarker marker;
    bool handedOver = false;
};

// Registered by the diagnostics start-up; until then `started()` is false.
class DiagnosticsState {
  public:
    void start(std::filesystem::path markerPath, std::filesystem::path settingsPath,
               std::filesystem::path logFolder, RunMarker marker);
    bool started() const { return started_; }
    const std::filesystem::path& markerPath() const { return markerPath_; }
    const std::filesystem::path& settingsPath() const { return settingsPath_; }
    const std::filesystem::path& logFolder() const { return logFolder_; }
    Guarded<OwnedRunMarker>& marker() { return marker_; }

  private:
    bool started_ = false;
    std::filesystem::path markerPath_, settingsPath_, logFolder_;
    Guarded<OwnedRunMarker> marker_;
};

// The process-wide enabled flag, read without a lock (also from signal handlers).
bool diagnostics_enabled();
void set_diagnostics_flag(bool enabled);

// The twelve event names the interface may record, in their documented order.
const std::vector<std::string>& diagnostic_event_names();

// Missing, unreadable or damaged files read as the defaults.
RunMarker read_run_marker(const std::filesystem::path& path);
DiagnosticSettings read_diagnostic_settings(const std::filesystem::path& path);

// Compact JSON written through a temporary file of its own beside the file, then a rename.
std::expected<void, std::string> write_state_file(const std::filesystem::path& path,
                                                  const nlohmann::ordered_json& record);
nlohmann::ordered_json run_marker_json(const RunMarker& marker);

// The setup step of the event loop. Installs the panic hook last.
std::expected<void, std::string>
start_diagnostics(const HostFolders& folders, DiagnosticsState& state,
                  std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Diagnostic log files of `folder`, oldest modification first.
std::vector<std::filesystem::path> list_log_files(const std::filesystem::path& folder);
void prune_log_files(const std::filesystem::path& folder, std::chrono::system_clock::time_point now);
std::expected<void, std::string> clear_log_files(const std::filesystem::path& folder);

void mark_clean_exit(DiagnosticsState& state);
// restart_application's first steps: acknowledge what is pending and mark the run clean in one
// write (errors ignored), then hand the marker over to the next process: neither the exit handler
// nor a command of this process writes it again, so the next run's "running" stays.
void acknowledge_and_mark_clean(DiagnosticsState& state);
// The restart did not happen: this process runs on, owns the marker again and marks its run as running
// (what it acknowledged stays acknowledged).
void take_back_marker(DiagnosticsState& state);

nlohmann::json get_diagnostics_status(DiagnosticsState& state);
std::expected<void, std::string> set_diagnostics_enabled(DiagnosticsState& state, bool enabled);
void record_diagnostic_event(const std::string& name);
std::expected<void, std::string> acknowledge_diagnostic_incident(DiagnosticsState& state);

// `chosen` is the save dialog's answer; nullopt when the user cancelled (result false).
std::expected<bool, std::string> export_diagnostics(DiagnosticsState& state,
                                                    const std::optional<std::filesystem::path>& chosen);
std::expected<void, std::string> clear_diagnostic_logs(DiagnosticsState& state);

} // namespace calmora::host
