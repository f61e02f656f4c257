// Thin wrappers over the operating system's file calls that the data files need and the C++
// library does not offer: durable writes (data flushed before a rename), a folder sync, and reads
// and writes that refuse to go through a link.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace calmora::host::platform {

// Text of a system error, as shown after "message: " in the host's error strings.
std::string system_error_text(const std::error_code& ec);

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path);

// Creates or truncates `path`, writes all bytes and flushes them to the storage device.
std::expected<void, std::string> write_file_durably(const std::filesystem::path& path,
                                                    std::string_view bytes);

// Renames `from` over `to`, replacing it; on Windows with write-through.
std::expected<void, std::string> rename_replacing(const std::filesystem::path& from,
                                                  const std::filesystem::path& to);

// A temporary path beside `target` that no other write uses, in this process or another:
// "<target's stem>.<process id>-<sequence number>.tmp".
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

// A path as UTF-8 text; characters that cannot be represented become U+FFFD.
std::string path_to_text(const std::filesystem::path& path);

// UTF-8 text to a path.
std::filesystem::path text_to_path(std::string_view text);

} // namespace calmora::host::platform
