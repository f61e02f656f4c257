// The data folder, its location record and the atomic file replacement every host write uses.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/data_files/host_folders.h"

namespace calmora::host {

inline constexpr const char* kLocationRecordName = "storage-location.json";
inline constexpr const char* kPrimaryFileName = "calmora-data.json";

std::expected<std::filesystem::path, std::string> resolve_data_directory(const HostFolders& folders);

std::expected<void, std::string> write_storage_location(const HostFolders& folders,
                                                        const std::filesystem::path& directory);

// Writes `bytes` to a new temporary file of its own beside `target`, flushes it to disk and renames
// it over the target; replacements into one folder, from this process or another, never share a
// temporary file. A link to a regular file is written through; a target that exists and is neither
// a regular file nor such a link is refused with nothing changed.
std::expected<void, std::string> replace_file_atomically(const std::filesystem::path& target,
                                                         std::string_view bytes);

} // namespace calmora::host
