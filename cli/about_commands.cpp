// calmora-cli check-update (see about_commands.h).
#include "cli/about_commands.h"

#include <QEventLoop>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <ostream>

#include "ui/core/UpdateChecker.h"

namespace calmora::cli {
namespace {

constexpr const char* kUsage = "usage: calmora-cli check-update --current VERSION --endpoint URL\n"
                               "  URL is the release server's origin (http or https, no path), e.g. "
                               "https://staging.example.org\n";

// "scheme://host[:port]" with nothing else; a trailing slash is dropped.
std::optional<std::string> endpointOrigin(const std::string& text) {
    // StrictMode makes QUrl reject malformed text instead of repairing it, so isValid below
    // catches it.
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    const bool webScheme = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (!url.isValid() || !webScheme || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment() || (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return std::nullopt;
    return url.adjusted(QUrl::RemovePath).toString().toStdString();
}

} // namespace

int run_check_update(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string current;
    std::optional<std::string> endpoint;
    // Flags are read as flag/value pairs after the first argument; an unknown flag ends the scan,
    // and a repeated flag keeps its last value.
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--current")
            current = args[i + 1];
        else if (args[i] == "--endpoint")
            endpoint = endpointOrigin(args[i + 1]);
        else
            break;
    }
    // Exactly two pairs are accepted, so a repeated flag leaves the other unset and ends here with
    // exit code 2.
    if (args.size() != 5 || current.empty() || !endpoint) {
        err << kUsage;
        return 2;
    }
    domain::ReleaseAddresses addresses = domain::builtInReleaseAddresses();
    addresses.endpoint = *endpoint;
    core::UpdateChecker checker(addresses, core::UpdateChecker::kDefaultTimeout);
    // The local loop blocks until the callback quits it, so the result is known before returning.
    QEventLoop loop;
    // Stays 1 unless the check succeeds.
    int status = 1;
    checker.checkForUpdate(current, [&](domain::UpdateResult result) {
        if (!result) {
            err << result.error() << "\n";
        } else {
            // An empty inner result means no newer release and prints JSON null, still with exit
            // code 0.
            const nlohmann::json found =
                *result ? nlohmann::json{{"version", (*result)->version}, {"url", (*result)->url}}
                        : nlohmann::json(nullptr);
            out << found.dump() << "\n";
            status = 0;
        }
        loop.quit();
    });
    loop.exec();
    return status;
}

} // namespace calmora::cli
