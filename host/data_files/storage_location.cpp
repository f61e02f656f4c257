// Resolution of the data folder from the location record, and atomic replacement of files.
#include "host/data_files/storage_location.h"

#include "common/json_format.h"
#include "common/json_read.h"
#include "host/platform/file_io.h"

#include <nlohmann/json.hpp>

namespace calmora::host {
namespace fs = std::filesystem;

namespace {

std::string with_error(const char* message, const std::string& error) {
    return std::string(message) + ": " + error;
}

// This is nlohmann's name for the value's kind, such as "object" or "number", used in the
// corruption message.
const char* json_type_name(const nlohmann::json& v) {
    return v.type_name();
}

} // namespace

// Only a missing record falls back to the default data folder. A record that exists but cannot be
// read or parsed is an error, so a damaged record never silently switches to the default.
std::expected<fs::path, std::string> resolve_data_directory(const HostFolders& folders) {
    if (!folders.config)
        return std::unexpected(with_error("无法定位应用配置目录", folders.config.error()));
    const fs::path record = *folders.config / kLocationRecordName;

    std::error_code ec;
    // A failing status query is treated like an absent record.
    const auto status = fs::status(platform::extended_path(record), ec);
    if (ec || !fs::exists(status)) {
        if (!folders.defaultData)
            return std::unexpected(with_error("无法定位应用数据目录", folders.defaultData.error()));
        return *folders.defaultData;
    }

    auto bytes = platform::read_whole_file(record);
    if (!bytes)
        return std::unexpected(with_error("无法读取数据目录配置", bytes.error()));

    auto parsed = parse_json_text(*bytes);
    if (!parsed)
        return std::unexpected(with_error("数据目录配置已损坏", parsed.error()));
    const nlohmann::json& value = *parsed;
    // The record holds one JSON string, the folder path; any other JSON value is reported as
    // corrupt, together with its kind.
    if (!value.is_string())
        return std::unexpected(with_error(
            "数据目录配置已损坏", std::string("expected a JSON string, found ") + json_type_name(value)));
    return platform::text_to_path(value.get_ref<const std::string&>());
}

// Requires the configuration folder and creates it when absent, then stores the path as a compact
// JSON string through the same atomic replacement that data files use.
std::expected<void, std::string> write_storage_location(const HostFolders& folders,
                                                        const fs::path& directory) {
    if (!folders.config)
        return std::unexpected(with_error("无法定位应用配置目录", folders.config.error()));
    std::error_code ec;
    fs::create_directories(platform::extended_path(*folders.config), ec);
    if (ec)
        return std::unexpected(with_error("无法创建应用配置目录", platform::system_error_text(ec)));
    auto bytes = write_compact_json(nlohmann::json(platform::path_to_text(directory)));
    if (!bytes)
        return std::unexpected(with_error("无法生成数据目录配置", bytes.error()));
    return replace_file_atomically(*folders.config / kLocationRecordName, *bytes);
}

std::expected<void, std::string> replace_file_atomically(const fs::path& target, std::string_view bytes) {
    const fs::path parent = target.parent_path();
    // A bare file name has no parent to hold the temporary file, so it is refused before anything
    // is created.
    if (parent.empty())
        return std::unexpected(std::string("文件路径缺少父目录"));
    std::error_code ec;
    fs::create_directories(platform::extended_path(parent), ec);
    if (ec)
        return std::unexpected(with_error("无法创建数据目录", platform::system_error_text(ec)));

    auto replaced = platform::replace_file_durably(target, bytes);
    if (!replaced) {
        // Each failing step of the durable replacement gets its own message, with the platform's
        // text appended.
        switch (replaced.error().step) {
        case platform::ReplaceStep::Target:
            return std::unexpected(with_error("目标不是普通文件", replaced.error().text));
        case platform::ReplaceStep::Write:
            return std::unexpected(with_error("无法写入临时数据文件", replaced.error().text));
        case platform::ReplaceStep::Rename:
            return std::unexpected(with_error("无法替换主数据文件", replaced.error().text));
        }
    }
    return {};
}

} // namespace calmora::host
