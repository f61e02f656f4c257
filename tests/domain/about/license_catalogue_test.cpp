// The licence catalogue reader and the licence browser's filter and selection rules.
#include <gtest/gtest.h>

#include "domain/about/license_catalogue.h"

namespace calmora::domain {
namespace {

// Four packages and five licence texts. The second package lists a licence id that no text has,
// and its expression holds MIT. The first package lists its ids in a different order from the
// texts array, which the texts test relies on.
constexpr const char* kCatalogue = R"({
  "schemaVersion": 1, "desktopVersion": "0.1.1-beta.2", "generatedAt": "2026-01-05T08:30:12.345Z",
  "packages": [
    {"id": "debian:libqt6core6@6.4.2+dfsg-10", "ecosystem": "debian", "name": "libqt6core6",
     "version": "6.4.2+dfsg-10", "licenseExpression": "LGPL-3.0-only OR GPL-2.0-only",
     "licenseIds": ["sha256:lgpl", "sha256:gpl"], "notices": ["Copyright (C) The Qt Company Ltd."],
     "source": "https://qt.io"},
    {"id": "debian:libsimdjson14@3.0.1-1", "ecosystem": "debian", "name": "libsimdjson14", "version": "3.0.1-1",
     "licenseExpression": "Apache-2.0 OR MIT", "licenseIds": ["sha256:apache", "sha256:gone"], "notices": [],
     "source": ""},
    {"id": "debian:nlohmann-json3-dev@3.11.2-2", "ecosystem": "debian", "name": "nlohmann-json3-dev",
     "version": "3.11.2-2", "licenseExpression": "MIT", "licenseIds": ["sha256:mit"], "notices": [], "source": ""},
    {"id": "npm:@fontsource/dm-mono@5.3.0", "ecosystem": "npm", "name": "@fontsource/dm-mono", "version": "5.3.0",
     "licenseExpression": "OFL-1.1", "licenseIds": ["sha256:ofl"], "notices": [], "source": ""}
  ],
  "licenses": [
    {"id": "sha256:apache", "name": "Apache License 2.0", "spdx": "Apache-2.0", "text": "Apache"},
    {"id": "sha256:gpl", "name": "GNU General Public License v2.0 only", "spdx": "GPL-2.0-only", "text": "GPL"},
    {"id": "sha256:lgpl", "name": "GNU Lesser General Public License v3.0 only", "spdx": "LGPL-3.0-only", "text": "LGPL"},
    {"id": "sha256:mit", "name": "MIT License", "spdx": "MIT", "text": "MIT"},
    {"id": "sha256:ofl", "name": "SIL Open Font License 1.1", "spdx": "OFL-1.1", "text": "OFL"}
  ]})";

// Names come back in the filter's order, so the filter cases also check that catalogue order is
// kept.
std::vector<std::string> names(const std::vector<LicensedComponent>& list) {
    std::vector<std::string> out;
    for (const auto& c : list)
        out.push_back(c.name);
    return out;
}

// The search is trimmed and compared without case against name, version, ecosystem and licence
// expression; blank input returns every package. "mit" finds the two packages whose expression
// holds MIT, "3.0.1" matches the version 3.0.1-1, and "gpl-2.0" matches only the expression that
// holds GPL-2.0-only.
TEST(LicenseCatalogue, FilterMatchesNameVersionEcosystemOrLicenceIgnoringCase) {
    // ASSERT stops here with the parser's reason, since every case below dereferences the
    // catalogue.
    const auto catalogue = parseLicenseCatalogue(kCatalogue);
    ASSERT_TRUE(catalogue) << catalogue.error();
    struct Case {
        const char* search;
        std::vector<std::string> expected;
    } const cases[] = {
        {"", {"libqt6core6", "libsimdjson14", "nlohmann-json3-dev", "@fontsource/dm-mono"}},
        {"   \t ", {"libqt6core6", "libsimdjson14", "nlohmann-json3-dev", "@fontsource/dm-mono"}},
        {"mit", {"libsimdjson14", "nlohmann-json3-dev"}},
        {"  MIT ", {"libsimdjson14", "nlohmann-json3-dev"}},
        {"NPM", {"@fontsource/dm-mono"}},
        {"3.0.1", {"libsimdjson14"}},
        {"json", {"libsimdjson14", "nlohmann-json3-dev"}},
        {"gpl-2.0", {"libqt6core6"}},
        {"qt.io", {}}, // the source is not searched
        {"zlib", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(filterComponents(*catalogue, c.search)), c.expected) << '"' << c.search << '"';
}

// The selected component stays selected while it is shown. A search that hides it yields what is
// shown instead (here the one package matching "simd"), or nothing when no package matches. With
// no id selected, the first package is shown.
TEST(LicenseCatalogue, TheSelectionSurvivesASearchThatHidesIt) {
    const auto catalogue = *parseLicenseCatalogue(kCatalogue);
    const std::string third = catalogue.packages[2].id;
    EXPECT_EQ(shownComponent(filterComponents(catalogue, ""), third)->id, third);
    EXPECT_EQ(shownComponent(filterComponents(catalogue, "simd"), third)->name, "libsimdjson14");
    EXPECT_EQ(shownComponent(filterComponents(catalogue, " "), third)->id, third);
    EXPECT_EQ(shownComponent(filterComponents(catalogue, "nothing like it"), third), nullptr);
    EXPECT_EQ(shownComponent(filterComponents(catalogue, ""), "")->id, catalogue.packages[0].id);
}

// Texts come in the package's licenseIds order, LGPL before GPL, though the texts array lists GPL
// first. The id with no text is dropped rather than failing the call.
TEST(LicenseCatalogue, TextsFollowTheComponentsIdsAndSkipUnknownOnes) {
    const auto catalogue = *parseLicenseCatalogue(kCatalogue);
    std::vector<std::string> qt, simdjson;
    for (const LicenseText* t : licenseTextsOf(catalogue, catalogue.packages[0]))
        qt.push_back(t->spdx);
    for (const LicenseText* t : licenseTextsOf(catalogue, catalogue.packages[1]))
        simdjson.push_back(t->spdx);
    EXPECT_EQ(qt, (std::vector<std::string>{"LGPL-3.0-only", "GPL-2.0-only"}));
    EXPECT_EQ(simdjson, (std::vector<std::string>{"Apache-2.0"}));
}

// Refused: an empty text, a top-level array, an unknown schema version, a catalogue without
// packages, and a package whose licenseIds holds a number.
TEST(LicenseCatalogue, ADamagedCatalogueIsRefused) {
    for (const char* text :
         {"", "[]", R"({"schemaVersion": 2})",
          R"({"schemaVersion": 1, "desktopVersion": "1", "generatedAt": "x", "licenses": []})",
          R"({"schemaVersion": 1, "desktopVersion": "1", "generatedAt": "x", "licenses": [],
                                 "packages": [{"id": "a", "ecosystem": "npm", "name": "a", "version": "1",
                                   "licenseExpression": "MIT", "licenseIds": [1], "notices": [], "source": ""}]})"})
        EXPECT_FALSE(parseLicenseCatalogue(text)) << text;
}

} // namespace
} // namespace calmora::domain
