// The outside addresses the about page opens: support and legal pages, the download page of an
// available release, and the one rule for every outside address (https only).
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "domain/about/release_manifest.h"

namespace calmora::domain {

enum class SupportLink { Feedback, Privacy, BetaTerms };

// "feedback", "privacy", "betaTerms": the link keys the page raises.
std::string_view supportLinkKey(SupportLink link);
// Page names: "support", "privacy", "beta-terms".
std::string_view supportPageName(SupportLink link);

// website + "/" + language + "/" + page name; the language is "zh-CN" for "zh-CN", otherwise "en".
std::string supportPageUrl(std::string_view website, SupportLink link, std::string_view language);

// The address, if it may be opened in the browser: an https address with a host, no user part, no
// white space or control characters. Fails with "unsupported-external-url".
std::expected<std::string, std::string> checkExternalUrl(std::string_view url);

// The release's address, if it is exactly the download page. Fails with "untrusted-release-url".
std::expected<std::string, std::string> checkReleaseUrl(const domain::AvailableRelease& release,
                                                        std::string_view downloadPage);

} // namespace calmora::domain
