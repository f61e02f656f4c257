// JSON export and restore, the calendar export, PNG saving and deletion of the saved data.
#include "host/data_files/file_exchange.h"

#include "host/data_files/document_store.h"
#include "host/data_files/storage_location.h"
#include "host/lib/command_registry.h"
#include "host/lib/host_context.h"
#include "host/platform/file_io.h"

namespace calmora::host {
namespace fs = std::filesystem;
using nlohmann::json;

// Returns false when the call brought no path, and true once the document is written. A failed
// write passes the writer's error text through unchanged. The parsed-value overload of
// write_document_file is used here, not the DocumentText one.
std::expected<bool, std::string> export_json_document(const std::optional<fs::path>& chosen,
                                                      const json& document) {
    if (!chosen)
        return false;
    if (auto written = write_document_file(*chosen, document); !written)
        return std::unexpected(written.error());
    return true;
}

// With no path the answer is null rather than an error, so an absent choice is told apart from a
// file that could not be read. Otherwise the answer is the file's parsed value or the reader's
// error text.
std::expected<json, std::string> choose_json_document(const std::optional<fs::path>& chosen) {
    if (!chosen)
        return json(nullptr);
    return read_document_file(*chosen);
}

std::expected<bool, std::string> export_calendar_file(const std::optional<fs::path>& chosen,
                                                      std::string_view text) {
    if (!chosen)
        return false;
    // Through the temporary file and a flushed rename: an export that fails leaves no half calendar that
    // another program would import as if it were whole.
    if (auto written = replace_file_atomically(*chosen, text); !written)
        return std::unexpected(written.error());
    return true;
}

std::expected<bool, std::string> save_png_file(const std::optional<fs::path>& chosen,
                                               const std::vector<std::uint8_t>& bytes) {
    // A missing path answers false, as in the other exports, so the interface can tell it from a
    // failed write.
    if (!chosen)
        return false;
    // Through a temporary file like every other replacement: a write straight to the chosen path
    // would wait forever on a pipe and replace a device's contents.
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto written = replace_file_atomically(*chosen, view); !written)
        return std::unexpected("无法写入图片文件: " + written.error());
    return true;
}

std::expected<void, std::string> delete_saved_data(const HostFolders& folders) {
    // A data folder that cannot be resolved ends the call before anything is removed.
    auto directory = resolve_data_directory(folders);
    if (!directory)
        return std::unexpected(directory.error());
    const fs::path primary = *directory / kPrimaryFileName;
    std::error_code ec;
    // symlink_status counts a link itself, even a dangling one, as present, and remove then
    // deletes the link, not its target. An error while asking leaves the file counted as absent,
    // so it is skipped.
    if (fs::exists(fs::symlink_status(primary, ec))) {
        fs::remove(primary, ec);
        if (ec)
            return std::unexpected("无法删除主数据文件: " + platform::system_error_text(ec));
    }
    // Backups are removed only after the primary file is gone. The first backup that fails stops
    // the loop: later backups stay, and the primary is already deleted.
    auto backups = list_safety_backups(*directory);
    if (!backups)
        return std::unexpected(backups.error());
    for (const auto& backup : *backups) {
        fs::remove(backup, ec);
        if (ec)
            return std::unexpected("无法删除安全备份: " + platform::system_error_text(ec));
    }
    return {};
}

void register_exchange_commands(CommandRegistry& registry, HostContext& context) {
    // Each entry gives the command name, its argument types, the handler and, for the file
    // commands, a DialogRequest built from the arguments. The handler sees the resulting path as
    // call.chosenPath.
    registry.add({"export_json_document",
                  {{"defaultFileName", ArgType::String}, {"document", ArgType::Any}},
                  [](const CommandCall& call) -> CommandResult {
                      auto r = export_json_document(call.chosenPath, call.args.at("document"));
                      if (!r)
                          return std::unexpected(r.error());
                      return Json(*r);
                  },
                  [](const Json& args) {
                      return DialogRequest{DialogKind::SaveFile, "JSON", "json",
                                           args.at("defaultFileName").get<std::string>()};
                  }});
    registry.add({"export_calendar_file",
                  {{"text", ArgType::String}},
                  [](const CommandCall& call) -> CommandResult {
                      auto r = export_calendar_file(call.chosenPath, call.args.at("text").get<std::string>());
                      if (!r)
                          return std::unexpected(r.error());
                      return Json(*r);
                  },
                  [](const Json&) {
                      // The calendar's default file name is fixed, unlike the JSON and PNG
                      // exports, which take theirs from the arguments.
                      return DialogRequest{DialogKind::SaveFile, "iCalendar", "ics", kCalendarFileName};
                  }});
    registry.add(
        {"choose_json_document",
         {},
         [](const CommandCall& call) -> CommandResult { return choose_json_document(call.chosenPath); },
         [](const Json&) {
             return DialogRequest{DialogKind::OpenFile, "JSON", "json", ""};
         }});
    registry.add({"save_png_file",
                  {{"bytes", ArgType::Bytes}, {"defaultFileName", ArgType::String}},
                  [](const CommandCall& call) -> CommandResult {
                      std::vector<std::uint8_t> bytes;
                      // The bytes arrive as a JSON array. Each element is read as unsigned and
                      // cast to one byte before the write.
                      bytes.reserve(call.args.at("bytes").size());
                      for (const auto& b : call.args.at("bytes"))
                          bytes.push_back(static_cast<std::uint8_t>(b.get<unsigned>()));
                      auto r = save_png_file(call.chosenPath, bytes);
                      if (!r)
                          return std::unexpected(r.error());
                      return Json(*r);
                  },
                  [](const Json& args) {
                      return DialogRequest{DialogKind::SaveFile, "PNG", "png",
                                           args.at("defaultFileName").get<std::string>()};
                  }});
    // The context is captured by reference, so it must outlive the registry's handlers.
    registry.add({"delete_saved_data", {}, [&context](const CommandCall&) -> CommandResult {
                      if (auto r = delete_saved_data(context.folders); !r)
                          return std::unexpected(r.error());
                      return Json(nullptr);
                  }});
}

} // namespace calmora::host
