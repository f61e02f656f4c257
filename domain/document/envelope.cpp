// Envelope building and validation (see envelope.h).
#include "domain/document/envelope.h"

#include <algorithm>

#include "domain/document/document_rules.h"

namespace calmora::domain {

DocumentEnvelope buildEnvelope(CompleteData data, Instant now, const UuidGenerator& newUuid,
                               DocumentType documentType) {
    DocumentEnvelope envelope;
    envelope.formatVersion = DOCUMENT_FORMAT_VERSION;
    envelope.appVersion = std::string(APP_VERSION);
    envelope.documentType = documentType;
    envelope.savedAt = formatInstant(now);
    envelope.revision = newUuid();
    envelope.data = std::move(data);
    return envelope;
}

namespace {

// The first rule `value` breaks, or nullopt for a valid document.
std::optional<std::string_view> envelopeError(const Json& value) {
    auto fail = [](std::string_view code) { return std::optional<std::string_view>(code); };
    if (!value.is_object())
        return fail(INVALID_DOCUMENT);
    auto version = value.find("formatVersion");
    if (version == value.end() || !version->is_number())
        return fail(INVALID_DOCUMENT);
    const double v = version->get<double>();
    if (v > DOCUMENT_FORMAT_VERSION)
        return fail(NEWER_VERSION);
    if (v != DOCUMENT_FORMAT_VERSION)
        return fail(UNSUPPORTED_VERSION);

    auto isString = [&](const char* key) {
        auto it = value.find(key);
        return it != value.end() && it->is_string();
    };
    if (!isString("appVersion") || !isString("revision"))
        return fail(INVALID_DOCUMENT);
    auto type = value.find("documentType");
    if (type == value.end() || !type->is_string() || !parseDocumentType(type->get_ref<const std::string&>()))
        return fail(INVALID_DOCUMENT);
    auto savedAt = value.find("savedAt");
    if (savedAt == value.end() || !savedAt->is_string() ||
        !parseDateTime(savedAt->get_ref<const std::string&>()))
        return fail(INVALID_DOCUMENT);
    auto data = value.find("data");
    if (data == value.end() || !data->is_object())
        return fail(INVALID_DOCUMENT);
    auto appData = data->find("appData");
    if (appData == data->end() || !isValidAppData(*appData))
        return fail(INVALID_DOCUMENT);
    auto language = data->find("languagePreference");
    if (language == data->end() || !language->is_string() ||
        !parseLanguagePreference(language->get_ref<const std::string&>()))
        return fail(INVALID_DOCUMENT);
    auto guide = data->find("guideState");
    if (guide == data->end() || !isValidGuideState(*guide))
        return fail(INVALID_DOCUMENT);
    return std::nullopt;
}

} // namespace

std::expected<DocumentEnvelope, std::string> validateEnvelope(const Json& value) {
    if (auto error = envelopeError(value))
        return std::unexpected(std::string(*error));
    return envelopeFromJson(value);
}

std::expected<DocumentEnvelope, std::string> validateEnvelope(Json&& value) {
    if (auto error = envelopeError(value))
        return std::unexpected(std::string(*error));
    return envelopeFromJson(std::move(value));
}

BackupSummary summarizeBackup(const DocumentEnvelope& envelope) {
    const auto& app = envelope.data.appData;
    return BackupSummary{envelope.appVersion, envelope.savedAt, app.events.size(), app.projects.size(),
                         app.priorities.size()};
}

std::string backupFileName(Instant at) {
    std::string text = formatInstant(at);
    std::erase_if(text, [](char c) { return c == '-' || c == ':'; });
    std::replace(text.begin(), text.end(), 'T', '-');
    return "calmora-backup-" + text.substr(0, 13) + ".json";
}

AppData newAppData(std::string profileName) {
    AppData data;
    data.profileName = std::move(profileName);
    data.calendarDisplay = CalendarDisplay{"08:00", "21:00", Json::object()};
    return data;
}

} // namespace calmora::domain
