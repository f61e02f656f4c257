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

// A document as the interface writes it, already in the file format (domain/document/document_writing.h),
// moved in rather than copied. The host does not trust it: it is written only if it is one JSON object
// under the strict reader's rules (else "无法序列化数据" + the reader's error), and then byte for byte.
struct DocumentText {
    std::string bytes;
};

std::expected<nlohmann::json, std::string> read_document_file(const std::filesystem::path& path);
std::expected<void, std::string> write_document_file(const std::filesystem::path& path,
                                                     const nlohmann::json& document);
std::expected<void, std::string> write_document_file(const std::filesystem::path& path,
                                                     DocumentText document);

// {"directory": text, "document": value or null}. With `asText`, a stored document comes as it is on
// disk, {"directory": text, "documentText": its bytes}, for the interface to parse once straight into its
// model (a file that is no JSON is then the reader's to refuse); without a file, "document" is null.
std::expected<nlohmann::json, std::string> load_primary_document(const HostFolders& folders,
                                                                 bool asText = false);
std::expected<void, std::string> save_primary_document(const HostFolders& folders,
                                                       const nlohmann::json& document,
                                                       const std::optional<std::string>& expectedRevision,
                                                       bool force);
std::expected<void, std::string> save_primary_document(const HostFolders& folders, DocumentText document,
                                                       const std::optional<std::string>& expectedRevision,
                                                       bool force);
std::expected<void, std::string> replace_primary_document(const HostFolders& folders,
                                                          const nlohmann::json& document);
std::expected<void, std::string> replace_primary_document(const HostFolders& folders, DocumentText document);

// The revision the primary document holds now; nullopt when there is no file or no revision in it.
std::expected<std::optional<std::string>, std::string> read_primary_revision(const HostFolders& folders);

// Writes the losing side of a merge clash beside the primary document under `fileName`
// (calmora-conflict-….json); an existing file of that name is never replaced.
std::expected<void, std::string> save_conflict_file(const HostFolders& folders, const std::string& fileName,
                                                    const nlohmann::json& document);
std::expected<void, std::string> save_conflict_file(const HostFolders& folders, const std::string& fileName,
                                                    DocumentText document);
bool is_conflict_file_name(const std::string& fileName);

// Files beside the primary document that sync programs leave: named "calmora-data…json" but not the
// document itself, nor a write in progress. Which of them are conflict copies the interface decides.
bool is_beside_file_name(const std::string& fileName);
std::expected<std::vector<std::string>, std::string> list_beside_files(const HostFolders& folders);
std::expected<nlohmann::json, std::string> read_beside_file(const HostFolders& folders,
                                                            const std::string& fileName);
// Moves a merged copy out of the way under "calmora-merged-<its name>" (never deletes it); a copy that
// is already gone (another machine moved it first) is fine.
std::expected<void, std::string> set_aside_beside_file(const HostFolders& folders,
                                                       const std::string& fileName);

using SystemNow = std::chrono::system_clock::time_point (*)();
std::expected<void, std::string> create_safety_backup(const std::filesystem::path& folder,
                                                      SystemNow now = &std::chrono::system_clock::now);
std::expected<std::vector<std::filesystem::path>, std::string>
list_safety_backups(const std::filesystem::path& folder);

} // namespace calmora::host
