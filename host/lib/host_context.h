// Process-wide host state shared by the commands: the per-user folders and the managed states.
#pragma once

#include "host/data_files/directory_selection.h"
#include "host/data_files/host_folders.h"
#include "host/diagnostics/diagnostics.h"
#include "host/lib/shell_facilities.h"

namespace calmora::host {

struct HostContext {
    HostFolders folders;
    // Created empty before anything else; ids are unique for the process's lifetime.
    PendingDirectorySelection selection;
    // Filled in by the diagnostics start-up (the setup step).
    DiagnosticsState diagnostics;
    KeyValueStores stores;
};

} // namespace calmora::host
