// app_version, os_locale, store_load/get/set/delete/save and open_url.
#include "host/lib/shell_facilities.h"

#include <QLocale>
#include <QUrl>
#include <algorithm>

#include "common/json_format.h"
#include "common/json_read.h"
#include "host/data_files/storage_location.h"
#include "host/lib/app_identity.h"
#include "host/lib/command_registry.h"
#include "host/lib/host_context.h"
#include "host/lib/update_addresses.h"
#include "host/platform/file_io.h"

namespace calmora::host {
namespace fs = std::filesystem;
using nlohmann::json;

std::optional<std::string> url_in_scope(std::string_view url, std::string_view scope) {
    constexpr std::string_view kHttps = "https://";
    if (!scope.starts_with(kHttps) || !scope.ends_with('*'))
        return std::nullopt;
    const std::string_view rest = scope.substr(kHttps.size(), scope.size() - kHttps.size() - 1);
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const QString scopeHost = QString::fromUtf8(rest.substr(0, slash));
    const QString scopePrefix = QString::fromUtf8(rest.substr(slash));

    // Anything a lenient parser might read differently is refused outright.
    if (std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; }))
        return std::nullopt;
    const QUrl parsed(QString::fromUtf8(url), QUrl::StrictMode);
    // A port of -1 means none was written, so even an explicit ":443" is refused. The host must
    // equal the scope's host exactly, so subdomains do not match.
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("https") || !parsed.userInfo().isEmpty() ||
        parsed.port() != -1 || parsed.host(QUrl::FullyEncoded) != scopeHost)
        return std::nullopt;
    // A browser removes dot segments, decoded ones included, so "/prefix/%2e%2e/x" leaves the prefix.
    const QString decoded = parsed.path(QUrl::FullyDecoded);
    if (!parsed.path(QUrl::FullyEncoded).startsWith(scopePrefix) || decoded.contains(QLatin1String("/../")) ||
        decoded.endsWith(QLatin1String("/..")) || decoded.contains(QLatin1String("/./")))
        return std::nullopt;
    // The caller gets the re-encoded form from the parser, not the text it passed in.
    return parsed.toString(QUrl::FullyEncoded).toStdString();
}

bool valid_store_name(std::string_view name) {
    // No '/' or '\' can pass the character check below, so a name can never leave the
    // configuration folder. Example: "calmora-settings.json" passes; "Calmora.json" fails the
    // prefix and uppercase checks.
    if (!name.starts_with("calmora") || !name.ends_with(".json") || name.size() > 128)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

std::expected<fs::path, std::string> KeyValueStores::file_of(const HostFolders& folders,
                                                             const std::string& store) const {
    // The name is checked before the folder, so a bad name is reported even when the configuration
    // folder is unknown.
    if (!valid_store_name(store))
        return std::unexpected("invalid store name: " + store);
    if (!folders.config)
        return std::unexpected("locate configuration folder: " + folders.config.error());
    return *folders.config / store;
}

std::expected<void, std::string> KeyValueStores::load(const HostFolders& folders, const std::string& store) {
    auto file = file_of(folders, store);
    if (!file)
        return std::unexpected(file.error());
    json content = json::object();
    std::error_code ec;
    // A missing file, or one whose status cannot be read, gives an empty object rather than an
    // error.
    if (fs::exists(fs::status(*file, ec))) {
        auto bytes = platform::read_whole_file(*file);
        if (!bytes)
            return std::unexpected("read store: " + bytes.error());
        auto parsed = parse_json_text(*bytes);
        if (!parsed)
            return std::unexpected("store file is damaged: " + parsed.error());
        content = std::move(*parsed);
        if (!content.is_object())
            return std::unexpected(std::string("store file is damaged: not a JSON object"));
    }
    // Reading and parsing run without the lock; only the map write holds it. A load replaces any
    // cached content, so changes from set or remove that were not yet saved are dropped.
    std::lock_guard lock(mutex_);
    stores_[store] = std::move(content);
    return {};
}

// Returns a pointer into the map; std::map nodes stay put across inserts, so it remains valid.
// Callers still take the lock before touching the object.
std::expected<json*, std::string> KeyValueStores::open(const HostFolders& folders, const std::string& store) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = stores_.find(store); it != stores_.end())
            return &it->second;
    }
    // The lock is released between the lookup and the load, so two callers may both load; the
    // later one replaces the content.
    if (auto loaded = load(folders, store); !loaded)
        return std::unexpected(loaded.error());
    std::lock_guard lock(mutex_);
    return &stores_[store];
}

std::expected<json, std::string> KeyValueStores::get(const HostFolders& folders, const std::string& store,
                                                     const std::string& key) {
    auto content = open(folders, store);
    if (!content)
        return std::unexpected(content.error());
    std::lock_guard lock(mutex_);
    auto it = (*content)->find(key);
    // A missing key and a stored null both read back as JSON null.
    return it == (*content)->end() ? json(nullptr) : *it;
}

