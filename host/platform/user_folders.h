// The operating system's own answers about the user's folders, in Unicode: a path from the
// environment and, on Windows, the known folders that hold application data.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace calmora::host::platform {

// The environment variable `name` as a path; nullopt when it is unset or empty. On Windows the
// variable is read in UTF-16, so a folder name outside the ANSI code page survives.
std::optional<std::filesystem::path> environment_path(const char* name);

#ifdef _WIN32
enum class KnownFolder { RoamingAppData, LocalAppData };

// The shell's known-folder call (SHGetKnownFolderPath): the folder as the system knows it, never
// an environment variable that may be unset, stale or in the ANSI code page.
std::expected<std::filesystem::path, std::string> known_folder(KnownFolder folder);
#endif

} // namespace calmora::host::platform
