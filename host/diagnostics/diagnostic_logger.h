// The logging facility of the diagnostic log: one file output in the log folder, a minimum level,
// a target filter and size rotation. Lines look like
// [2026-01-31][08:05:09][calmora::diagnostic][INFO] event=app_ready, in UTC.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace calmora::host {

enum class LogLevel { Trace, Debug, Info, Warn, Error };

inline constexpr const char* kDiagnosticTarget = "calmora::diagnostic";
inline constexpr const char* kLogBaseName = "calmora-diagnostics";
inline constexpr std::uint64_t kLogRotateBytes = 1048576;

// "[YYYY-MM-DD][HH:MM:SS][target][LEVEL] message\n" for a time in whole seconds since the epoch.
std::string format_log_line(std::int64_t unixSeconds, LogLevel level, std::string_view target,
                            std::string_view message);

class DiagnosticLogger {
  public:
    struct Config {
        std::string baseName = kLogBaseName;
        LogLevel minLevel = LogLevel::Info;
        std::string target = kDiagnosticTarget;
        std::uint64_t rotateBytes = kLogRotateBytes;
    };

    explicit DiagnosticLogger(Config config);
    DiagnosticLogger(const DiagnosticLogger&) = delete;
    DiagnosticLogger& operator=(const DiagnosticLogger&) = delete;

    // Until a folder is set, records are dropped.
    void setFolder(const std::filesystem::path& folder);
    std::filesystem::path activeFile() const;

    // Drops records of another target or below the minimum level. Write errors are not reported.
    void log(std::string_view target, LogLevel level, std::string_view message,
             std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    // Appends one ERROR record with `message` using only async-signal-safe calls, without the
    // logger's lock and without rotation: for fatal signals and std::terminate.
    void logFatalAsyncSafe(const char* message) const noexcept;

  private:
    void rotateIfFull(const std::filesystem::path& active, std::int64_t unixSeconds);

    Config config_;
    mutable std::mutex mutex_;
    std::filesystem::path folder_;
    bool haveFolder_ = false;
    // The active file's path, prepared for the signal handler (no allocation there).
    char fatalPath_[4096] = {};
};

// The facility installed for this process: read by the panic hook without a lock.
void install_logger(DiagnosticLogger* logger);
void uninstall_logger(DiagnosticLogger* logger);
DiagnosticLogger* installed_logger();

} // namespace calmora::host
