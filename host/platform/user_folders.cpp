// Unicode environment paths, and Windows' known folders.
#include "host/platform/user_folders.h"

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h:
#include <knownfolders.h>
#include <shlobj.h>
#include <system_error>

#include "host/platform/file_io.h"
#endif

namespace calmora::host::platform {

std::optional<std::filesystem::path> environment_path(const char* name) {
#ifdef _WIN32
    const std::string_view narrow(name);
    // Each byte becomes one wide character, which is right only for ASCII names.
    const std::wstring wide(narrow.begin(), narrow.end()); // variable names are ASCII
    // The wide environment keeps values that the ANSI code page cannot hold.
    const wchar_t* value = _wgetenv(wide.c_str());
#else
    const char* value = std::getenv(name);
#endif
    // An unset variable and one set to an empty string both give nullopt, so callers cannot tell
    // the two apart.
    if (!value || !*value)
        return std::nullopt;
    return std::filesystem::path(value);
}

#ifdef _WIN32
std::expected<std::filesystem::path, std::string> known_folder(KnownFolder folder) {
    // Every value other than RoamingAppData selects the local folder.
    const KNOWNFOLDERID& id =
        folder == KnownFolder::RoamingAppData ? FOLDERID_RoamingAppData : FOLDERID_LocalAppData;
    PWSTR path = nullptr;
    // A null token asks for the folder of the user running the program.
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    if (FAILED(result)) {
        CoTaskMemFree(path); // the call may hand out a buffer even when it fails
        // The HRESULT is used as a system error code so the caller gets readable text.
        return std::unexpected(
            system_error_text(std::error_code(static_cast<int>(result), std::system_category())));
    }
    // The path is copied into the result before the shell's buffer is freed.
    std::filesystem::path out(path);
    CoTaskMemFree(path);
    return out;
}
#endif

} // namespace calmora::host::platform
