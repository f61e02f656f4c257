// The pending folder selection and the commands that confirm or withdraw it.
#include "host/data_files/directory_selection.h"

#include <limits>
#include <vector>

#include "host/data_files/document_store.h"
#include "host/data_files/storage_location.h"
#include "host/lib/command_registry.h"
#include "host/lib/host_context.h"
#include "host/platform/file_io.h"

namespace calmora::host {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The first text is returned whenever `state_.lock()` yields nothing. The second is a fixed code
// for an id that is not the one pending, and callers may compare against it.
constexpr const char* kSelectionUnavailable = "目录授权状态不可用";
constexpr const char* kSelectionInvalid = "DIRECTORY_SELECTION_INVALID";

// Any error from `status` (a denied permission, for example) counts as "not there", the same as a
// missing entry.
bool metadata_available(const fs::path& p) {
    std::error_code ec;
    const auto st = fs::status(p, ec);
    return !ec && fs::exists(st);
}

// The spelling of a path with empty and "." components dropped.
std::vector<fs::path> components(const fs::path& p) {
    // Example: "a//b/./" and "a/b" both give {a, b}. A trailing separator yields an empty last
    // element, which is dropped here.
    std::vector<fs::path> out;
    for (const auto& part : p)
        if (!part.empty() && part != ".")
            out.push_back(part);
    return out;
}

// Switching folders leaves the old primary file behind as a second live copy. It goes only when it
// still holds the document the interface holds (`expectedRevision`, the revision the interface last
// loaded or saved there), and only when the old and the new folder differ (otherwise it is the file
// just written). Anything else stays: a document the interface could not load (written by a newer
// version, damaged, or not merged after a failed start) may be the user's only copy of their data,
// and the content moved to the new folder is then not that data.
std::expected<void, std::string> remove_old_primary(const fs::path& oldFolder, const fs::path& target,
                                                    const std::optional<std::string>& expectedRevision) {
    // Without an expected revision the old file is never touched.
    if (!expectedRevision || same_directory(oldFolder, target))
        return {};
    const fs::path old = oldFolder / kPrimaryFileName;
    if (!metadata_available(old))
        return {};
    auto stored = read_document_file(old);
    // An unreadable old file, an invalid one, or one holding another revision stays. This still
    // counts as success, because the switch itself is already recorded.
    if (!stored || stored_revision(*stored) != expectedRevision)
        return {};
    std::error_code ec;
    fs::remove(old, ec);
    // The location is already switched when this fails, so the error says so rather than reporting
    // the whole move as failed.
    if (ec)
        return std::unexpected(std::string("新位置已启用，但无法删除旧主数据文件: ") +
                               platform::system_error_text(ec));
    return {};
}

// Only a string counts. An absent name, null or any other type gives nullopt.
std::optional<std::string> optional_text(const Json& args, const char* name) {
    if (auto it = args.find(name); it != args.end() && it->is_string())
        return it->get<std::string>();
    return std::nullopt;
}

} // namespace

// There is one pending slot. `emplace` replaces any earlier offer, so that offer's id stops being
// accepted. Ids start at `lastIssued + 1`, so the default state never issues 0.
std::expected<std::uint64_t, std::string> PendingDirectorySelection::offer_selection(const fs::path& folder) {
    auto state = state_.lock();
    if (!state)
        return std::unexpected(std::string(kSelectionUnavailable));
    // The counter stops at the maximum instead of wrapping around to reuse ids. Example:
    // constructed with max − 1, one offer gets max and the next offer fails.
    if ((*state)->lastIssued == std::numeric_limits<std::uint64_t>::max())
        return std::unexpected(std::string("目录授权编号已耗尽"));
    const std::uint64_t id = ++(*state)->lastIssued;
    (*state)->pending.emplace(id, folder);
    return id;
}

std::expected<fs::path, std::string> PendingDirectorySelection::take_selection(std::uint64_t id) {
    auto state = state_.lock();
    if (!state)
        return std::unexpected(std::string(kSelectionUnavailable));
    // A wrong id leaves the pending folder in place. The right id empties the slot, so each offer
    // can be confirmed or cancelled only once.
    auto& pending = (*state)->pending;
    if (!pending || pending->first != id)
        return std::unexpected(std::string(kSelectionInvalid));
    fs::path folder = std::move(pending->second);
    pending.reset();
    return folder;
}

std::expected<json, std::string> inspect_directory(const fs::path& folder) {
    json document = nullptr;
    const fs::path primary = folder / kPrimaryFileName;
    // A missing primary file gives a null document. A file that exists but cannot be read or
    // parsed fails the whole inspection.
    if (metadata_available(primary)) {
        auto read = read_document_file(primary);
        if (!read)
            return std::unexpected(read.error());
        document = std::move(*read);
    }
    return json{{"directory", platform::path_to_text(folder)}, {"document", std::move(document)}};
}

