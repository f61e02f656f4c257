// POSIX and Windows implementations of the durable file calls and of the opens that refuse links.
#include "host/platform/file_io.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#ifdef _WIN32
#ifndef NOMINMAX // MinGW's C++ headers may define it already
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace calmora::host::platform {

std::string system_error_text(const std::error_code& ec) {
    return ec.message() + " (os error " + std::to_string(ec.value()) + ")";
}

namespace {

std::error_code last_error() {
#ifdef _WIN32
    return {static_cast<int>(GetLastError()), std::system_category()};
#else
    return {errno, std::generic_category()};
#endif
}

std::string last_error_text() {
    return system_error_text(last_error());
}

// Appends the UTF-8 form of code point `cp`.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

#ifndef _WIN32
// Keeps valid UTF-8 sequences and replaces every invalid byte with U+FFFD.
std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        unsigned char c = *p;
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool ok = len > 0 && end - p >= len;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int i = 1; ok && i < len; ++i) {
            ok = (p[i] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (ok && len > 1) {
            const bool overlong =
                (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
            ok = !overlong && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!ok) {
            append_utf8(out, 0xFFFD);
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(len));
        p += len;
    }
    return out;
}
#endif

} // namespace

std::string path_to_text(const std::filesystem::path& path) {
#ifdef _WIN32
    // UTF-16 with possibly unpaired surrogates.
    const std::wstring& w = path.native();
    std::string out;
    for (std::size_t i = 0; i < w.size(); ++i) {
        char32_t c = static_cast<char16_t>(w[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(w[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
#else
    return lossy_utf8(path.native());
#endif
}

std::filesystem::path text_to_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::filesystem::path unique_temporary_path(const std::filesystem::path& target) {
    static std::atomic<std::uint64_t> sequence{0};
#ifdef _WIN32
    const std::uint64_t process = GetCurrentProcessId();
#else
    const std::uint64_t process = static_cast<std::uint64_t>(::getpid());
#endif
    std::filesystem::path temporary = target;
    temporary.replace_extension(std::to_string(process) + "-" + std::to_string(++sequence) + ".tmp");
    return temporary;
}

#ifndef _WIN32
bool is_plain_file(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status))
        return false;
    const auto links = std::filesystem::hard_link_count(path, ec);
    return !ec && links == 1;
}
#endif

namespace {
const char* const kNotPlain = "not a regular file of its own (a link or a special file)";
}

#ifdef _WIN32

std::expected<void, std::string> write_file_durably(const std::filesystem::path& path,
                                                    std::string_view bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::unexpected(last_error_text());
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) {
            auto err = last_error_text();
            CloseHandle(h);
            return std::unexpected(err);
        }
        done += written;
    }
    if (!FlushFileBuffers(h)) {
        auto err = last_error_text();
        CloseHandle(h);
        return std::unexpected(err);
    }
    CloseHandle(h);
    return {};
}

std::expected<void, std::string> rename_replacing(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::unexpected(last_error_text());
    return {};
}

void sync_folder(const std::filesystem::path&) {}

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Reads from `h` to its end and closes it.
std::expected<std::string, std::string> read_and_close(HANDLE h) {
    std::string bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(h, &size))
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buf[1 << 16];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) {
            auto err = last_error_text();
            CloseHandle(h);
            return std::unexpected(err);
        }
        if (n == 0)
            break;
        bytes.append(buf, n);
    }
    CloseHandle(h);
    return bytes;
}

// Opens the entry itself, never what a reparse point (symbolic link, junction) points to, and
// keeps it only when it is a plain disk file with one name.
std::expected<HANDLE, std::string> open_plain(const std::filesystem::path& path, DWORD access,
                                              DWORD disposition) {
    HANDLE h = CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::unexpected(last_error_text());
    BY_HANDLE_FILE_INFORMATION info{};
    const bool plain = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                       !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
                       info.nNumberOfLinks == 1;
    if (!plain) {
        CloseHandle(h);
        return std::unexpected(std::string(kNotPlain));
    }
    return h;
}

} // namespace