std::expected<void, std::string> KeyValueStores::set(const HostFolders& folders, const std::string& store,
                                                     const std::string& key, json value) {
    auto content = open(folders, store);
    if (!content)
        return std::unexpected(content.error());
    std::lock_guard lock(mutex_);
    (**content)[key] = std::move(value);
    return {};
}

std::expected<bool, std::string> KeyValueStores::remove(const HostFolders& folders, const std::string& store,
                                                        const std::string& key) {
    auto content = open(folders, store);
    if (!content)
        return std::unexpected(content.error());
    std::lock_guard lock(mutex_);
    // True only when the key existed and was erased.
    return (*content)->erase(key) > 0;
}

// Writes the cached content. A store never opened in this process is read from its file first and
// written back unchanged.
std::expected<void, std::string> KeyValueStores::save(const HostFolders& folders, const std::string& store) {
    auto file = file_of(folders, store);
    if (!file)
        return std::unexpected(file.error());
    auto content = open(folders, store);
    if (!content)
        return std::unexpected(content.error());
    std::expected<std::string, std::string> bytes;
    {
        std::lock_guard lock(mutex_);
        // Serialization holds the lock so no concurrent set changes the object mid-write; the file
        // write itself runs unlocked.
        bytes = write_document_json(**content);
    }
    if (!bytes)
        return std::unexpected("serialize store: " + bytes.error());
    // Shares the atomic replacement's temporary name with the location record in this folder;
    // safe because every host command runs on the one host worker.
    return replace_file_atomically(*file, *bytes);
}

namespace {

// at() throws on a missing argument and get<std::string>() throws on a non-string one.
std::string text_arg(const CommandCall& call, const char* name) {
    return call.args.at(name).get<std::string>();
}

} // namespace

void register_shell_facilities(CommandRegistry& registry, HostContext& context,
                               std::shared_ptr<UrlOpener> opener) {
    registry.add({"app_version", {}, [](const CommandCall&) -> CommandResult { return Json(kVersion); }});
    registry.add({"os_locale", {}, [](const CommandCall&) -> CommandResult {
                      // The full tag: without its script, Simplified Chinese for Hong Kong ("zh-Hans-HK")
                      // would read as the territory's usual Traditional Chinese.
                      const QLocale system = QLocale::system();
                      // For the C locale or no language the command answers null rather than a
                      // tag.
                      if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
                          return Json(nullptr);
                      QStringList parts{QLocale::languageToCode(system.language())};
                      // The script is added only when it differs from the usual script for this
                      // language and territory, so a German locale in Germany gives "de-DE".
                      if (system.script() !=
                          QLocale(system.language(), system.territory()).script()) // not the usual one
                          parts << QLocale::scriptToCode(system.script());
                      // With no territory the tag stays language-only, or language-script.
                      if (system.territory() != QLocale::AnyTerritory)
                          parts << QLocale::territoryToCode(system.territory());
                      return Json(parts.join(QLatin1Char('-')).toStdString());
                  }});

    auto& stores = context.stores;
    auto& folders = context.folders;
    registry.add({"store_load", {{"store", ArgType::String}}, [&](const CommandCall& call) -> CommandResult {
                      // Forces a reread from disk.
                      return nothing(stores.load(folders, text_arg(call, "store")));
                  }});
    registry.add({"store_get",
                  {{"store", ArgType::String}, {"key", ArgType::String}},
                  [&](const CommandCall& call) -> CommandResult {
                      return stores.get(folders, text_arg(call, "store"), text_arg(call, "key"));
                  }});
    registry.add({"store_set",
                  {{"store", ArgType::String}, {"key", ArgType::String}, {"value", ArgType::Any}},
                  [&](const CommandCall& call) -> CommandResult {
                      return nothing(stores.set(folders, text_arg(call, "store"), text_arg(call, "key"),
                                                call.args.at("value")));
                  }});
    registry.add({"store_delete",
                  {{"store", ArgType::String}, {"key", ArgType::String}},
                  [&](const CommandCall& call) -> CommandResult {
                      // Answers true or false, so the interface can tell whether the key existed.
                      auto r = stores.remove(folders, text_arg(call, "store"), text_arg(call, "key"));
                      if (!r)
                          return std::unexpected(r.error());
                      return Json(*r);
                  }});
    registry.add({"store_save", {{"store", ArgType::String}}, [&](const CommandCall& call) -> CommandResult {
                      return nothing(stores.save(folders, text_arg(call, "store")));
                  }});

    registry.add({"open_url", {{"url", ArgType::String}}, [opener](const CommandCall& call) -> CommandResult {
                      // The scope is checked before the opener, so without an opener an
                      // out-of-scope address still gets the scope error.
                      auto url = url_in_scope(text_arg(call, "url"), kOpenerScope);
                      if (!url)
                          return std::unexpected(std::string("url not allowed by the opener scope"));
                      if (!opener)
                          return std::unexpected(std::string("no browser can be opened from here"));
                      // The opener receives the normalized address that url_in_scope() returned.
                      if (!opener->open(*url))
                          return std::unexpected(std::string("could not open the url"));
                      return Json(nullptr);
                  }});
}

} // namespace calmora::host
