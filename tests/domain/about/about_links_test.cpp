// Support page addresses and the checks before the browser opens anything.
#include <gtest/gtest.h>

#include "domain/about/about_links.h"

namespace calmora::domain {
namespace {

// Feedback and privacy pages sit under the language asked for; the beta terms page stays under
// "en" even when "fr" is asked.
TEST(AboutLinks, SupportPagesFollowTheInterfaceLanguage) {
    EXPECT_EQ(supportPageUrl("https://example.test", SupportLink::Feedback, "en"),
              "https://example.test/en/support");
    EXPECT_EQ(supportPageUrl("https://example.test", SupportLink::Privacy, "zh-CN"),
              "https://example.test/zh-CN/privacy");
    EXPECT_EQ(supportPageUrl("https://example.test", SupportLink::BetaTerms, "fr"),
              "https://example.test/en/beta-terms");
    EXPECT_EQ(supportLinkKey(SupportLink::BetaTerms), "betaTerms");
}

// The scheme is compared without case. Plain http, other schemes, an empty or missing host, user
// info, a space or newline, backslashes, a scheme-relative address and the empty string all get
// the one error text.
TEST(AboutLinks, OnlyHttpsAddressesAreOpened) {
    for (const char* url :
         {"https://example.test", "https://example.test/en/support?x=1#top", "HTTPS://Example.test/a"})
        EXPECT_TRUE(checkExternalUrl(url)) << url;
    for (const char* url : {"http://example.test/", "file:///etc/passwd", "javascript:alert(1)", "https://",
                            "https:///path", "https://user@example.test/", "https://exa mple.test/",
                            "https://example.test/\n", "https:\\\\example.test", "//example.test", ""})
        EXPECT_EQ(checkExternalUrl(url), std::unexpected(std::string("unsupported-external-url"))) << url;
}

// The release's address must equal the download page byte for byte: a trailing slash, another host
// or plain http is refused.
TEST(AboutLinks, AReleaseOpensOnlyTheDownloadPage) {
    const std::string page = "https://example.test/download";
    // On a match, the address itself comes back.
    EXPECT_EQ(checkReleaseUrl({"1.0.0", page}, page), page);
    for (const char* url :
         {"https://example.test/download/", "https://evil.test/download", "http://example.test/download"})
        EXPECT_EQ(checkReleaseUrl({"1.0.0", url}, page),
                  std::unexpected(std::string("untrusted-release-url")))
            << url;
}

} // namespace
} // namespace calmora::domain
