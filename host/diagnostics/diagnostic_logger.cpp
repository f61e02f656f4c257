// File output of the diagnostic log. Each record opens the active file in append mode, so a file
// that was emptied or removed by the host in the meantime is simply continued or recreated.
#include "host/diagnostics/diagnostic_logger.h"

#include <atomic>
#include <cstring>

#include "host/platform/file_io.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace calmora::host {
namespace fs = std::filesystem;

namespace {

// Atomic so that install, uninstall and the lock-free read in installed_logger never tear.
std::atomic<DiagnosticLogger*> g_logger{nullptr};

const char* level_text(LogLevel level) {
    switch (level) {
    case LogLevel::Trace:
        return "TRACE";
    case LogLevel::Debug:
        return "DEBUG";
    case LogLevel::Info:
        return "INFO";
    case LogLevel::Warn:
        return "WARN";
    case LogLevel::Error:
        return "ERROR";
    }
    return "INFO";
}

// Writes `value` as `width` zero-padded digits. Async-signal-safe.
char* put_digits(char* out, std::int64_t value, int width) {
    // Fills from the last digit backwards, so only the low `width` digits of a larger value are
    // kept.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

char* put_text(char* out, const char* text) {
    while (*text)
        *out++ = *text++;
    return out;
}

// "[YYYY-MM-DD][HH:MM:SS]" into `out` (22 bytes); civil date from days since the epoch.
// Async-signal-safe: no locale, no time zone database, no allocation.
char* put_timestamp(char* out, std::int64_t unixSeconds) {
    // Splits the time into whole days and seconds of the day. Before the epoch the remainder is
    // negative and is moved into the previous day, so -1 becomes day -1 at 86399 seconds,
    // 23:59:59.
    std::int64_t days = unixSeconds / 86400;
    std::int64_t secs = unixSeconds % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Counts days from March 1 of year 0 so that the leap day falls at the end of each year. For 0
    // seconds, z is 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, giving day 1, month 1
    // and year 1970.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    *out++ = '[';
    out = put_digits(out, year, 4);
    *out++ = '-';
    out = put_digits(out, month, 2);
    *out++ = '-';
    out = put_digits(out, day, 2);
    out = put_text(out, "][");
    out = put_digits(out, secs / 3600, 2);
    *out++ = ':';
    out = put_digits(out, secs / 60 % 60, 2);
    *out++ = ':';
    out = put_digits(out, secs % 60, 2);
    *out++ = ']';
    return out;
}

std::string set_aside_name(const std::string& base, std::int64_t unixSeconds, int attempt) {
    char stamp[32];
    char* end = put_timestamp(stamp, unixSeconds);
    std::string text(stamp, end); // [YYYY-MM-DD][HH:MM:SS]
    // Keeps the date and time fields of the stamp without brackets and replaces colons, which
    // Windows refuses in file names, giving baseName.YYYY-MM-DD_HH-MM-SS.log.
    std::string name = base + "." + text.substr(1, 10) + "_" + text.substr(13, 8);
    for (char& c : name)
        if (c == ':')
            c = '-';
    // Retries within the same second get a -1, -2 and so on suffix before the extension.
    if (attempt > 0)
        name += "-" + std::to_string(attempt);
    return name + ".log";
}

} // namespace

std::string format_log_line(std::int64_t unixSeconds, LogLevel level, std::string_view target,
                            std::string_view message) {
    char stamp[32];
    char* end = put_timestamp(stamp, unixSeconds);
    std::string line(stamp, end);
    line += "[";
    line += target;
    line += "][";
    line += level_text(level);
    line += "] ";
    line += message;
    line += "\n";
    return line;
}

DiagnosticLogger::DiagnosticLogger(Config config) : config_(std::move(config)) {}

void DiagnosticLogger::setFolder(const fs::path& folder) {
    std::lock_guard lock(mutex_);
    folder_ = folder;
    haveFolder_ = true;
#ifndef _WIN32
    // Only the POSIX signal path uses it; on Windows string() would also have to convert from
    // UTF-16, and it throws for a name that has no UTF-8 form.
    const std::string native = (folder / (config_.baseName + ".log")).native();
    // A path that would not fit together with its terminating NUL disables fatal records instead
    // of being cut short.
    if (native.size() < sizeof fatalPath_)
        std::memcpy(fatalPath_, native.c_str(), native.size() + 1);
    else
        fatalPath_[0] = '\0';
#endif
}

fs::path DiagnosticLogger::activeFile() const {
    std::lock_guard lock(mutex_);
    return folder_ / (config_.baseName + ".log");
}

void DiagnosticLogger::rotateIfFull(const fs::path& active, std::int64_t unixSeconds) {
    std::error_code ec;
    // A file that cannot be measured, for instance one not created yet, is not rotated.
    const auto size = fs::file_size(active, ec);
    if (ec || size < config_.rotateBytes)
        return;
    // Tries up to 100 set-aside names and skips any that are taken, dangling links included. If
    // all are taken, the active file keeps growing. A failed rename is ignored, and the record
    // goes to the old file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path aside = folder_ / set_aside_name(config_.baseName, unixSeconds, attempt);
        if (fs::exists(fs::symlink_status(aside, ec)))
            continue;
        fs::rename(active, aside, ec);
        return;
    }
}

