// Loading, revision-checked saving and wholesale replacement of the primary document, with the
// automatic backups made before a replacement.
//
// Both a load and the revision check of a save read the stored file with simdjson's validating parser,
// which is many times faster than nlohmann's on a document of several MB: a load hands its value over
// (fast_json.h), the check only looks at the top-level `revision`. nlohmann's parser stays the
// authority: whenever simdjson refuses a file (including documents nested deeper than allowed), the
// file is parsed again with nlohmann and that verdict and error text are what the caller sees.
#include "host/data_files/document_store.h"

#include "common/json_format.h"
#include "common/json_read.h"
#include "common/simdjson_read.h"
#include "host/data_files/fast_json.h"
#include "host/data_files/storage_location.h"
#include "host/platform/file_io.h"

#include <algorithm>
#include <mutex>
#include <simdjson.h>

namespace calmora::host {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string with_error(const char* message, const std::string& error) {
    return std::string(message) + ": " + error;
}

bool metadata_available(const fs::path& p) {
    std::error_code ec;
    const auto st = fs::status(p, ec);
    return !ec && fs::exists(st);
}

std::expected<json, std::string> parse_document(std::string& bytes) {
    auto parsed = parse_json_text_fast(bytes);
    if (!parsed)
        return std::unexpected(invalid_data_file_json(parsed.error()));
    return parsed;
}

// The bytes this process last wrote to a document file, and the revision they carry. Most revision
// checks find the file as this process left it; comparing the bytes then tells the revision without a
// parse, which is most of the check's cost on a document of several MB. Any difference at all (another
// writer, a sync program, a file changed in place) sends the check to the parser as before.
struct LastWrite {
    std::mutex mutex;
    fs::path path;
    std::string bytes;
    std::optional<std::string> revision;
};
LastWrite& last_write() {
    static LastWrite last;
    return last;
}

void remember_write(const fs::path& path, std::string bytes, std::optional<std::string> revision) {
    auto& last = last_write();
    std::lock_guard lock(last.mutex);
    last.path = path;
    last.bytes = std::move(bytes);
    last.revision = std::move(revision);
}

std::optional<std::optional<std::string>> revision_if_last_written(const fs::path& path,
                                                                   const std::string& bytes) {
    auto& last = last_write();
    std::lock_guard lock(last.mutex);
    if (last.path == path && last.bytes == bytes)
        return last.revision;
    return std::nullopt;
}

// The stored revision of a parsed document: with repeated names the last one counts, as it does for
// nlohmann.
std::optional<std::string> revision_in(simdjson::dom::object object) {
    std::optional<std::string> revision;
    for (auto field : object) {
        if (field.key == "revision") {
            std::string_view text;
            if (field.value.get_string().get(text) == simdjson::SUCCESS)
                revision = std::string(text);
            else
                revision.reset();
        }
    }
    return revision;
}

// The revision a document's text carries, read under the strict reader's rules: simdjson where it reads
// alike, the strict reader (whose error this returns) for whatever it could read otherwise (a NUL byte, a
// byte-order mark, nesting deeper than the limit). The outer optional is empty for JSON that is no object.
// The parser is this call's own: its buffers are some eight times the text's size, and the watch and the
// saves run on the host's thread for the whole run, so a parser kept there would hold them for good.
std::expected<std::optional<std::optional<std::string>>, std::string> text_revision(std::string& text) {
    using Revision = std::optional<std::optional<std::string>>;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parse_json_fast(parser, text, root)) {
        simdjson::dom::object object;
        if (root.get_object().get(object) != simdjson::SUCCESS)
            return Revision{};
        return Revision{revision_in(object)};
    }
    auto value = parse_json_text(text);
    if (!value)
        return std::unexpected(value.error());
    if (!value->is_object())
        return Revision{};
    return Revision{stored_revision(*value)};
}

