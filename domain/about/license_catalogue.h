// The licence catalogue shipped with the program (generated at build time by
// `scripts/licenses/license_catalogue.py generate`) and the licence browser's rules over it.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace calmora::domain {

struct LicensedComponent {
    std::string id;        // ecosystem ":" name "@" version
    std::string ecosystem; // "debian" (native program) or "npm" (data the interface ships: fonts)
    std::string name;
    std::string version;
    std::string licenseExpression; // SPDX
    std::vector<std::string> licenseIds;
    std::vector<std::string> notices;
    std::string source; // may be empty
};

struct LicenseText {
    std::string id; // "sha256:" + hex digest of text
    std::string name;
    std::string spdx;
    std::string text;
};

struct LicenseCatalogue {
    std::string desktopVersion;
    std::string generatedAt;
    std::vector<LicensedComponent> packages;
    std::vector<LicenseText> licenses;
};

// Reads the catalogue's JSON text (schemaVersion 1); fails with a short English reason.
std::expected<LicenseCatalogue, std::string> parseLicenseCatalogue(std::string_view json);

// The components to list for a search text: all of them when it is blank, otherwise those whose
// name, version, ecosystem or licence expression contains it, ignoring case; catalogue order.
std::vector<LicensedComponent> filterComponents(const LicenseCatalogue& catalogue, std::string_view search);

// The component the detail pane shows: the listed one with the selected id, else the first listed
// one (the selection itself is kept, so clearing the search brings it back); null when none is listed.
const LicensedComponent* shownComponent(const std::vector<LicensedComponent>& listed,
                                        std::string_view selectedId);

// The texts of a component's licence ids in their order; ids without a text are skipped.
std::vector<const LicenseText*> licenseTextsOf(const LicenseCatalogue& catalogue,
                                               const LicensedComponent& component);

} // namespace calmora::domain