void DiagnosticLogger::log(std::string_view target, LogLevel level, std::string_view message,
                           std::chrono::system_clock::time_point now) {
    // The target must match exactly. The level filter follows enumerator order, so the Info
    // default drops Trace and Debug.
    if (target != config_.target || level < config_.minLevel)
        return;
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    const std::string line = format_log_line(seconds, level, target, message);
    std::lock_guard lock(mutex_);
    if (!haveFolder_)
        return;
    const fs::path active = folder_ / (config_.baseName + ".log");
    // Rotation comes before the append, so the file that crossed the limit receives no more lines
    // and this record starts the new file.
    rotateIfFull(active, seconds);
    // A link planted under the active file's name is not written through.
    (void)platform::append_to_plain_file(active, line);
}

void DiagnosticLogger::logFatalAsyncSafe(const char* message) const noexcept {
#ifndef _WIN32
    if (fatalPath_[0] == '\0')
        return;
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    char line[256];
    char* out = put_timestamp(line, static_cast<std::int64_t>(ts.tv_sec));
    out = put_text(out, "[");
    out = put_text(out, kDiagnosticTarget);
    out = put_text(out, "][ERROR] ");
    // Leaves one byte for the newline. The prefix takes 51 of the 256 bytes, so at most 204
    // message bytes are copied and the rest is dropped.
    const std::size_t room = static_cast<std::size_t>(line + sizeof line - 1 - out);
    std::size_t n = 0;
    while (message[n] && n < room)
        *out++ = message[n++];
    *out++ = '\n';
    const int fd =
        ::open(fatalPath_, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    struct stat st {};
    // Anything other than a regular file with a single link is left unwritten, so a hard link to
    // another file is never appended to.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return;
    }
    const char* p = line;
    // Loops over short writes; an error or a zero-byte write ends the record where it stands.
    while (p < out) {
        const ssize_t w = ::write(fd, p, static_cast<std::size_t>(out - p));
        if (w <= 0)
            break;
        p += w;
    }
    ::close(fd);
#else
    // No signal-safe file calls to rely on here; the regular path is the best effort.
    const_cast<DiagnosticLogger*>(this)->log(kDiagnosticTarget, LogLevel::Error, message);
#endif
}

void install_logger(DiagnosticLogger* logger) {
    g_logger.store(logger);
}

void uninstall_logger(DiagnosticLogger* logger) {
    // Clears the slot only if it still holds this logger, so retiring an old logger never removes
    // a newer one.
    DiagnosticLogger* expected = logger;
    g_logger.compare_exchange_strong(expected, nullptr);
}

DiagnosticLogger* installed_logger() {
    return g_logger.load();
}

} // namespace calmora::host