// The handle's own information: the C++ library on Windows counts one link for every file.
bool is_plain_file(const std::filesystem::path& path) {
    auto h = open_plain(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING);
    if (!h)
        return false;
    CloseHandle(*h);
    return true;
}

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::unexpected(last_error_text());
    return read_and_close(h);
}

std::expected<std::string, std::string> read_plain_file(const std::filesystem::path& path) {
    auto h = open_plain(path, GENERIC_READ, OPEN_EXISTING);
    if (!h)
        return std::unexpected(h.error());
    return read_and_close(*h);
}

std::expected<void, std::string> empty_plain_file(const std::filesystem::path& path) {
    auto h = open_plain(path, GENERIC_WRITE, OPEN_EXISTING);
    if (!h)
        return std::unexpected(h.error());
    LARGE_INTEGER zero{};
    const bool ok = SetFilePointerEx(*h, zero, nullptr, FILE_BEGIN) && SetEndOfFile(*h);
    auto err = ok ? std::string() : last_error_text();
    CloseHandle(*h);
    if (!ok)
        return std::unexpected(err);
    return {};
}

std::expected<void, std::string> append_to_plain_file(const std::filesystem::path& path,
                                                      std::string_view bytes) {
    auto h = open_plain(path, FILE_APPEND_DATA, OPEN_ALWAYS);
    if (!h)
        return std::unexpected(h.error());
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(*h, bytes.data() + done, chunk, &written, nullptr)) {
            auto err = last_error_text();
            CloseHandle(*h);
            return std::unexpected(err);
        }
        done += written;
    }
    CloseHandle(*h);
    return {};
}

#else

std::expected<void, std::string> write_file_durably(const std::filesystem::path& path,
                                                    std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::unexpected(last_error_text());
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            auto err = last_error_text();
            ::close(fd);
            return std::unexpected(err);
        }
        done += static_cast<std::size_t>(n);
    }
    // A failed flush is a failed write: the kernel may already have dropped the dirty pages,
    // so the data cannot be trusted even if a second fsync succeeded.
    if (::fsync(fd) != 0) {
        auto err = last_error_text();
        ::close(fd);
        return std::unexpected(err);
    }
    if (::close(fd) != 0)
        return std::unexpected(last_error_text());
    return {};
}

std::expected<void, std::string> rename_replacing(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return std::unexpected(last_error_text());
    return {};
}

namespace {

// Reads from `fd` to its end and closes it.
std::expected<std::string, std::string> read_and_close(int fd) {
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() + 65536);
        ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            auto err = last_error_text();
            ::close(fd);
            return std::unexpected(err);
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(used);
    return bytes;
}

// O_NOFOLLOW refuses a symbolic link itself; the check after opening refuses a second hard link,
// a folder, a pipe or a device (O_NONBLOCK keeps a pipe from blocking the open).
std::expected<int, std::string> open_plain(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::unexpected(last_error_text());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return std::unexpected(std::string(kNotPlain));
    }
    return fd;
}

} // namespace

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(last_error_text());
    return read_and_close(fd);
}

std::expected<std::string, std::string> read_plain_file(const std::filesystem::path& path) {
    auto fd = open_plain(path, O_RDONLY);
    if (!fd)
        return std::unexpected(fd.error());
    return read_and_close(*fd);
}

std::expected<void, std::string> empty_plain_file(const std::filesystem::path& path) {
    auto fd = open_plain(path, O_WRONLY);
    if (!fd)
        return std::unexpected(fd.error());
    if (::ftruncate(*fd, 0) != 0) {
        auto err = last_error_text();
        ::close(*fd);
        return std::unexpected(err);
    }
    ::close(*fd);
    return {};
}

std::expected<void, std::string> append_to_plain_file(const std::filesystem::path& path,
                                                      std::string_view bytes) {
    auto fd = open_plain(path, O_WRONLY | O_APPEND | O_CREAT);
    if (!fd)
        return std::unexpected(fd.error());
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(*fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            auto err = last_error_text();
            ::close(*fd);
            return std::unexpected(err);
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(*fd);
    return {};
}

void sync_folder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

#endif

} // namespace calmora::host::platform
