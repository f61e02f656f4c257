// The start-up merge: the stored document, or else data left by earlier versions, or else a new
// document; and the guide view to present first.
#pragma once

#include "ui/core/storage_adapter.h"
#include "ui/guide/guide_rules.h"

namespace calmora::core {

struct StartupContent {
    CompleteData content;
    std::optional<std::string> expectedRevision;
    ui::GuidePresentation presentation = ui::GuidePresentation::None;
};

// Legacy planner data that does not have the shape of the document's records fails the merge
// with "invalid-document" rather than being half-read; legacy guide state of the wrong shape is
// treated as absent (the guide then starts as for data from before it existed).
Result<StartupContent> mergeStartup(const LoadResult& loaded, const LegacyData& legacy,
                                    const std::string& defaultProfileName);

} // namespace calmora::core
