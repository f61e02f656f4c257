// The document envelope: building one for a save or an export, validating any document that comes
// from outside the running interface, and the small helpers shown around backups.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "domain/document/document_model.h"
#include "domain/document/uuid.h"
#include "domain/time/local_time.h"

namespace calmora::domain {

// The three codes a validation fails with; the interface recognises them by substring.
inline constexpr std::string_view INVALID_DOCUMENT = "invalid-document";
inline constexpr std::string_view NEWER_VERSION = "newer-version";
inline constexpr std::string_view UNSUPPORTED_VERSION = "unsupported-version";

// Every call gives a new revision and `savedAt`, also for unchanged content.
DocumentEnvelope buildEnvelope(CompleteData data, Instant now, const UuidGenerator& newUuid,
                               DocumentType documentType = DocumentType::Primary);

// Checks in a fixed order and stops at the first failure; never repairs. A document of a newer
// format is reported as such before anything else in it is looked at.
std::expected<DocumentEnvelope, std::string> validateEnvelope(const Json& value);
// The same checks; `value` is taken apart into the envelope rather than copied (a loaded document is
// several MB of strings), and is left in pieces also when it fails them.
std::expected<DocumentEnvelope, std::string> validateEnvelope(Json&& value);

// Why the text of a document was refused: it is no JSON (`notJson`, with the words a load shows, those
// of the strict reader of common/json_read.h), or it breaks a rule (one of the three codes).
struct DocumentTextRefusal {
    bool notJson = false;
    std::string text;

    bool operator==(const DocumentTextRefusal&) const = default;
};

// The same checks on the text of a document: it must first be one JSON value under the strict reader's
// rules. Where simdjson is available the model is read straight from its parse, with no nlohmann value
// in between but for unknown members; anything simdjson refuses or reads otherwise than the strict
// reader would is read again by the strict reader, whose verdict counts. `text` may grow by padding.
std::expected<DocumentEnvelope, DocumentTextRefusal> validateEnvelopeText(std::string& text);

BackupSummary summarizeBackup(const DocumentEnvelope& envelope);

// calmora-backup-YYYYMMDD-HHMM.json, in UTC to the minute.
std::string backupFileName(Instant at);

// Planner content of a new document; the profile name is the localised default name.
AppData newAppData(std::string profileName);

} // namespace calmora::domain
