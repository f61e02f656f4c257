// Thin wrappers over the operating system's file calls that the data files need and the C++
// library does not offer: durable writes (data flushed before a rename) and a folder sync.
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

// Makes a rename inside `folder` durable (POSIX); a no-op where the platform has no such call.
void sync_folder(const std::filesystem::path& folder);

// A path as UTF-8 text; characters that cannot be represented become U+FFFD.
std::string path_to_text(const std::filesystem::path& path);

// UTF-8 text to a path.
std::filesystem::path text_to_path(std::string_view text);

} // namespace calmora::host::platform
