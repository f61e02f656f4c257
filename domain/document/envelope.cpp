// Envelope building and validation (see envelope.h).
#include "domain/document/envelope.h"

#include <algorithm>

#include "common/json_read.h"
#include "domain/document/document_reading.h"

namespace calmora::domain {

// The format and app versions come from the build's constants, the time from `now` and the
// revision from `newUuid`. `data` is moved in.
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

// The first rule `value` breaks, or nullopt for a valid document. The walk that checks the events reads
// them into `events` too.
template <class V> std::optional<std::string_view> envelopeError(V value, EventList& events) {
    auto fail = [](std::string_view code) { return std::optional<std::string_view>(code); };
    if (!value.isObject())
        return fail(INVALID_DOCUMENT);
    // The version is read before anything else and compared as a number. A value above
    // DOCUMENT_FORMAT_VERSION, including a fractional one just above it, is NEWER_VERSION. Any
    // other mismatch, such as one less, is UNSUPPORTED_VERSION, and a missing or non-numeric
    // version is INVALID_DOCUMENT.
    auto version = value.find("formatVersion");
    if (!version || !version->isNumber())
        return fail(INVALID_DOCUMENT);
    const double v = version->number();
    if (v > DOCUMENT_FORMAT_VERSION)
        return fail(NEWER_VERSION);
    if (v != DOCUMENT_FORMAT_VERSION)
        return fail(UNSUPPORTED_VERSION);

    auto isString = [&](std::string_view key) {
        auto member = value.find(key);
        return member && member->isString();
    };
    if (!isString("appVersion") || !isString("revision"))
        return fail(INVALID_DOCUMENT);
    auto type = value.find("documentType");
    if (!type || !type->isString() || !parseDocumentType(type->string()))
        return fail(INVALID_DOCUMENT);
    auto savedAt = value.find("savedAt");
    if (!savedAt || !savedAt->isString() || !parseDateTime(savedAt->string()))
        return fail(INVALID_DOCUMENT);
    auto data = value.find("data");
    if (!data || !data->isObject())
        return fail(INVALID_DOCUMENT);
    // The events are read into `events` on the walk that checks them, so readEnvelope need not
    // read them again.
    auto appData = data->find("appData");
    if (!appData || !validAppData(*appData, &events))
        return fail(INVALID_DOCUMENT);
    auto language = data->find("languagePreference");
    if (!language || !language->isString() || !parseLanguagePreference(language->string()))
        return fail(INVALID_DOCUMENT);
    auto guide = data->find("guideState");
    if (!guide || !validGuideState(*guide))
        return fail(INVALID_DOCUMENT);
    return std::nullopt;
}

// readEnvelope requires a value that passed the rules, so it runs only after envelopeError finds
// nothing, and it takes the events already read.
template <class V> std::expected<DocumentEnvelope, std::string> validateIn(V value) {
    EventList events;
    if (auto error = envelopeError(value, events))
        return std::unexpected(std::string(*error));
    return readEnvelope(value, &events);
}

} // namespace

std::expected<DocumentEnvelope, std::string> validateEnvelope(const Json& value) {
    return validateIn(NlohmannView<const Json>(value));
}

std::expected<DocumentEnvelope, std::string> validateEnvelope(Json&& value) {
    return validateIn(NlohmannView<Json>(value));
}

std::expected<DocumentEnvelope, DocumentTextRefusal> validateEnvelopeText(std::string& text) {
#ifdef CALMORA_HAVE_SIMDJSON
    {
        // One parser per document: its buffers are several times the text's size and go back as soon as
        // the model is built, instead of staying with the interface's thread.
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        // A text simdjson does not parse falls through to the strict reader, whose verdict and
        // wording are the ones reported.
        if (parse_json_fast(parser, text, root)) {
            bool unsure = false;
            const SimdjsonView view(root, &unsure);
            EventList events;
            auto error = envelopeError(view, events);
            // The verdict counts only if the view never flagged `unsure` while checking. Otherwise
            // the strict reader decides.
            if (!unsure) {
                if (error)
                    return std::unexpected(DocumentTextRefusal{false, std::string(*error)});
                auto envelope = readEnvelope(view, &events);
                // Reading can also raise `unsure`, in which case this envelope is dropped and the
                // text is read again below.
                if (!unsure)
                    return envelope;
            }
        }
    }
#endif
    auto parsed = parse_json_text(text);
    // Only this failure is marked `notJson`. Rule failures below carry one of the three codes.
    if (!parsed)
        return std::unexpected(DocumentTextRefusal{true, invalid_data_file_json(parsed.error())});
    // The parsed value is moved into the overload that takes it apart, so the strings are not
    // copied.
    auto valid = validateEnvelope(std::move(*parsed));
    if (!valid)
        return std::unexpected(DocumentTextRefusal{false, std::move(valid.error())});
    return std::move(*valid);
}

BackupSummary summarizeBackup(const DocumentEnvelope& envelope) {
    const auto& app = envelope.data.appData;
    return BackupSummary{envelope.appVersion, envelope.savedAt, app.events.size(), app.projects.size(),
                         app.priorities.size()};
}

std::string backupFileName(Instant at) {
    std::string text = formatInstant(at);
    // From an instant text laid out as YYYY-MM-DDTHH:MM:SS…, erasing '-' and ':' gives
    // YYYYMMDDTHHMMSS…. The 'T' then becomes '-', and the first 13 characters keep YYYYMMDD-HHMM.
    std::erase_if(text, [](char c) { return c == '-' || c == ':'; });
    std::replace(text.begin(), text.end(), 'T', '-');
    return "calmora-backup-" + text.substr(0, 13) + ".json";
}

AppData newAppData(std::string profileName) {
    AppData data;
    data.profileName = std::move(profileName);
    // The display runs from 08:00 to 21:00 by default. Every other member keeps its default value.
    data.calendarDisplay = CalendarDisplay{"08:00", "21:00", {}};
    return data;
}

} // namespace calmora::domain
