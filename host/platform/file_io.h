// Thin wrappers over the operating system's file calls that the data files need and the C++
// library does not offer: durable writes (data flushed before a rename), a folder sync, and reads
// and writes that refuse to go through a link.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/read_limits.h"

namespace calmora::host::platform {

// Text of a system error, as shown after "message: " in the host's error strings.
std::string system_error_text(const std::error_code& ec);

// Room a read leaves past the content of a file whose size was known: a parser that reads a little
// past the end of its text (simdjson) then takes the string as it is, without a copy.
inline constexpr std::size_t kReadRoom = 64;

// The whole content of a regular file (a link to one is followed) of at most `limit` bytes, with at
// least kReadRoom bytes of capacity past it when the file did not grow while it was read. A folder, a
// pipe or a device is refused without waiting for it or reading from it.
std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path,
                                                        std::size_t limit = kMaxDocumentBytes);

// Creates or truncates `path`, writes all bytes and flushes them to the storage device.
std::expected<void, std::string> write_file_durably(const std::filesystem::path& path,
                                                    std::string_view bytes);

// Where a replacing write to `target` must land: `target` itself when nothing is there yet or it is
// a regular file; the final target of a chain of links that ends at a regular file (so the rename
// replaces that file and the link stays, as editors do); an error for anything else (a folder, a
// pipe, a device, a link that leads nowhere), which a writer must then leave as it is.
std::expected<std::filesystem::path, std::string> resolve_write_target(const std::filesystem::path& target);

// Creates a new file under a name of its own beside `target` (unique_temporary_path), never
// opening an existing entry or following a link (O_CREAT|O_EXCL|O_NOFOLLOW; on Windows CREATE_NEW
// on the entry itself), writes all bytes, flushes them to the storage device and returns the
// file's path. On failure nothing of it is left behind.
std::expected<std::filesystem::path, std::string>
write_new_temporary_file(const std::filesystem::path& target, std::string_view bytes);

// Which step of replace_file_durably failed, so that each caller can say it in its own words.
enum class ReplaceStep { Target, Write, Rename };
struct ReplaceFailure {
    ReplaceStep step;
    std::string text;
};

// The one atomic replacement: resolve_write_target, write_new_temporary_file, rename over the
// target, sync the folder; the temporary file is removed when a step fails.
std::expected<void, ReplaceFailure> replace_file_durably(const std::filesystem::path& target,
                                                         std::string_view bytes);

// Renames `from` over `to`, replacing it; on Windows with write-through.
std::expected<void, std::string> rename_replacing(const std::filesystem::path& from,
                                                  const std::filesystem::path& to);

// A hidden temporary name beside `target` that no other write of this process uses:
// ".<target's name>.<process id>-<sequence number>.tmp". Another process may still hold it, so
// it is only ever created exclusively (write_new_temporary_file).
std::filesystem::path unique_temporary_path(const std::filesystem::path& target);

// Makes a rename inside `folder` durable (POSIX); a no-op where the platform has no such call.
void sync_folder(const std::filesystem::path& folder);

// A regular file that is not a link of any kind: no symbolic link (or other reparse point) and no
// second hard link. Folders the user can write into (the diagnostic log folder) may hold links
// whose names look like ours; their targets are none of our business.
bool is_plain_file(const std::filesystem::path& path);

// The whole content of a plain file; a link or a special file is refused, never followed.
std::expected<std::string, std::string> read_plain_file(const std::filesystem::path& path);

// Truncates a plain file to zero length; a link or a special file is refused, never followed.
std::expected<void, std::string> empty_plain_file(const std::filesystem::path& path);

// Appends to a plain file, creating it when missing; a link or a special file is refused.
std::expected<void, std::string> append_to_plain_file(const std::filesystem::path& path,
                                                      std::string_view bytes);

// The form of `path` that Windows' file calls accept beyond 260 characters (MAX_PATH): absolute, with
// backslashes, "." and ".." resolved, behind "\\?\" ("\\?\UNC\" for a network share). Every Windows
// file call of the host takes its path through here; elsewhere the path comes back as it is.
std::filesystem::path extended_path(const std::filesystem::path& path);

// A path as UTF-8 text; characters that cannot be represented become U+FFFD.
std::string path_to_text(const std::filesystem::path& path);

// UTF-8 text to a path.
std::filesystem::path text_to_path(std::string_view text);

} // namespace calmora::host::platform
