// Start-up merge of the stored document with legacy data.
#include "domain/session/startup_merge.h"

#include "domain/document/document_rules.h"
#include "domain/document/envelope.h"

namespace calmora::domain {

namespace {

// Planner data as an earlier version stored it; it may lack a display range, or hold null for it.
Result<AppData> legacyAppData(Json app) {
    // value() gives null for a missing key and for an explicit null alike, so both get the default
    // range; a non-object is left for the validation below to judge.
    if (app.is_object() && app.value("calendarDisplay", Json(nullptr)).is_null())
        app["calendarDisplay"] = {{"start", "08:00"}, {"end", "21:00"}};
    // Validated before conversion, so appDataFromJson only ever sees data of the document's shape.
    if (!isValidAppData(app))
        return std::unexpected(codeFailure(INVALID_DOCUMENT));
    return appDataFromJson(app);
}

} // namespace

Result<StartupContent> mergeStartup(const LoadResult& loaded, const Result<LegacyData>& legacy,
                                    const std::string& defaultProfileName) {
    StartupContent out;
    std::optional<GuideState> guide;
    bool contentFound = true;
    // With a stored document the legacy result is never read, not even its error.
    if (loaded.document) {
        const CompleteData& stored = loaded.document->data;
        out.content.appData = stored.appData;
        guide = stored.guideState;
        out.content.languagePreference = stored.languagePreference;
        out.content.extra = stored.extra;
        // Only a stored document gives a revision; legacy or new content starts without one.
        out.expectedRevision = loaded.document->revision;
    } else {
        // The legacy store's failure matters only on this path, where nothing else could be
        // loaded.
        if (!legacy)
            return std::unexpected(legacy.error());
        if (legacy->appData) {
            auto app = legacyAppData(*legacy->appData);
            if (!app)
                return std::unexpected(app.error());
            out.content.appData = std::move(*app);
        } else {
            out.content.appData = newAppData(defaultProfileName);
            // Marks a brand-new document; together with the guide state it decides the guide view
            // shown first.
            contentFound = false;
        }
        // Guide state of the wrong shape leaves `guide` empty instead of failing the merge.
        if (legacy->guideState && isValidGuideState(*legacy->guideState))
            guide = guideStateFromJson(*legacy->guideState);
        out.content.languagePreference = legacy->languagePreference;
    }

    auto initial = domain::initialGuidePresentation(guide, contentFound);
    out.content.guideState = std::move(initial.state);
    out.presentation = initial.presentation;
    return out;
}

} // namespace calmora::domain