// Reads a document file and returns only its stored revision.
std::expected<std::optional<std::string>, std::string> read_stored_revision(const fs::path& path) {
    auto bytes = platform::read_whole_file(path);
    if (!bytes)
        return std::unexpected(with_error("无法读取数据文件", bytes.error()));
    if (auto known = revision_if_last_written(path, *bytes))
        return *known;
    auto revision = text_revision(*bytes);
    if (!revision)
        return std::unexpected(invalid_data_file_json(revision.error()));
    return revision->value_or(std::nullopt);
}

// The revision of a document's text, once the text is known to be one JSON object under the strict
// reader's rules.
std::expected<std::optional<std::string>, std::string> checked_text_revision(std::string& text) {
    auto revision = text_revision(text);
    if (!revision)
        return std::unexpected(with_error("无法序列化数据", revision.error()));
    if (!*revision)
        return std::unexpected(with_error("无法序列化数据", "the document is not a JSON object"));
    return **revision;
}

// Replaces the file with `bytes` and reads it back: the file must carry the document's revision.
std::expected<void, std::string> write_document_bytes(const fs::path& path, std::string bytes,
                                                      std::optional<std::string> revision) {
    if (auto replaced = replace_file_atomically(path, bytes); !replaced)
        return replaced;

    auto back = platform::read_whole_file(path);
    if (!back)
        return std::unexpected(with_error("无法读取数据文件", back.error()));
    // Identical bytes parse to the identical value, so the revision check holds without a parse.
    if (*back == bytes) {
        remember_write(path, std::move(bytes), std::move(revision));
        return {};
    }
    auto reread = parse_document(*back);
    if (!reread)
        return std::unexpected(reread.error());
    if (stored_revision(*reread) != revision)
        return std::unexpected(std::string("写入后的数据校验失败"));
    return {};
}

} // namespace

