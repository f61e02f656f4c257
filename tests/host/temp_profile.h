// A temporary profile root for tests: the folders the host derives from CALMORA_PROFILE_DIR, inside
// one temporary folder that goes when the test ends.
#pragma once

#include "host/data_files/host_folders.h"
#include "tests/support/test_files.h"

namespace calmora::testing {

class TempProfile {
  public:
    const std::filesystem::path& root() const { return folder_.path(); }
    host::HostFolders folders() const { return host::HostFolders::underRoot(root()); }
    std::filesystem::path config() const { return root() / "config"; }
    std::filesystem::path data() const { return root() / "data"; }

  private:
    TempFolder folder_{"calmora-profile"};
};

} // namespace calmora::testing
