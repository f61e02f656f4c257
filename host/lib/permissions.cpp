// Permission data. The window grants are fixed at build time.
#include "host/lib/permissions.h"

#include <algorithm>

#include "host/lib/app_identity.h"

namespace calmora::host {

// Built once on first use and returned by reference. host_permissions() and the main window's
// group grant both derive from this list, so a name added here gets its own allow-/deny- pair and
// joins allow-desktop-data-commands.
const std::vector<std::string>& host_command_names() {
    static const std::vector<std::string> names = {
        "load_primary_document",
        "save_primary_document",
        "replace_primary_document",
        "watch_primary_document",
        "save_conflict_file",
        "read_conflict_copy",
        "set_aside_conflict_copy",
        "select_data_directory",
        "cancel_data_directory_selection",
        "move_data_directory",
        "use_existing_directory",
        "choose_json_document",
        "export_json_document",
        "export_calendar_file",
        "save_png_file",
        "delete_saved_data",
        "get_diagnostics_status",
        "set_diagnostics_enabled",
        "record_diagnostic_event",
        "acknowledge_diagnostic_incident",
        "export_diagnostics",
        "clear_diagnostic_logs",
        "restart_application",
    };
    return names;
}

// Only underscores are rewritten; every other character is kept as it is.
std::string permission_suffix(const std::string& command) {
    std::string s = command;
    std::replace(s.begin(), s.end(), '_', '-');
    return s;
}

// Shell facilities the interface is granted besides the host commands. Each is one bridge
// command guarded by one permission of the same name pattern.
static const std::vector<Permission>& facility_permissions() {
    static const std::vector<Permission> list = {
        {"app:allow-version", {"app_version"}, {}}, {"os:allow-locale", {"os_locale"}, {}},
        {"store:allow-load", {"store_load"}, {}},   {"store:allow-get", {"store_get"}, {}},
        {"store:allow-set", {"store_set"}, {}},     {"store:allow-delete", {"store_delete"}, {}},
        {"store:allow-save", {"store_save"}, {}},   {"opener:allow-open-url", {"open_url"}, {}},
    };
    return list;
}

const std::vector<Permission>& host_permissions() {
    // Built once by an immediately invoked lambda. The order is the group permission, then an
    // allow/deny pair per command, then the facility permissions. With the 23 names and 8
    // facilities above that makes 1 + 46 + 8 = 55 entries.
    static const std::vector<Permission> list = [] {
        std::vector<Permission> out;
        out.push_back({"allow-desktop-data-commands", host_command_names(), {}});
        for (const auto& c : host_command_names()) {
            out.push_back({"allow-" + permission_suffix(c), {c}, {}});
            // A deny- permission has an empty allow list, so granting it can only take a command
            // away.
            out.push_back({"deny-" + permission_suffix(c), {}, {c}});
        }
        for (const auto& p : facility_permissions())
            out.push_back(p);
        return out;
    }();
    return list;
}

std::vector<std::string> granted_permissions(const std::string& window) {
    // Any other label gets no grants, so command_allowed() is false for every command it asks for.
    if (window != kMainWindowLabel)
        return {};
    // The grant is the group permission plus every facility permission; none of the per-command
    // allow-/deny- ids are granted here.
    std::vector<std::string> out = {"allow-desktop-data-commands"};
    for (const auto& p : facility_permissions())
        out.push_back(p.id);
    return out;
}

// Each granted id is looked up in host_permissions(), and ids with no definition are skipped. A
// deny match anywhere returns false at once, even after an earlier allow. Example: main window and
// "open_url": the group does not list it, "opener:allow-open-url" allows it, nothing denies it, so
// the result is true.
bool command_allowed(const std::string& window, const std::string& command) {
    bool allowed = false;
    for (const auto& id : granted_permissions(window)) {
        auto it = std::find_if(host_permissions().begin(), host_permissions().end(),
                               [&](const Permission& p) { return p.id == id; });
        if (it == host_permissions().end())
            continue;
        if (std::find(it->deny.begin(), it->deny.end(), command) != it->deny.end())
            return false;
        if (std::find(it->allow.begin(), it->allow.end(), command) != it->allow.end())
            allowed = true;
    }
    return allowed;
}

} // namespace calmora::host
