// The document session: the one in-memory copy of the user's content for the whole run, its
// automatic saving (a 250 ms trailing debounce and a strictly serial save queue, each save
// carrying the revision the session believes is on disk), and the whole-document operations:
// export, restore, change of data folder, adoption and deletion of all saved data; and the one history
// of planner changes that undo and redo walk.
//
// Everything runs on the interface's event thread; adapter callbacks arrive there too. The clock
// and the debounce timer come from outside, so tests move time themselves.
#pragma once

#include <QObject>
#include <deque>
#include <memory>

#include "domain/document/envelope.h"
#include "domain/guide/guide_rules.h"
#include "domain/planner/planner_actions.h"
#include "domain/session/startup_merge.h"
#include "domain/session/storage_adapter.h"
#include "ui/core/Clock.h"

#include "ui/domain_names.h"

namespace calmora::core {

enum class SaveState { Loading, Saved, Error };
enum class DirectoryOutcome { Cancelled, Created, Adopted, Replaced };
std::string_view toString(DirectoryOutcome outcome);

class DocumentSession : public QObject {
    Q_OBJECT
  public:
    struct Services {
        // Applies a preference to the interface and returns the resolved language, "zh-CN" or "en".
        std::function<std::string(LanguagePreference)> applyLanguage;
        std::function<std::string()> defaultProfileName;
        std::function<std::string()> readSystemLocale;
        UuidGenerator newUuid;
    };

    static constexpr std::chrono::milliseconds kSaveDelay{250};
    // Changes the history keeps; older ones can no longer be taken back.
    static constexpr std::size_t kHistorySteps = 100;
    // Merges in a row before a save that keeps meeting another writer's newer document gives up.
    static constexpr int kMergeAttempts = 5;
    // Stored versions remembered: the bases of merges with another machine's versions and of conflict
    // copies of this session's own writes.
    static constexpr std::size_t kRememberedVersions = 128;

    // What the session did with documents another writer stored (another machine on a synced folder).
    struct SyncCounts {
        int adopted = 0;
        int merged = 0;
        int clashes = 0;
        // Sync programs' conflict copies merged and moved aside.
        int copiesMerged = 0;
    };

    // `clock` outlives the session.
    DocumentSession(std::unique_ptr<StorageAdapter> adapter, Services services, Clock& clock,
                    QObject* parent = nullptr);
    ~DocumentSession() override;

    // The start-up load: the stored document and the legacy data side by side, then the merge.
    void start();
    // The first look at the stored file after the load (the host reads and parses it whole on its thread)
    // waits for startWatching: at start-up it would otherwise run while the document is first drawn.
    // Outside changes made meanwhile are still seen by that first look, and saves are checked anyway.
    void deferWatching() { watchDeferred_ = true; }
    // Starts the watch deferWatching held back (with the load, when it has not come yet).
    void startWatching();

    const CompleteData& completeData() const { return content_; }
    const AppData& data() const { return content_.appData; }
    const GuideState& guideState() const { return content_.guideState; }
    LanguagePreference languagePreference() const { return content_.languagePreference; }
    bool loaded() const { return loaded_; }
    SaveState saveState() const { return saveState_; }
    bool saveConflict() const { return saveConflict_; }
    const std::string& storageDirectory() const { return storageDirectory_; }
    const std::string& storageError() const { return storageError_; }
    bool languageSaveFailed() const { return languageSaveFailed_; }
    std::optional<domain::GuidePresentation> initialGuidePresentation() const { return initialPresentation_; }
    bool canChooseDirectory() const { return adapter_->canChooseDirectory(); }
    std::string readSystemLocale() const { return services_.readSystemLocale(); }
    const std::optional<std::string>& expectedRevision() const { return expectedRevision_; }
    // When the stored document was written: the `savedAt` of the document last loaded, adopted or
    // written by this session; empty while nothing is stored.
    const std::string& storedSavedAt() const { return storedSavedAt_; }
    // A change not yet written: the debounce is waiting or a save is queued or running.
    bool hasPendingWrites() const { return saveTimer_->isActive() || saving_ || !queue_.empty(); }
    const SyncCounts& syncCounts() const { return syncCounts_; }