bool same_directory(const fs::path& a, const fs::path& b) {
    if (components(a) == components(b))
        return true;
    // Letter case on a case-insensitive volume, links and junctions: only the file system knows.
    std::error_code ec;
    // `equivalent` reports an error when either path does not exist. That counts as "different",
    // so only existing folders can match by identity.
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

std::expected<json, std::string> select_data_directory(PendingDirectorySelection& selection,
                                                       const std::optional<fs::path>& chosen) {
    // A cancelled picker issues no id and leaves any pending selection as it was.
    if (!chosen)
        return json(nullptr);
    std::error_code ec;
    // An error from `is_directory` is reported the same way as a path that is not a folder.
    if (!fs::is_directory(*chosen, ec))
        return std::unexpected(std::string("所选位置不是目录"));
    // The folder is inspected before an id is issued, so a folder whose primary file cannot be
    // read is never offered.
    auto inspected = inspect_directory(*chosen);
    if (!inspected)
        return std::unexpected(inspected.error());
    auto id = selection.offer_selection(*chosen);
    if (!id)
        return std::unexpected(id.error());
    return json{{"selectionId", *id},
                {"directory", std::move((*inspected)["directory"])},
                {"document", std::move((*inspected)["document"])}};
}

std::expected<void, std::string> cancel_data_directory_selection(PendingDirectorySelection& selection,
                                                                 std::uint64_t selectionId) {
    auto taken = selection.take_selection(selectionId);
    if (!taken)
        return std::unexpected(taken.error());
    return {};
}

std::expected<void, std::string> move_data_directory(const HostFolders& folders,
                                                     PendingDirectorySelection& selection,
                                                     std::uint64_t selectionId, const json& document,
                                                     bool replace,
                                                     const std::optional<std::string>& expectedRevision) {
    // The id is consumed first, so any later failure still uses up the selection, and the user
    // must pick the folder again.
    auto target = selection.take_selection(selectionId);
    if (!target)
        return std::unexpected(target.error());
    // The old folder is resolved before the new location is recorded; afterwards it would resolve
    // to the target.
    auto old = resolve_data_directory(folders);
    if (!old)
        return std::unexpected(old.error());
    const fs::path primary = *target / kPrimaryFileName;
    // An existing primary file at the target is overwritten only with `replace`, and only after a
    // safety backup of it succeeds. Without `replace` the call fails with the fixed code
    // TARGET_EXISTS.
    if (metadata_available(primary)) {
        if (!replace)
            return std::unexpected(std::string("TARGET_EXISTS"));
        if (auto backup = create_safety_backup(*target); !backup)
            return backup;
    }
    // The steps run in order: write the file, record the location, then remove the old copy. If
    // recording fails, the new file exists but the old folder stays in use.
    if (auto written = write_document_file(primary, document); !written)
        return written;
    if (auto recorded = write_storage_location(folders, *target); !recorded)
        return recorded;
    return remove_old_primary(*old, *target, expectedRevision);
}

std::expected<void, std::string> use_existing_directory(const HostFolders& folders,
                                                        PendingDirectorySelection& selection,
                                                        std::uint64_t selectionId,
                                                        const std::optional<std::string>& expectedRevision) {
    auto target = selection.take_selection(selectionId);
    if (!target)
        return std::unexpected(target.error());
    const fs::path primary = *target / kPrimaryFileName;
    // The target's primary file must exist and parse. Its content is read only to check it, and is
    // neither returned nor rewritten.
    if (!metadata_available(primary))
        return std::unexpected(std::string("目标目录没有主数据文件"));
    if (auto read = read_document_file(primary); !read)
        return std::unexpected(read.error());
    auto old = resolve_data_directory(folders);
    if (!old)
        return std::unexpected(old.error());
    if (auto recorded = write_storage_location(folders, *target); !recorded)
        return recorded;
    return remove_old_primary(*old, *target, expectedRevision);
}

void register_directory_commands(CommandRegistry& registry, HostContext& context) {
    // Only this command carries a PickFolder dialog request. Its handler takes the folder from
    // `call.chosenPath` rather than from the arguments. The last entry lists the reply's fields,
    // which match what `select_data_directory` returns.
    registry.add({"select_data_directory",
                  {},
                  [&context](const CommandCall& call) -> CommandResult {
                      return select_data_directory(context.selection, call.chosenPath);
                  },
                  [](const Json&) {
                      return DialogRequest{DialogKind::PickFolder, "", "", ""};
                  },
                  false,
                  {"selectionId", "directory", "document"}});
    registry.add({"cancel_data_directory_selection",
                  {{"selectionId", ArgType::UInt64}},
                  [&context](const CommandCall& call) -> CommandResult {
                      return nothing(cancel_data_directory_selection(
                          context.selection, call.args.at("selectionId").get<std::uint64_t>()));
                  }});
    registry.add({"move_data_directory",
                  {{"selectionId", ArgType::UInt64},
                   {"document", ArgType::Any},
                   {"replace", ArgType::Boolean},
                   {"expectedRevision", ArgType::OptionalString}},
                  [&context](const CommandCall& call) -> CommandResult {
                      // `expectedRevision` is declared optional, so it is read with
                      // `optional_text`; when it is absent, the old primary file is left in place.
                      return nothing(move_data_directory(
                          context.folders, context.selection,
                          call.args.at("selectionId").get<std::uint64_t>(), call.args.at("document"),
                          call.args.at("replace").get<bool>(), optional_text(call.args, "expectedRevision")));
                  }});
    registry.add({"use_existing_directory",
                  {{"selectionId", ArgType::UInt64}, {"expectedRevision", ArgType::OptionalString}},
                  [&context](const CommandCall& call) -> CommandResult {
                      return nothing(use_existing_directory(context.folders, context.selection,
                                                            call.args.at("selectionId").get<std::uint64_t>(),
                                                            optional_text(call.args, "expectedRevision")));
                  }});
}

} // namespace calmora::host
