// The start-up merge: the stored document, or else data left by earlier versions, or else a new
// document; and the guide view to present first.
#pragma once

#include "domain/guide/guide_rules.h"
#include "domain/session/storage_adapter.h"

namespace calmora::domain {

struct StartupContent {
    CompleteData content;
    std::optional<std::string> expectedRevision;
    domain::GuidePresentation presentation = domain::GuidePresentation::None;
};

// Once a primary document exists the legacy store is not consulted at all: neither a failure to
// read it nor anything stored in it can keep the user's document from loading.
// Without a primary document, a failure to read the legacy store fails the merge, and legacy
// planner data that does not have the shape of the document's records fails it with
// "invalid-document" rather than being half-read (a display range that is missing or null gets the
// default one); legacy guide state of the wrong shape is treated as absent (the guide then starts
// as for data from before it existed).
Result<StartupContent> mergeStartup(const LoadResult& loaded, const Result<LegacyData>& legacy,
                                    const std::string& defaultProfileName);

} // namespace calmora::domain
