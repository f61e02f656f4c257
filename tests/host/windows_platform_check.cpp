// Built only by scripts/check-windows, with the MinGW-w64 cross compiler: a Windows program that
// uses every call of the Qt-free platform files, so that linking it proves they build for Windows
// with the libraries the host names. It is linked, not run (there is no Windows here).
#include <cstdio>

#include "host/platform/file_io.h"
#include "host/platform/user_folders.h"

using namespace calmora::host::platform;

int main() {
    const auto roaming = known_folder(KnownFolder::RoamingAppData);
    const auto local = known_folder(KnownFolder::LocalAppData);
    const auto profile = environment_path("CALMORA_PROFILE_DIR");
    const auto folder = profile.value_or(local.value_or(roaming.value_or(".")));
    const auto file = folder / "calmora-platform-check.txt";
    bool ok = write_file_durably(unique_temporary_path(file), "x").has_value();
    ok = rename_replacing(unique_temporary_path(file), file).has_value() && ok;
    ok = append_to_plain_file(file, "y").has_value() && ok;
    ok = is_plain_file(file) && read_plain_file(file).has_value() && read_whole_file(file).has_value() && ok;
    ok = empty_plain_file(file).has_value() && ok;
    sync_folder(folder);
    std::puts(path_to_text(text_to_path(path_to_text(file))).c_str());
    std::puts(system_error_text(std::error_code()).c_str());
    return ok ? 0 : 1;
}
