// Process-wide host state shared by the commands: the per-user folders and the managed states.
#pragma once

#include "host/data_files/host_folders.h"

namespace calmora::host {

struct HostContext {
    HostFolders folders;
    // The pending data-folder selection and the diagnostics state join here as they are built.
};

} // namespace calmora::host
