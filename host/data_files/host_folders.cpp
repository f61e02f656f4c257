// Where the per-user folders are. Only their layout below the bases is fixed; the bases are the
// platform's own (roaming application data for configuration and data on Windows, local for logs).
#include "host/data_files/host_folders.h"

#include "host/lib/app_identity.h"
#include "host/platform/user_folders.h"

#ifndef _WIN32
#include <QStandardPaths>
#include <QString>
#endif

namespace calmora::host {
namespace {

#ifndef _WIN32
// Asks Qt for the writable location of this kind; an empty answer becomes an error instead of an
// empty relative path.
std::expected<std::filesystem::path, std::string> base(QStandardPaths::StandardLocation location) {
    const QString dir = QStandardPaths::writableLocation(location);
    if (dir.isEmpty())
        return std::unexpected(std::string("the platform reports no folder of this kind"));
    // Converted through UTF-16 so that names outside ASCII reach std::filesystem unchanged.
    return std::filesystem::path(dir.toStdU16String());
}
#endif

// An error in the base passes through untouched, so each folder keeps the reason from its own
// lookup.
std::expected<std::filesystem::path, std::string> join(std::expected<std::filesystem::path, std::string> b,
                                                       std::initializer_list<const char*> parts) {
    if (!b)
        return b;
    auto p = *b;
    for (const char* part : parts)
        p /= part;
    return p;
}

} // namespace

HostFolders HostFolders::underRoot(const std::filesystem::path& root) {
    return {root / "config", root / "data", root / "logs"};
}

HostFolders HostFolders::detect() {
    // The override root is made absolute and used as given, without the application identifier
    // added.
    if (auto root = platform::environment_path("CALMORA_PROFILE_DIR"))
        return underRoot(std::filesystem::absolute(*root));
#ifdef _WIN32
    const auto roaming = platform::known_folder(platform::KnownFolder::RoamingAppData);
    const auto local = platform::known_folder(platform::KnownFolder::LocalAppData);
    // Configuration sits directly in the roaming identifier folder with data below it, while logs
    // go to the local base.
    return {join(roaming, {kIdentifier}), join(roaming, {kIdentifier, "data"}),
            join(local, {kIdentifier, "logs"})};
#else
    // Here logs share the data base, as a sibling of the data folder.
    return {join(base(QStandardPaths::GenericConfigLocation), {kIdentifier}),
            join(base(QStandardPaths::GenericDataLocation), {kIdentifier, "data"}),
            join(base(QStandardPaths::GenericDataLocation), {kIdentifier, "logs"})};
#endif
}

} // namespace calmora::host
