// POSIX and Windows implementations of the durable file calls and of the opens that refuse links.
#include "host/platform/file_io.h"

#include <algorithm>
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

// Joins the system's message with the raw error number, so "No such file or directory" with code 2
// reads "No such file or directory (os error 2)".
std::string system_error_text(const std::error_code& ec) {
    return ec.message() + " (os error " + std::to_string(ec.value()) + ")";
}

namespace {

// Must run straight after the failing call, before anything else (a close, an allocation) can
// overwrite GetLastError or errno; Windows codes belong to the system category, POSIX ones to the
// generic one.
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
    // One to four bytes by range: é (0xE9) becomes C3 A9 (0xC0|0x3, 0x80|0x29), and € (0x20AC)
    // becomes E2 82 AC; the caller keeps surrogates out of `cp`.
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
    // Reserving the input's size covers the common case where every byte is valid; each
    // replacement grows the output by two bytes, since U+FFFD takes three.
    std::string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        unsigned char c = *p;
        // The lead byte gives the sequence length; a stray continuation byte (10xxxxxx) or an
        // F8–FF byte gives 0, which is never valid.
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // A sequence cut off by the end of the input is refused here, before the loop below reads
        // past `end`.
        bool ok = len > 0 && end - p >= len;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int i = 1; ok && i < len; ++i) {
            ok = (p[i] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // A decoded value must also be in its shortest form, at most U+10FFFF and not a surrogate:
        // C0 80 decodes to 0 in two bytes, is overlong, and yields U+FFFD for C0 and a second
        // U+FFFD for the lone 80.
        if (ok && len > 1) {
            const bool overlong =
                (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
            ok = !overlong && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!ok) {
            append_utf8(out, 0xFFFD);
            // Only the first byte of a refused sequence is dropped, so the bytes after it get
            // their own chance as the start of a valid sequence.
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
        // Windows paths are UTF-16 that need not pair its surrogates; a high surrogate followed by
        // a low one is combined, so D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        char32_t c = static_cast<char16_t>(w[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(w[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate with no partner has no UTF-8 form and becomes U+FFFD, so the text never
            // holds encoded surrogates.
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
    // Going through u8string makes the library read the bytes as UTF-8 on every platform, instead
    // of in the local narrow code page Windows would use for a plain string.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::filesystem::path extended_path(const std::filesystem::path& path) {
#ifdef _WIN32
    // The prefix turns off the path's normalisation, so the path is made absolute and normal first
    // (GetFullPathNameW, which has no length limit in its wide form).
    const std::wstring& given = path.native();
    // Paths already in the "\\?\" or "\\.\" form are passed through untouched, since normalising
    // them again would change their meaning.
    const auto verbatim = [](std::wstring_view w) {
        return w.starts_with(LR"(\\?\)") || w.starts_with(LR"(\\.\)");
    };
    if (given.empty() || verbatim(given))
        return path;
    // Asked with no buffer, the call returns the size needed including the terminating null; 0
    // means it failed and the path is used as given.
    const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    // The second call returns the length without the null; a result that no longer fits the first
    // answer, or a failure, falls back to the given path.
    if (length == 0 || length >= needed)
        return path;
    full.resize(length);
    if (verbatim(full))
        return full;
    // "C:\x\..\y.json" becomes "\\?\C:\y.json"; a share "\\server\share\f" loses its two
    // backslashes and becomes "\\?\UNC\server\share\f".
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
#else
    return path;
#endif
}

std::filesystem::path unique_temporary_path(const std::filesystem::path& target) {
    // One counter for the whole process, shared by all threads; the pre-increment makes the first
    // name use 1.
    static std::atomic<std::uint64_t> sequence{0};
#ifdef _WIN32
    const std::uint64_t process = GetCurrentProcessId();
#else
    const std::uint64_t process = static_cast<std::uint64_t>(::getpid());
#endif
    // For /docs/a.json in process 4242 the first name is /docs/.a.json.4242-1.tmp: beside the
    // target, so the later rename stays within one folder.
    std::filesystem::path name(".");
    name += target.filename().native();
    name += "." + std::to_string(process) + "-" + std::to_string(++sequence) + ".tmp";
    return target.parent_path() / name;
}

#ifndef _WIN32
bool is_plain_file(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status looks at the entry itself, so a symbolic link is refused here before
    // hard_link_count, which follows links, is asked.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status))
        return false;
    const auto links = std::filesystem::hard_link_count(path, ec);
    return !ec && links == 1;
}
#endif

namespace {
const char* const kNotPlain = "not a regular file of its own (a link or a special file)";
const char* const kNotRegular = "not a regular file";
const char* const kNotRegularTarget =
    "not a regular file or a link to one (a folder, a pipe, a device or a link that leads nowhere)";
// Names taken by someone else are skipped; this many in a row means something is wrong.
constexpr int kTemporaryNameAttempts = 100;

std::string too_large_text(std::size_t limit) {
    return "larger than " + std::to_string(limit) + " bytes";
}
} // namespace

std::expected<void, ReplaceFailure> replace_file_durably(const std::filesystem::path& target,
                                                         std::string_view bytes) {
    // A link to a regular file is replaced through to that file; a folder, pipe or device stops
    // the replacement before any temporary file exists.
    const auto destination = resolve_write_target(target);
    if (!destination)
        return std::unexpected(ReplaceFailure{ReplaceStep::Target, destination.error()});
    const auto temporary = write_new_temporary_file(*destination, bytes);
    if (!temporary)
        return std::unexpected(ReplaceFailure{ReplaceStep::Write, temporary.error()});
    // The temporary file is removed only when the rename fails; after a successful rename it has
    // become the target.
    if (auto renamed = rename_replacing(*temporary, *destination); !renamed) {
        std::error_code ec;
        std::filesystem::remove(extended_path(*temporary), ec);
        return std::unexpected(ReplaceFailure{ReplaceStep::Rename, renamed.error()});
    }
    // Its outcome is not checked: the new content is already in place, and the folder sync only
    // makes the rename itself survive a crash.
    sync_folder(destination->parent_path());
    return {};
}

std::expected<std::filesystem::path, std::string> resolve_write_target(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing target may or may not set `ec` depending on the library, so not_found is accepted
    // with or without an error; any other error is reported.
    const auto entry = fs::symlink_status(extended_path(target), ec);
    if (ec && entry.type() != fs::file_type::not_found)
        return std::unexpected(system_error_text(ec));
    // A missing target is returned as given, and the write then creates it.
    if (entry.type() == fs::file_type::not_found || entry.type() == fs::file_type::regular)
        return target;
    if (entry.type() == fs::file_type::symlink) {
        // The rename then replaces the file the link leads to, and the link stays.
        const fs::path final = fs::canonical(target, ec);
        if (!ec && fs::symlink_status(final, ec).type() == fs::file_type::regular && !ec)
            return final;
    }
    return std::unexpected(std::string(kNotRegularTarget));
}

#ifdef _WIN32

namespace {

// Writes all of `bytes` to `h`, flushes them to the storage device and closes `h`.
std::expected<void, std::string> write_all_durably_and_close(HANDLE h, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile takes a 32-bit count, so large buffers go out at most 1 GiB per call; a short
        // write just advances `done` and the loop continues.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) {
            auto err = last_error_text();
            CloseHandle(h);
            return std::unexpected(err);
        }
        done += written;
    }
    // FILE_FLAG_WRITE_THROUGH on the open and this flush together push the data to the device
    // before the caller renames the file.
    if (!FlushFileBuffers(h)) {
        auto err = last_error_text();
        CloseHandle(h);
        return std::unexpected(err);
    }
    CloseHandle(h);
    return {};
}

} // namespace

std::expected<void, std::string> write_file_durably(const std::filesystem::path& path,
                                                    std::string_view bytes) {
    // No sharing while the file is written; CREATE_ALWAYS creates the file or truncates an
    // existing one.
    HANDLE h = CreateFileW(extended_path(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::unexpected(last_error_text());
    return write_all_durably_and_close(h, bytes);
}

std::expected<std::filesystem::path, std::string>
write_new_temporary_file(const std::filesystem::path& target, std::string_view bytes) {
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path temporary = unique_temporary_path(target);
        // CREATE_NEW fails on any existing entry, a reparse point included, and
        // FILE_FLAG_OPEN_REPARSE_POINT keeps the open on the entry itself.
        HANDLE h = CreateFileW(extended_path(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH | FILE_FLAG_OPEN_REPARSE_POINT,
                               nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // Both codes mean the name is taken; attempts 0 through 100 give at most 101 names
            // before the error is reported.
            if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) &&
                attempt < kTemporaryNameAttempts)
                continue;
            return std::unexpected(system_error_text({static_cast<int>(error), std::system_category()}));
        }
        if (auto written = write_all_durably_and_close(h, bytes); !written) {
            std::error_code ec;
            // A write that fails leaves a partial file under the temporary name, so it is removed
            // before the error is returned.
            std::filesystem::remove(extended_path(temporary), ec);
            return std::unexpected(written.error());
        }
        return temporary;
    }
}

std::expected<void, std::string> rename_replacing(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) {
    // MOVEFILE_REPLACE_EXISTING lets the rename overwrite the target; MOVEFILE_WRITE_THROUGH makes
    // the call return only after the move is on disk.
    if (!MoveFileExW(extended_path(from).c_str(), extended_path(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::unexpected(last_error_text());
    return {};
}

// Windows has no folder sync; MOVEFILE_WRITE_THROUGH in the rename does that part.
void sync_folder(const std::filesystem::path&) {}

namespace {

// Other programs may keep reading, writing, renaming or deleting the file while the host has it
// open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Reads from `h` to its end, refusing more than `limit` bytes, and closes it.
std::expected<std::string, std::string> read_and_close(HANDLE h, std::size_t limit = SIZE_MAX) {
    std::string bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(h, &size)) {
        // A size known up front over `limit` is refused before any byte is read; the reserve adds
        // kReadRoom so a parser can read past the end.
        if (static_cast<unsigned long long>(size.QuadPart) > limit) {
            CloseHandle(h);
            return std::unexpected(too_large_text(limit));
        }
        bytes.reserve(static_cast<std::size_t>(size.QuadPart) + kReadRoom);
    }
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
        // The limit is checked again as data arrives, since the file may grow after its size was
        // taken or report no size at all.
        if (bytes.size() > limit) {
            CloseHandle(h);
            return std::unexpected(too_large_text(limit));
        }
    }
    CloseHandle(h);
    return bytes;
}

// Opens the entry itself, never what a reparse point (symbolic link, junction) points to, and
// keeps it only when it is a plain disk file with one name.
std::expected<HANDLE, std::string> open_plain(const std::filesystem::path& path, DWORD access,
                                              DWORD disposition) {
    HANDLE h = CreateFileW(extended_path(path).c_str(), access, kShareAll, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::unexpected(last_error_text());
    BY_HANDLE_FILE_INFORMATION info{};
    // Every condition must hold: a disk file, no reparse point or folder attribute, and exactly
    // one name; a file with a second hard link is refused like a link.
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
    // FILE_READ_ATTRIBUTES is all GetFileInformationByHandle needs, so the check does not need
    // read permission on the file.
    auto h = open_plain(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING);
    if (!h)
        return false;
    CloseHandle(*h);
    return true;
}

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path,
                                                        std::size_t limit) {
    // Without FILE_FLAG_OPEN_REPARSE_POINT the open goes through a link to its target, which is
    // what this reader accepts.
    HANDLE h = CreateFileW(extended_path(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::unexpected(last_error_text());
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return std::unexpected(std::string(kNotRegular));
    }
    return read_and_close(h, limit);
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
    // Moving the file pointer to 0 and setting the end there truncates the file; the error text is
    // taken before CloseHandle can replace it.
    const bool ok = SetFilePointerEx(*h, zero, nullptr, FILE_BEGIN) && SetEndOfFile(*h);
    auto err = ok ? std::string() : last_error_text();
    CloseHandle(*h);
    if (!ok)
        return std::unexpected(err);
    return {};
}

std::expected<void, std::string> append_to_plain_file(const std::filesystem::path& path,
                                                      std::string_view bytes) {
    // OPEN_ALWAYS creates a missing file; FILE_APPEND_DATA puts every write at the current end of
    // the file.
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

namespace {

// Writes all of `bytes` to `fd`, flushes them to the storage device and closes `fd`.
std::expected<void, std::string> write_all_durably_and_close(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A short write just advances `done`; EINTR retries the same write, and any other error
        // closes the descriptor and reports.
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
    // A failing close is reported too, since some file systems report write errors only there.
    if (::close(fd) != 0)
        return std::unexpected(last_error_text());
    return {};
}

} // namespace

std::expected<void, std::string> write_file_durably(const std::filesystem::path& path,
                                                    std::string_view bytes) {
    // O_TRUNC empties an existing file before writing; mode 0644 is reduced by the process umask,
    // and O_CLOEXEC keeps the descriptor out of child processes.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::unexpected(last_error_text());
    return write_all_durably_and_close(fd, bytes);
}

std::expected<std::filesystem::path, std::string>
write_new_temporary_file(const std::filesystem::path& target, std::string_view bytes) {
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path temporary = unique_temporary_path(target);
        // O_EXCL with O_NOFOLLOW: whatever already has the name, a planted link included, is left
        // alone and another name is tried.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only EEXIST tries another name, at most 101 names in all; any other error, ELOOP
            // from a link included, is reported at once.
            if (errno == EEXIST && attempt < kTemporaryNameAttempts)
                continue;
            return std::unexpected(last_error_text());
        }
        if (auto written = write_all_durably_and_close(fd, bytes); !written) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return std::unexpected(written.error());
        }
        return temporary;
    }
}

std::expected<void, std::string> rename_replacing(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) {
    // POSIX rename replaces the target atomically within one file system, which holds because the
    // temporary file sits in the target's own folder.
    if (::rename(from.c_str(), to.c_str()) != 0)
        return std::unexpected(last_error_text());
    return {};
}

namespace {

// Reads from `fd` to its end, refusing more than `limit` bytes, and closes it.
std::expected<std::string, std::string> read_and_close(int fd, std::size_t limit = SIZE_MAX) {
    std::size_t expected = 0;
    struct stat st {};
    // A size of 0 may mean an unknown size (some special file systems report 0), so such a file
    // starts with just kReadRoom bytes of room.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        if (static_cast<unsigned long long>(st.st_size) > limit) {
            ::close(fd);
            return std::unexpected(too_large_text(limit));
        }
        expected = static_cast<std::size_t>(st.st_size);
    }
    // The bytes are read into room that is not filled first (filling a document's megabytes with zeros
    // cost as much as reading them), and the room takes the read that finds the end too: without it the
    // string would grow to twice the file's size, copying every byte, to read nothing.
    std::string bytes;
    std::size_t used = 0;
    // Set inside the read, whose function must not throw; the texts are made after it.
    std::error_code failure;
    bool tooLarge = false;
    bool atEnd = false;
    // For a 1000-byte file the first room is 1064: the read fills 1000, the next read returns 0,
    // and the string ends at 1000 with spare capacity; a file that grew past the room gets 64 KiB
    // more per round.
    for (std::size_t room = expected + kReadRoom; !atEnd && !failure && !tooLarge;
         room = bytes.size() + 65536) {
        // resize_and_overwrite keeps the characters already read and truncates to the returned
        // `used`, so every round resumes at `used` and the bytes past it are never zeroed.
        bytes.resize_and_overwrite(room, [&](char* data, std::size_t size) noexcept {
            while (used < size) {
                const ssize_t n = ::read(fd, data + used, size - used);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    failure = last_error();
                    break;
                }
                if (n == 0) {
                    atEnd = true;
                    break;
                }
                used += static_cast<std::size_t>(n);
                // Stops as soon as `used` passes `limit`; the partial string is thrown away below.
                if (used > limit) {
                    tooLarge = true;
                    break;
                }
            }
            return used;
        });
    }
    ::close(fd);
    if (failure)
        return std::unexpected(system_error_text(failure));
    if (tooLarge)
        return std::unexpected(too_large_text(limit));
    return bytes;
}

// O_NOFOLLOW refuses a symbolic link itself; the check after opening refuses a second hard link,
// a folder, a pipe or a device (O_NONBLOCK keeps a pipe from blocking the open).
std::expected<int, std::string> open_plain(const std::filesystem::path& path, int flags) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link; the mode
    // only matters when the flags include O_CREAT, as the append does.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::unexpected(last_error_text());
    struct stat st {};
    // fstat checks the object actually opened, not the name again, so the entry cannot be swapped
    // for a link between the check and the use.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return std::unexpected(std::string(kNotPlain));
    }
    return fd;
}

} // namespace

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path,
                                                        std::size_t limit) {
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; it changes nothing for a file.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(last_error_text());
    struct stat st {};
    // Folders and devices open here but are refused by this check before anything is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::unexpected(std::string(kNotRegular));
    }
    return read_and_close(fd, limit);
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
    // ftruncate to 0 works on the descriptor that passed the plain-file check; the error text is
    // taken before close can change errno.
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
    // O_APPEND places each write at the end even when others append at the same time; O_CREAT
    // makes a missing file, which then has one link and passes the check.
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
    // Failing to open the folder is ignored, as is the fsync below: the rename has already
    // happened and only its durability is at stake.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

#endif

} // namespace calmora::host::platform
