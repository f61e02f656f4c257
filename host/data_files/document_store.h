// The primary document and its automatic safety backups.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/data_files/host_folders.h"

namespace calmora::host {

inline constexpr const char* kBackupPrefix = "calmora-auto-backup-";

// The top-level `revision` string of a document, if it has one.
std::optional<std::string> stored_revision(const nlohmann::json& document);

std::expected<nlohmann::json, std::string> read_document_file(const std::filesystem::path& path);
std::expected<void, std::string> write_document_file(const std::filesystem::path& path,
                                                     const nlohmann::json& document);

// {"directory": text, "document": value or null}
std::expected<nlohmann::json, std::string> load_primary_document(const HostFolders& folders);
std::expected<void, std::string> save_primary_document(const HostFolders& folders,
                                                       const nlohmann::json& document,
                                                       const std::optional<std::string>& expectedRevision,
                                                       bool force);
std::expected<void, std::string> replace_primary_document(const HostFolders& folders,
                                                          const nlohmann::json& document);

using SystemNow = std::chrono::system_clock::time_point (*)();
std::expected<void, std::string> create_safety_backup(const std::filesystem::path& folder,
                                                      SystemNow now = &std::chrono::system_clock::now);
std::expected<std::vector<std::filesystem::path>, std::string>
list_safety_backups(const std::filesystem::path& folder);

} // namespace calmora::host
