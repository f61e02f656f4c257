// The storage adapter over the host's commands, with older data read from the host's key-value
// store "calmora.json". Every document that comes in passes validateEnvelope before it is used.
#pragma once

#include <memory>
#include <optional>

#include "domain/session/host_invoker.h"
#include "domain/session/storage_adapter.h"
#include "domain/time/local_time.h"

namespace calmora::domain {

class DesktopStorageAdapter final : public StorageAdapter {
  public:
    DesktopStorageAdapter(HostInvoke invoke, std::function<Instant()> now);
    ~DesktopStorageAdapter() override;

    // Runs `work` away from the caller's thread and `then` back on it afterwards. Given one, the adapter
    // reads a loaded document's text there, so the interface's thread stays free while it is parsed;
    // without one, it reads it where the reply arrives.
    using Offload = std::function<void(std::function<void()> work, std::function<void()> then)>;
    void setOffload(Offload offload) { offload_ = std::move(offload); }

    // Starts the next load now: the document is read (and parsed, given an offload) while the caller is
    // still getting ready, and the next load() answers with it, at once if it is there by then.
    void preload();
    void load(Callback<LoadResult> done) override;
    void loadLegacy(Callback<LegacyData> done) override;
    void save(const DocumentEnvelope& document, const std::optional<std::string>& expectedRevision,
              bool force, Callback<Done> done) override;
    void exportDocument(const DocumentEnvelope& document, Callback<bool> done) override;
    void chooseRestore(Callback<std::optional<DocumentEnvelope>> done) override;
    void replace(const DocumentEnvelope& document, Callback<Done> done) override;

    bool canChooseDirectory() const override { return true; }
    void selectDirectory(Callback<std::optional<DirectorySelection>> done) override;
    void cancelDirectorySelection(std::uint64_t selectionId, Callback<Done> done) override;
    void moveDirectory(std::uint64_t selectionId, const DocumentEnvelope& document, bool replace,
                       const std::optional<std::string>& expectedRevision, Callback<Done> done) override;
    void activateDirectory(std::uint64_t selectionId, const std::optional<std::string>& expectedRevision,
                           Callback<Done> done) override;

    void writeLegacyLanguage(LanguagePreference preference, Callback<Done> done) override;
    void clearLegacyAppData(Callback<Done> done) override;
    void clearLegacyGuideState(Callback<Done> done) override;
    void clearLegacyLanguage(Callback<Done> done) override;
    void deleteDocument(Callback<Done> done) override;
    void watchDocument(const std::optional<std::string>& revision, const std::vector<std::string>& files,
                       Callback<std::optional<WatchNews>> news) override;
    void readConflictCopy(const std::string& fileName, Callback<DocumentEnvelope> done) override;
    void setAsideConflictCopy(const std::string& fileName, Callback<Done> done) override;
    void saveConflictFile(const std::string& fileName, const DocumentEnvelope& document,
                          Callback<Done> done) override;

  private:
    // A load started by preload(): its answer, or the load() waiting for it.
    struct Preload {
        std::optional<Result<LoadResult>> answer;
        Callback<LoadResult> waiting;
    };
    void startLoad(Callback<LoadResult> done);
    // Calls a command; the reply is dropped when this adapter is gone by then.
    void call(const std::string& command, Json args, std::function<void(Result<Json>)> reply);
    // For commands whose result carries nothing: any value counts as done.
    void callDone(const std::string& command, Json args, Callback<Done> done);
    void storeChange(const std::string& command, Json args, Callback<Done> done);
    // The arguments that carry a document to the host's document commands.
    Json documentArgs(const DocumentEnvelope& document);

    HostInvoke invoke_;
    std::function<Instant()> now_;
    Offload offload_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<Preload> preload_;
    // Room for the next document text: the last one's size and a little more.
    std::size_t textRoom_ = 0;
};

// The key-value store of older versions and its keys.
inline constexpr const char* kLegacyStore = "calmora.json";
inline constexpr const char* kLegacyAppDataKey = "app-data";
inline constexpr const char* kLegacyGuideStateKey = "guide-state";
inline constexpr const char* kLegacyLanguageKey = "language-preference";

} // namespace calmora::domain
