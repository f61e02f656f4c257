// Support page addresses and the checks before an outside address is opened.
#include "domain/about/about_links.h"

#include <algorithm>

namespace calmora::domain {

// The fallback return after the switch is reached only for a value outside the three enumerators,
// which then reads as the Feedback key.
std::string_view supportLinkKey(SupportLink link) {
    switch (link) {
    case SupportLink::Feedback:
        return "feedback";
    case SupportLink::Privacy:
        return "privacy";
    case SupportLink::BetaTerms:
        return "betaTerms";
    }
    return "feedback";
}

// As with the key, a value outside the three enumerators falls back to the Feedback page name.
std::string_view supportPageName(SupportLink link) {
    switch (link) {
    case SupportLink::Feedback:
        return "support";
    case SupportLink::Privacy:
        return "privacy";
    case SupportLink::BetaTerms:
        return "beta-terms";
    }
    return "support";
}

std::string supportPageUrl(std::string_view website, SupportLink link, std::string_view language) {
    // Only the exact tag "zh-CN" picks the Chinese pages; "zh", "zh-TW" or an empty language all
    // give "en", so website W with Privacy and "fr" gives W/en/privacy.
    const std::string_view tag = language == "zh-CN" ? "zh-CN" : "en";
    return std::string(website) + "/" + std::string(tag) + "/" + std::string(supportPageName(link));
}

std::expected<std::string, std::string> checkExternalUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    const auto refuse = std::unexpected(std::string("unsupported-external-url"));
    // The scheme is compared without regard to case, as a URL parser would.
    if (url.size() <= kScheme.size() ||
        !std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b + 32 : b); }))
        return refuse;
    // Space, every control byte, DEL and the backslash are refused anywhere in the address; taking
    // the byte as unsigned char keeps bytes above 0x7f, as in UTF-8, from counting as controls.
    if (std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; }))
        return refuse;
    const std::string_view rest = url.substr(kScheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos || authority.front() == ':')
        return refuse;
    return std::string(url);
}

std::expected<std::string, std::string> checkReleaseUrl(const domain::AvailableRelease& release,
                                                        std::string_view downloadPage) {
    // Plain string equality: no case folding and no tolerance for a trailing slash.
    if (release.url != downloadPage)
        return std::unexpected(std::string("untrusted-release-url"));
    return release.url;
}

} // namespace calmora::domain