std::optional<std::string> stored_revision(const json& document) {
    if (!document.is_object())
        return std::nullopt;
    auto it = document.find("revision");
    if (it == document.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

std::expected<json, std::string> read_document_file(const fs::path& path) {
    auto bytes = platform::read_whole_file(path);
    if (!bytes)
        return std::unexpected(with_error("无法读取数据文件", bytes.error()));
    return parse_document(*bytes);
}

std::expected<void, std::string> write_document_file(const fs::path& path, const json& document) {
    auto bytes = write_document_json(document);
    if (!bytes)
        return std::unexpected(with_error("无法序列化数据", bytes.error()));
    return write_document_bytes(path, std::move(*bytes), stored_revision(document));
}

std::expected<void, std::string> write_document_file(const fs::path& path, DocumentText document) {
    auto revision = checked_text_revision(document.bytes);
    if (!revision)
        return std::unexpected(std::move(revision.error()));
    return write_document_bytes(path, std::move(document.bytes), std::move(*revision));
}

std::expected<json, std::string> load_primary_document(const HostFolders& folders, bool asText) {
    auto directory = resolve_data_directory(folders);
    if (!directory)
        return std::unexpected(directory.error());
    json result = json::object();
    result["directory"] = platform::path_to_text(*directory);
    const fs::path primary = *directory / kPrimaryFileName;
    if (!metadata_available(primary)) {
        result["document"] = nullptr;
        return result;
    }
    if (asText) {
        auto bytes = platform::read_whole_file(primary);
        if (!bytes)
            return std::unexpected(with_error("无法读取数据文件", bytes.error()));
        // The padding simdjson reads past the end, made room for here on the host's thread rather than
        // by a copy on the interface's; the read left room for it already. The string is moved into the
        // reply, never copied.
        static_assert(platform::kReadRoom >= simdjson::SIMDJSON_PADDING);
        bytes->reserve(bytes->size() + simdjson::SIMDJSON_PADDING);
        result["documentText"] = std::move(*bytes);
        return result;
    }
    auto read = read_document_file(primary);
    if (!read)
        return std::unexpected(read.error());
    result["document"] = std::move(*read);
    return result;
}

namespace {

// A document is a value to serialise or a text already written (DocumentText); both are stored alike.
template <class Document>
std::expected<void, std::string> save_primary(const HostFolders& folders, Document&& document,
                                              const std::optional<std::string>& expectedRevision,
                                              bool force) {
    auto directory = resolve_data_directory(folders);
    if (!directory)
        return std::unexpected(directory.error());
    const fs::path target = *directory / kPrimaryFileName;

    if (!metadata_available(target)) {
        if (!force && expectedRevision)
            return std::unexpected(std::string("REVISION_CONFLICT"));
    } else if (!force) {
        auto stored = read_stored_revision(target);
        if (!stored)
            return std::unexpected(stored.error());
        if (*stored != expectedRevision)
            return std::unexpected(std::string("REVISION_CONFLICT"));
    }
    return write_document_file(target, std::forward<Document>(document));
}

template <class Document>
std::expected<void, std::string> replace_primary(const HostFolders& folders, Document&& document) {
    auto directory = resolve_data_directory(folders);
    if (!directory)
        return std::unexpected(directory.error());
    if (auto backup = create_safety_backup(*directory); !backup)
        return backup;
    return write_document_file(*directory / kPrimaryFileName, std::forward<Document>(document));
}

template <class Document>
std::expected<void, std::string> save_conflict(const HostFolders& folders, const std::string& fileName,
                                               Document&& document) {
    if (!is_conflict_file_name(fileName))
        return std::unexpected(with_error("无效的冲突文件名", fileName));
    auto directory = resolve_data_directory(folders);
    if (!directory)
        return std::unexpected(directory.error());
    const fs::path target = *directory / fileName;
    std::error_code ec;
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found)
        return std::unexpected(with_error("冲突文件已存在", fileName));
    return write_document_file(target, std::forward<Document>(document));
}

} // namespace

std::expected<void, std::string> save_primary_document(const HostFolders& folders, const json& document,
                                                       const std::optional<std::string>& expectedRevision,
                                                       bool force) {
    return save_primary(folders, document, expectedRevision, force);
}

std::expected<void, std::string> save_primary_document(const HostFolders& folders, DocumentText document,
                                                       const std::optional<std::string>& expectedRevision,
                                                       bool force) {
    return save_primary(folders, std::move(document), expectedRevision, force);
}

std::expected<void, std::string> replace_primary_document(const HostFolders& folders, const json& document) {
    return replace_primary(folders, document);
}

std::expected<void, std::string> replace_primary_document(const HostFolders& folders, DocumentText document) {
    return replace_primary(folders, std::move(document));
}

std::expected<std::optional<std::string>, std::string> read_primary_revision(const HostFolders& folders) {
    auto directory = resolve_data_directory(folders);
    if (!directory)
        return std::unexpected(directory.error());
    const fs::path primary = *directory / kPrimaryFileName;
    if (!metadata_available(primary))
        return std::optional<std::string>{};
    return read_stored_revision(primary);
}

bool is_conflict_file_name(const std::string& fileName) {
    constexpr std::string_view prefix = "calmora-conflict-";
    constexpr std::string_view extension = ".json";
    if (!fileName.starts_with(prefix) || !fileName.ends_with(extension) ||
        fileName.size() <= prefix.size() + extension.size() || fileName.size() > 80)
        return false;
    const std::string_view stamp(fileName.data() + prefix.size(),
                                 fileName.size() - prefix.size() - extension.size());
    return std::all_of(stamp.begin(), stamp.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

std::expected<void, std::string> save_conflict_file(const HostFolders& folders, const std::string& fileName,
                                                    const json& document) {
    return save_conflict(folders, fileName, document);
}

std::expected<void, std::string> save_conflict_file(const HostFolders& folders, const std::string& fileName,
                                                    DocumentText document) {
    return save_conflict(folders, fileName, std::move(document));
}

bool is_beside_file_name(const std::string& fileName) {
    return fileName.starts_with("calmora-data") && fileName.ends_with(".json") &&
           fileName != kPrimaryFileName && fileName.find_first_of("/\\") == std::string::npos &&
           fileName.size() < 256;
}

std::expected<std::vector<std::string>, std::string> list_beside_files(const HostFolders& folders) {
    auto directory = resolve_data_directory(folders);
    if (!directory)
        return std::unexpected(directory.error());
    std::vector<std::string> found;
    std::error_code ec;
    fs::directory_iterator it(*directory, ec);
    if (ec)
        return found; // no folder yet: nothing beside the document
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string name = platform::path_to_text(it->path().filename());
        std::error_code typeError;
        if (is_beside_file_name(name) && it->is_regular_file(typeError))
            found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::expected<json, std::string> read_beside_file(const HostFolders& folders, const std::string& fileName) {
    if (!is_beside_file_name(fileName))
        return std::unexpected(with_error("无效的文件名", fileName));
    auto directory = resolve_data_directory(folders);
    if (!directory)
        return std::unexpected(directory.error());
    return read_document_file(*directory / platform::text_to_path(fileName));
}

std::expected<void, std::string> set_aside_beside_file(const HostFolders& folders,
                                                       const std::string& fileName) {
    if (!is_beside_file_name(fileName))
        return std::unexpected(with_error("无效的文件名", fileName));
    auto directory = resolve_data_directory(folders);
    if (!directory)
        return std::unexpected(directory.error());
    const fs::path from = *directory / platform::text_to_path(fileName);
    std::error_code ec;
    if (fs::symlink_status(from, ec).type() == fs::file_type::not_found)
        return {};
    // Never over another file: a second copy of the same name gets a number.
    fs::path to = *directory / platform::text_to_path("calmora-merged-" + fileName);
    for (int n = 2; fs::symlink_status(to, ec).type() != fs::file_type::not_found; ++n)
        to = *directory / platform::text_to_path("calmora-merged-" + std::to_string(n) + "-" + fileName);
    fs::rename(from, to, ec);
    if (ec && fs::symlink_status(from).type() != fs::file_type::not_found)
        return std::unexpected(with_error("无法移动冲突副本", platform::system_error_text(ec)));
    return {};
}

std::expected<void, std::string> create_safety_backup(const fs::path& folder, SystemNow now) {
    const fs::path primary = folder / kPrimaryFileName;
    if (!metadata_available(primary))
        return {};

    const auto sinceEpoch = now().time_since_epoch();
    if (sinceEpoch.count() < 0)
        return std::unexpected(with_error("系统时间无效", "the system clock is set before the Unix epoch"));
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    const fs::path backup = folder / (std::string(kBackupPrefix) + std::to_string(millis) + ".json");

    // A flushed copy: the backup must survive a power loss that follows the replacement.
    auto bytes = platform::read_whole_file(primary);
    if (!bytes)
        return std::unexpected(with_error("无法创建安全备份", bytes.error()));
    if (auto written = replace_file_atomically(backup, *bytes); !written)
        return std::unexpected(with_error("无法创建安全备份", written.error()));

    auto backups = list_safety_backups(folder);
    if (!backups)
        return std::unexpected(backups.error());
    if (backups->size() > 3) {
        const std::size_t excess = backups->size() - 3;
        for (std::size_t i = 0; i < excess; ++i) {
            std::error_code ec;
            if (!fs::remove((*backups)[i], ec) || ec)
                return std::unexpected(with_error("无法清理旧安全备份", ec ? platform::system_error_text(ec)
                                                                           : "the file was not found"));
        }
    }
    return {};
}

std::expected<std::vector<fs::path>, std::string> list_safety_backups(const fs::path& folder) {
    std::vector<fs::path> found;
    if (!metadata_available(folder))
        return found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return std::unexpected(with_error("无法读取数据目录", platform::system_error_text(ec)));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const fs::path name = it->path().filename();
        const std::string text = platform::path_to_text(name);
        if (text.find("\xEF\xBF\xBD") != std::string::npos && platform::text_to_path(text) != name)
            continue; // not valid Unicode
        if (text.starts_with(kBackupPrefix) && text.ends_with(".json") && text.size() >= 25)
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return platform::path_to_text(a.filename()) < platform::path_to_text(b.filename());
    });
    return found;
}

} // namespace calmora::host
