// Moving the data folder in two steps: the user picks a folder, sees what it holds, then confirms
// a move or a switch, or withdraws. Confirmations carry only the id of a folder the host itself
// offered, never a path.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/data_files/host_folders.h"
#include "host/lib/guarded.h"

namespace calmora::host {

class CommandRegistry;
struct HostContext;

class PendingDirectorySelection {
  public:
    // `lastIssued` lets a test start near the end of the id range.
    explicit PendingDirectorySelection(std::uint64_t lastIssued = 0) : state_(State{lastIssued, {}}) {}

    std::expected<std::uint64_t, std::string> offer_selection(const std::filesystem::path& folder);
    std::expected<std::filesystem::path, std::string> take_selection(std::uint64_t id);

  private:
    struct State {
        std::uint64_t lastIssued = 0;
        std::optional<std::pair<std::uint64_t, std::filesystem::path>> pending;
    };
    Guarded<State> state_;
};

// {"directory": text, "document": value or null} for a folder's primary file.
std::expected<nlohmann::json, std::string> inspect_directory(const std::filesystem::path& folder);

// Equal spellings (ignoring repeated or trailing separators and "." components), or two existing
// paths that name the same folder on disk.
bool same_directory(const std::filesystem::path& a, const std::filesystem::path& b);

// `chosen` is the picker's answer; nullopt when the user cancelled (the result is then null).
std::expected<nlohmann::json, std::string>
select_data_directory(PendingDirectorySelection& selection,
                      const std::optional<std::filesystem::path>& chosen);
std::expected<void, std::string> cancel_data_directory_selection(PendingDirectorySelection& selection,
                                                                 std::uint64_t selectionId);
// Both switch to the selected folder. The old folder's primary file is then deleted only when it
// still holds the revision `expectedRevision` (what the caller last loaded or saved there); without
// one it stays where it is.
std::expected<void, std::string> move_data_directory(const HostFolders& folders,
                                                     PendingDirectorySelection& selection,
                                                     std::uint64_t selectionId,
                                                     const nlohmann::json& document, bool replace,
                                                     const std::optional<std::string>& expectedRevision);
std::expected<void, std::string> use_existing_directory(const HostFolders& folders,
                                                        PendingDirectorySelection& selection,
                                                        std::uint64_t selectionId,
                                                        const std::optional<std::string>& expectedRevision);

void register_directory_commands(CommandRegistry& registry, HostContext& context);

} // namespace calmora::host
