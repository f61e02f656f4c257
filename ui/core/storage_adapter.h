// The interface's storage operations. Every one is asynchronous and completes with a value or with
// an error text that is passed on unchanged (the host's text, or a document validation code).
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "ui/core/document_model.h"

namespace calmora::core {

template <class T> using Result = std::expected<T, std::string>;
template <class T> using Callback = std::function<void(Result<T>)>;
struct Done {};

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
    virtual void moveDirectory(std::uint64_t selectionId, const DocumentEnvelope& document, bool replace,
                               Callback<Done> done) = 0;
    virtual void activateDirectory(std::uint64_t selectionId, Callback<Done> done) = 0;

    virtual void writeLegacyLanguage(LanguagePreference preference, Callback<Done> done) = 0;
    virtual void clearLegacyAppData(Callback<Done> done) = 0;
    virtual void clearLegacyGuideState(Callback<Done> done) = 0;
    virtual void clearLegacyLanguage(Callback<Done> done) = 0;
    virtual void deleteDocument(Callback<Done> done) = 0;
};

// The legacy language text: kept only when it is exactly one of the three preferences.
LanguagePreference legacyLanguageFromJson(const std::optional<Json>& stored);

} // namespace calmora::core
