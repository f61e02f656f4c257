// Start-up merge of the stored document with legacy data.
#include "ui/core/startup_merge.h"

#include "ui/core/document_rules.h"
#include "ui/core/envelope.h"

namespace calmora::core {

// Each part of the content follows the same order of preference: the stored document, then legacy
// data, then defaults. Legacy app data is checked even when a stored document will win, so legacy
// data of the wrong shape fails the merge either way.
Result<StartupContent> mergeStartup(const LoadResult& loaded, const LegacyData& legacy,
                                    const std::string& defaultProfileName) {
    StartupContent out;
    const std::optional<CompleteData> stored =
        loaded.document ? std::optional<CompleteData>(loaded.document->data) : std::nullopt;

    std::optional<AppData> legacyApp;
    if (legacy.appData) {
        Json app = *legacy.appData;
        // Legacy app data without calendarDisplay gets a default range of 08:00 to 21:00 before
        // validation, so records that lack only that field still pass isValidAppData.
        if (app.is_object() && !app.contains("calendarDisplay"))
            app["calendarDisplay"] = {{"start", "08:00"}, {"end", "21:00"}};
        if (!isValidAppData(app))
            return std::unexpected(std::string(INVALID_DOCUMENT));
        legacyApp = appDataFromJson(app);
    }

    bool contentFound = true;
    if (stored)
        out.content.appData = stored->appData;
    else if (legacyApp)
        out.content.appData = std::move(*legacyApp);
    else {
        out.content.appData = newAppData(defaultProfileName);
        // Neither source held planner data. initialGuidePresentation uses this flag, together with
        // any guide state, to choose the first guide view.
        contentFound = false;
    }

    std::optional<GuideState> guide;
    if (stored)
        guide = stored->guideState;
    else if (legacy.guideState && isValidGuideState(*legacy.guideState))
        guide = guideStateFromJson(*legacy.guideState);

    // The legacy preference is used only when there is no stored document, even if the stored one
    // holds the default.
    out.content.languagePreference = stored ? stored->languagePreference : legacy.languagePreference;
    if (stored)
        out.content.extra = stored->extra;

    auto initial = ui::initialGuidePresentation(guide, contentFound);
    out.content.guideState = std::move(initial.state);
    out.presentation = initial.presentation;
    // The revision is left unset when no document was loaded. The first save then expects none.
    if (loaded.document)
        out.expectedRevision = loaded.document->revision;
    return out;
}

} // namespace calmora::core
