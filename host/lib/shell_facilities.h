// The shell facilities the interface is granted besides the host commands: the application
// version, the system locale, the key-value store of earlier versions and the URL opener. Each is
// a bridge command with a permission of its own.
#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/data_files/host_folders.h"
#include "host/platform/url_opener.h"

namespace calmora::host {

class CommandRegistry;
struct HostContext;

// The address as it will be opened when it lies inside `scope` ("https://host/prefix*"):
// https only, exactly the scope's host, no user information, no explicit port, path under the
// prefix. nullopt for anything else.
std::optional<std::string> url_in_scope(std::string_view url, std::string_view scope);

// Key-value stores kept as one JSON object file per store name in the configuration folder.
// Store names are plain file names starting with "calmora" and ending in ".json", so a store can
// never reach the host's own records in that folder.
class KeyValueStores {
  public:
    std::expected<void, std::string> load(const HostFolders& folders, const std::string& store);
    std::expected<nlohmann::json, std::string> get(const HostFolders& folders, const std::string& store,
                                                   const std::string& key);
    std::expected<void, std::string> set(const HostFolders& folders, const std::string& store,
                                         const std::string& key, nlohmann::json value);
    std::expected<bool, std::string> remove(const HostFolders& folders, const std::string& store,
                                            const std::string& key);
    std::expected<void, std::string> save(const HostFolders& folders, const std::string& store);

  private:
    std::expected<nlohmann::json*, std::string> open(const HostFolders& folders, const std::string& store);
    std::expected<std::filesystem::path, std::string> file_of(const HostFolders& folders,
                                                              const std::string& store) const;

    std::mutex mutex_;
    std::map<std::string, nlohmann::json> stores_;
};

bool valid_store_name(std::string_view name);

// `opener` may be null (the command-line tool): open_url then checks the scope and reports that
// it cannot open anything.
void register_shell_facilities(CommandRegistry& registry, HostContext& context,
                               std::shared_ptr<UrlOpener> opener);

} // namespace calmora::host
