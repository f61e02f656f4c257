// Files the user exchanges with the host through native dialogs (JSON exports and restores, PNG
// images, the calendar export) and the deletion of the saved data. A cancelled dialog is an ordinary result.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/data_files/host_folders.h"

namespace calmora::host {

class CommandRegistry;
struct HostContext;

// Each takes the dialog's answer; nullopt means the user cancelled.
std::expected<bool, std::string> export_json_document(const std::optional<std::filesystem::path>& chosen,
                                                      const nlohmann::json& document);
std::expected<nlohmann::json, std::string>
choose_json_document(const std::optional<std::filesystem::path>& chosen);
// The calendar export: the interface's iCalendar text, replaced atomically and flushed like the document.
inline constexpr const char* kCalendarFileName = "calmora-calendar.ics";
std::expected<bool, std::string> export_calendar_file(const std::optional<std::filesystem::path>& chosen,
                                                      std::string_view text);
std::expected<bool, std::string> save_png_file(const std::optional<std::filesystem::path>& chosen,
                                               const std::vector<std::uint8_t>& bytes);

std::expected<void, std::string> delete_saved_data(const HostFolders& folders);

void register_exchange_commands(CommandRegistry& registry, HostContext& context);

} // namespace calmora::host
