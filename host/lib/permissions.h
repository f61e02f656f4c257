// The permissions the host defines and the ones granted to the main window.
#pragma once

#include <string>
#include <vector>

namespace calmora::host {

struct Permission {
    std::string id;
    std::vector<std::string> allow; // command names
    std::vector<std::string> deny;
};

// The eighteen host commands, in the order of the command table.
const std::vector<std::string>& host_command_names();

// `allow-desktop-data-commands`, then `allow-…`/`deny-…` for every host command, then one
// permission per shell facility (see shell_facility_permissions()).
const std::vector<Permission>& host_permissions();

// Permission ids granted to a window label; empty for every window but `main`.
std::vector<std::string> granted_permissions(const std::string& window);

// Whether `window` may call `command`: some granted permission allows it and none denies it.
bool command_allowed(const std::string& window, const std::string& command);

// "save_png_file" -> "save-png-file"
std::string permission_suffix(const std::string& command);

} // namespace calmora::host
