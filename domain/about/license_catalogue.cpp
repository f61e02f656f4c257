// Licence catalogue reading and the licence browser's filter and selection.
#include "domain/about/license_catalogue.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "domain/i18n/white_space.h"
#include "domain/planner/week_view.h"
#include "domain/shell/shell_state.h"

namespace calmora::domain {
namespace {

using Json = nlohmann::json;

// Thrown by the helpers below and caught only in parseLicenseCatalogue, so the first missing or
// mistyped field ends the read with its reason and no partial catalogue is returned.
struct CatalogueError {
    std::string reason;
};

// Gives a reference into `object`; the assignments in parseLicenseCatalogue copy it into the
// catalogue's own fields.
const std::string& text(const Json& object, const char* key, std::string_view where) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw CatalogueError{std::string(where) + " without a text \"" + key + "\""};
    return it->get_ref<const std::string&>();
}

// A single element that is not a text fails the whole list; an empty list is accepted.
std::vector<std::string> texts(const Json& object, const char* key, std::string_view where) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        throw CatalogueError{std::string(where) + " without a list \"" + key + "\""};
    std::vector<std::string> out;
    for (const Json& v : *it) {
        if (!v.is_string())
            throw CatalogueError{std::string(where) + " with a list \"" + key +
                                 "\" of something else than texts"};
        out.push_back(v.get<std::string>());
    }
    return out;
}

// The reason names only the key, since this is used for the two top-level lists.
const Json& list(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        throw CatalogueError{std::string("no list \"") + key + "\""};
    return *it;
}

} // namespace

std::expected<LicenseCatalogue, std::string> parseLicenseCatalogue(std::string_view json) {
    // Parsing with exceptions turned off makes malformed text a discarded value instead of a
    // throw.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return std::unexpected("the catalogue is not a JSON object");
    const auto schema = root.find("schemaVersion");
    // Only an integer 1 passes; 1.0 is stored as a float by nlohmann and is refused as an unknown
    // schema.
    if (schema == root.end() || !schema->is_number_integer() || schema->get<int>() != 1)
        return std::unexpected("unknown catalogue schema");
    try {
        LicenseCatalogue catalogue;
        catalogue.desktopVersion = text(root, "desktopVersion", "catalogue");
        catalogue.generatedAt = text(root, "generatedAt", "catalogue");
        for (const Json& p : list(root, "packages")) {
            if (!p.is_object())
                throw CatalogueError{"a package that is not an object"};
            LicensedComponent c;
            // The id is read first so every later reason names its package, e.g. "package npm:x@1
            // without a text \"name\""; fields are read in this order, so of several faults the
            // first one here is reported.
            c.id = text(p, "id", "a package");
            const std::string where = "package " + c.id;
            c.ecosystem = text(p, "ecosystem", where);
            c.name = text(p, "name", where);
            c.version = text(p, "version", where);
            c.licenseExpression = text(p, "licenseExpression", where);
            c.licenseIds = texts(p, "licenseIds", where);
            c.notices = texts(p, "notices", where);
            c.source = text(p, "source", where);
            catalogue.packages.push_back(std::move(c));
        }
        for (const Json& l : list(root, "licenses")) {
            if (!l.is_object())
                throw CatalogueError{"a licence that is not an object"};
            LicenseText t;
            t.id = text(l, "id", "a licence");
            const std::string where = "licence " + t.id;
            t.name = text(l, "name", where);
            t.spdx = text(l, "spdx", where);
            t.text = text(l, "text", where);
            catalogue.licenses.push_back(std::move(t));
        }
        return catalogue;
    } catch (const CatalogueError& e) {
        return std::unexpected(e.reason);
    }
}

std::vector<LicensedComponent> filterComponents(const LicenseCatalogue& catalogue, std::string_view search) {
    // A blank or white-space-only search returns a copy of every package; otherwise the needle is
    // trimmed and case-folded once, and each field is folded again for every package.
    const std::string needle = foldCase(trimmed(search));
    if (needle.empty())
        return catalogue.packages;
    std::vector<LicensedComponent> out;
    std::copy_if(catalogue.packages.begin(), catalogue.packages.end(), std::back_inserter(out),
                 [&](const LicensedComponent& c) {
                     // Only these four fields are searched; the id, licence ids, notices and
                     // source are not.
                     const std::initializer_list<const std::string*> fields{&c.name, &c.version, &c.ecosystem,
                                                                            &c.licenseExpression};
                     return std::any_of(fields.begin(), fields.end(), [&](const std::string* field) {
                         return foldCase(*field).find(needle) != std::string::npos;
                     });
                 });
    return out;
}

const LicensedComponent* shownComponent(const std::vector<LicensedComponent>& listed,
                                        std::string_view selectedId) {
    // The returned pointer points into `listed` and stays valid only while that vector is
    // unchanged.
    const auto it = std::find_if(listed.begin(), listed.end(),
                                 [&](const LicensedComponent& c) { return c.id == selectedId; });
    if (it != listed.end())
        return &*it;
    // When the selected id is filtered out, the first listed component is shown without touching
    // the selection.
    return listed.empty() ? nullptr : &listed.front();
}

std::vector<const LicenseText*> licenseTextsOf(const LicenseCatalogue& catalogue,
                                               const LicensedComponent& component) {
    std::vector<const LicenseText*> out;
    for (const std::string& id : component.licenseIds) {
        // A linear search for each id; a repeated id gives its text twice, and the pointers refer
        // into catalogue.licenses.
        const auto it = std::find_if(catalogue.licenses.begin(), catalogue.licenses.end(),
                                     [&](const LicenseText& t) { return t.id == id; });
        if (it != catalogue.licenses.end())
            out.push_back(&*it);
    }
    return out;
}

} // namespace calmora::domain