    // Applies `action`. A change of the planner content (anything but the focus timer's own state) is a
    // step of the history, and leaves nothing to redo.
    void dispatch(const domain::PlannerAction& action);
    // Puts the planner content back as it was before the last change, or as the last undo found it;
    // saved like any change. The focus timer is left alone unless it is still exactly as that change
    // left it and neither side of it runs: a running session keeps running. False when there is no
    // step to take.
    bool undo();
    bool redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // A new guide state, or a change of the current one. A state equal to the current one changes nothing.
    void setGuideState(GuideState state);
    void setGuideState(const std::function<GuideState(const GuideState&)>& update);
    std::string updateLanguage(LanguagePreference preference);

    void retrySave(Callback<Done> done);
    void forceSave(Callback<Done> done);
    void exportData(Callback<bool> done);
    // `confirm` is asked with the summary of the chosen backup; false leaves everything as it was.
    void restoreData(std::function<bool(const BackupSummary&)> confirm, Callback<bool> done);
    void changeDirectory(std::function<bool(const BackupSummary&)> confirmAdopt,
                         std::function<bool()> confirmReplace, Callback<DirectoryOutcome> done);
    void adoptDocument(DocumentEnvelope envelope, Callback<Done> done);
    void reset(Callback<Done> done);
    // Saves a change the debounce is holding back at once, then waits for the queue to drain.
    // Reports the outcome of the last save it waited for.
    void flush(Callback<Done> done);
    // Reads the stored document now and takes in what another writer changed, as a notice of the
    // host's watch would: adopted when nothing here waits to be written, merged otherwise.
    void syncWithStored(Callback<Done> done);

  signals:
    // Any state change: content, save state, errors, flags.
    void changed();
    void contentChanged();
    // After the contentChanged of a whole document taking the place of the content: the start-up load,
    // a restored backup, a document adopted from another folder.
    void documentLoaded();
    // canUndo or canRedo may have changed.
    void historyChanged();
    // A document another writer stored took the place of the content; nothing of this session was
    // waiting to be written.
    void updatedFromOutside();
    // Both sides changed the same record differently: this session's version was kept, the other's
    // is in `fileName` beside the document.
    void conflictFileSaved(const QString& fileName);

  private:
    // The envelope is built when the step's turn comes, from the content as it is then: a step
    // queued before a merge must not write the content from before it.
    struct SaveStep {
        bool force = false;
        Callback<Done> done;
    };
    // A replaced content is written by the next automatic save, unless it is a document that is
    // already stored (adopted, or the new start after a reset).
    enum class Autosave { Schedule, Skip };
    struct RestoreFlow;
    // A content undo or redo puts back, and the timer as the change that left the history with it found
    // it: the content's timer is taken only while the timer is still like that.
    struct HistoryStep {
        AppData content;
        std::optional<domain::FocusSession> timerAfter;
    };
    struct DirectoryFlow;

    // History: the whole document replaced leaves nothing to undo.
    bool step(std::deque<HistoryStep>& from, std::deque<HistoryStep>& to);
    void clearHistory();

    // Start-up load.
    void finishStart(Result<LoadResult> loaded, Result<LegacyData> legacy);

    // Saving.
    void setContent(CompleteData content, Autosave autosave = Autosave::Schedule);
    void scheduleSave();
    void save(bool force, Callback<Done> done);
    void pump();
    void finishSave(std::shared_ptr<SaveStep> step, Result<Done> r);
    // A document this session wrote (or now knows to be stored) is the base of the next merge.
    // `ours`: written by this session, from the current base.
    void written(const DocumentEnvelope& envelope, bool ours);
    void remember(const std::string& revision, const CompleteData& data, bool ours);
    // What `theirs` was made from, of the versions this session went through: the base to merge it
    // against (null when nothing is known).
    const CompleteData* baseFor(const DocumentEnvelope& theirs) const;

