// The interface's storage operations. Every one is asynchronous and completes with a value or with
// a Failure: the host's failure parsed once, a document validation code, or a reply of the wrong
// shape. None of them throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/document/document_model.h"
#include "domain/session/failure.h"

namespace calmora::domain {

struct LoadResult {
    std::string directory;
    std::optional<DocumentEnvelope> document;
};

// Data left by earlier versions in the legacy key-value store; values as they were stored.
struct LegacyData {
    std::optional<Json> appData;
    std::optional<Json> guideState;
    LanguagePreference languagePreference = LanguagePreference::System;
};

struct DirectorySelection {
    std::uint64_t selectionId = 0;
    std::string directory;
    std::optional<DocumentEnvelope> document;
    // Set instead of `document` when the folder holds a document that fails validation.
    std::optional<std::string> invalidDocument;
};

// What the watch of the stored document saw: its revision now (nullopt when there is none to read),
// and the names of the files beside it.
struct WatchNews {
    std::optional<std::string> revision;
    std::vector<std::string> files;
};

class StorageAdapter {
  public:
    virtual ~StorageAdapter() = default;

    virtual void load(Callback<LoadResult> done) = 0;
    virtual void loadLegacy(Callback<LegacyData> done) = 0;
    virtual void save(const DocumentEnvelope& document, const std::optional<std::string>& expectedRevision,
                      bool force, Callback<Done> done) = 0;
    // true when a file was written, false when the user cancelled.
    virtual void exportDocument(const DocumentEnvelope& document, Callback<bool> done) = 0;
    // nullopt when the user chose nothing.
    virtual void chooseRestore(Callback<std::optional<DocumentEnvelope>> done) = 0;
    virtual void replace(const DocumentEnvelope& document, Callback<Done> done) = 0;

    virtual bool canChooseDirectory() const = 0;
    virtual void selectDirectory(Callback<std::optional<DirectorySelection>> done) = 0;
    virtual void cancelDirectorySelection(std::uint64_t selectionId, Callback<Done> done) = 0;
    // Both switch to the selected folder. The old folder's primary file is deleted only when it still
    // holds `expectedRevision` (the revision the session last loaded or saved there); with none, or
    // with another revision on disk, it stays.
    virtual void moveDirectory(std::uint64_t selectionId, const DocumentEnvelope& document, bool replace,
                               const std::optional<std::string>& expectedRevision, Callback<Done> done) = 0;
    virtual void activateDirectory(std::uint64_t selectionId,
                                   const std::optional<std::string>& expectedRevision,
                                   Callback<Done> done) = 0;

    virtual void writeLegacyLanguage(LanguagePreference preference, Callback<Done> done) = 0;
    virtual void clearLegacyAppData(Callback<Done> done) = 0;
    virtual void clearLegacyGuideState(Callback<Done> done) = 0;
    virtual void clearLegacyLanguage(Callback<Done> done) = 0;
    virtual void deleteDocument(Callback<Done> done) = 0;

    // Answers once the stored document's revision is another than `revision`, or the files beside it
    // are others than `files`; with nullopt when there is nothing to tell (a newer watch took this
    // one's place). Storage that nobody else writes never answers.
    virtual void watchDocument(const std::optional<std::string>& /*revision*/,
                               const std::vector<std::string>& /*files*/,
                               Callback<std::optional<WatchNews>> /*news*/) {}
    // Keeps `document` beside the primary one under `fileName` (the losing side of a merge clash).
    virtual void saveConflictFile(const std::string& fileName, const DocumentEnvelope& document,
                                  Callback<Done> done) = 0;
    // A sync program's conflict copy beside the document: read (it must validate), and once merged,
    // moved aside under a backup name.
    virtual void readConflictCopy(const std::string& fileName, Callback<DocumentEnvelope> done) = 0;
    virtual void setAsideConflictCopy(const std::string& fileName, Callback<Done> done) = 0;
};

// The legacy language text: kept only when it is exactly one of the three preferences.
LanguagePreference legacyLanguageFromJson(const std::optional<Json>& stored);

} // namespace calmora::domain
