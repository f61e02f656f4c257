// The host's per-user folders: configuration, default data folder and log folder.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace calmora::host {

// Each folder is either known or carries the reason it could not be determined.
struct HostFolders {
    std::expected<std::filesystem::path, std::string> config;
    std::expected<std::filesystem::path, std::string> defaultData;
    std::expected<std::filesystem::path, std::string> logs;

    // All three under one root: root/config, root/data, root/logs.
    static HostFolders underRoot(const std::filesystem::path& root);

    // CALMORA_PROFILE_DIR when it is set, otherwise the platform's standard per-user folders
    // joined with the application identifier.
    static HostFolders detect();
};

} // namespace calmora::host