    // Another writer: the host's watch, the stored document read again, then adopted or merged.
    void watch();
    // The stored document, then the conflict copies beside it.
    void catchUp(Callback<Done> done);
    void takeOutsideChange(Callback<Done> done);
    void takeConflictCopies(Callback<Done> done);
    void takeNextCopy(std::shared_ptr<std::deque<std::string>> names, bool starting, Callback<Done> done);
    bool changedSinceStored() const;
    // Merges the stored document `theirs` into the content and saves the result expecting its
    // revision; a newer one met on the way is read and merged again, `attempts` times in all.
    void mergeStored(DocumentEnvelope theirs, int attempts, Callback<Done> done);
    void reloadAndMerge(int attempts, Callback<Done> done);
    void whenIdle(std::function<void()> then);
    void setSaveState(SaveState state);
    DocumentEnvelope envelopeOf(const CompleteData& content, DocumentType type) const;

    // Restore: choose a backup, confirm, store it under a new revision, adopt it.
    void chooseBackup(std::shared_ptr<RestoreFlow> flow);
    void storeBackup(std::shared_ptr<RestoreFlow> flow, DocumentEnvelope fresh);

    // Change of folder: choose, check the choice, then create, adopt or replace.
    void chooseFolder(std::shared_ptr<DirectoryFlow> flow);
    void checkFolder(std::shared_ptr<DirectoryFlow> flow);
    void settleFolder(std::shared_ptr<DirectoryFlow> flow);
    void moveToFolder(std::shared_ptr<DirectoryFlow> flow, bool replace, DirectoryOutcome outcome);
    void adoptFolder(std::shared_ptr<DirectoryFlow> flow);
    void cancelFolder(const DirectoryFlow& flow);

    // Reset: delete the document, clear the legacy keys, start over.
    void clearLegacyData(Callback<Done> done);
    void startOver(Callback<Done> done);

    // Wraps a continuation so that it does nothing once the session is gone.
    template <class F> auto guarded(F f);

    std::unique_ptr<StorageAdapter> adapter_;
    Services services_;
    Clock& clock_;
    CompleteData content_;
    bool loaded_ = false;
    SaveState saveState_ = SaveState::Loading;
    bool saveConflict_ = false;
    std::string storageDirectory_;
    std::string storageError_;
    bool languageSaveFailed_ = false;
    std::optional<domain::GuidePresentation> initialPresentation_;
    std::optional<std::string> expectedRevision_;
    std::string storedSavedAt_;
    // The stored document this session last loaded, wrote or adopted: the base of a merge.
    std::optional<CompleteData> base_;
    std::uint64_t watchGeneration_ = 0;
    std::vector<std::string> besideFiles_;
    // The first look after the start, when copies of unknown base are merged too.
    bool firstLook_ = false;
    bool watchDeferred_ = false;
    // The stored versions this session went through, oldest first; the last is `base_`.
    struct Version {
        std::string revision;
        CompleteData data;
        bool ours = false; // written by this session
    };
    std::deque<Version> lineage_;
    // Writes whose save failed after the write itself may have happened (the check of what was written
    // failed: a sync program replaced the file at once). A conflict copy of one is this session's own.
    std::deque<Version> unconfirmed_;
    SyncCounts syncCounts_;
    std::unique_ptr<Timer> saveTimer_;
    std::deque<SaveStep> queue_;
    bool saving_ = false;
    std::optional<Failure> lastSaveError_;
    std::vector<std::function<void()>> idleWaiters_;
    // Snapshots share the stored events with the content (EventList), so a step costs the size of the
    // lists, not of the records.
    std::deque<HistoryStep> undo_;
    std::deque<HistoryStep> redo_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A running focus session in a restored backup cannot go on counting: it becomes pending and
// ends at the later of the backup's save time and its own start.
AppData settleRunningFocus(AppData data, const std::string& savedAt);

} // namespace calmora::core
