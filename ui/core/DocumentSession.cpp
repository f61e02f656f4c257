// Document session: content, automatic saving and whole-document operations.
#include "ui/core/DocumentSession.h"

#include "domain/document/document_merge.h"
#include "domain/session/conflict_copies.h"
#include "domain/session/join.h"

#include "ui/domain_names.h"

namespace calmora::core {

std::string_view toString(DirectoryOutcome outcome) {
    switch (outcome) {
    case DirectoryOutcome::Cancelled:
        return "cancelled";
    case DirectoryOutcome::Created:
        return "created";
    case DirectoryOutcome::Adopted:
        return "adopted";
    case DirectoryOutcome::Replaced:
        return "replaced";
    }
    return "cancelled";
}

AppData settleRunningFocus(AppData data, const std::string& savedAt) {
    if (!data.focusSession || data.focusSession->status != FocusStatus::Running)
        return data;
    auto saved = parseDateTime(savedAt);
    auto started = parseDateTime(data.focusSession->startedAt);
    Instant end =
        saved && started ? std::max(*saved, *started) : (started ? *started : saved.value_or(Instant{}));
    data.focusSession->status = FocusStatus::Pending;
    data.focusSession->endedAt = formatInstant(end);
    return data;
}

// What a restore carries from step to step.
struct DocumentSession::RestoreFlow {
    std::function<bool(const BackupSummary&)> confirm;
    Callback<bool> done;
};

// What a change of folder carries from step to step; `selection` is set once a folder is chosen.
struct DocumentSession::DirectoryFlow {
    std::function<bool(const BackupSummary&)> confirmAdopt;
    std::function<bool()> confirmReplace;
    Callback<DirectoryOutcome> done;
    DirectorySelection selection;
};

template <class F> auto DocumentSession::guarded(F f) {
    return [alive = std::weak_ptr<bool>(alive_), f = std::move(f)](auto&&... args) mutable {
        if (auto a = alive.lock(); a && *a)
            f(std::forward<decltype(args)>(args)...);
    };
}

DocumentSession::DocumentSession(std::unique_ptr<StorageAdapter> adapter, Services services, Clock& clock,
                                 QObject* parent)
    : QObject(parent), adapter_(std::move(adapter)), services_(std::move(services)), clock_(clock) {
    content_ = domain::newCompleteData(services_.defaultProfileName());
    saveTimer_ = clock_.makeTimer([this] { save(false, [](Result<Done>) {}); });
}

DocumentSession::~DocumentSession() {
    *alive_ = false;
}

DocumentEnvelope DocumentSession::envelopeOf(const CompleteData& content, DocumentType type) const {
    return buildEnvelope(content, clock_.now(), services_.newUuid, type);
}

void DocumentSession::start() {
    struct Replies {
        Result<LoadResult> loaded = std::unexpected(Failure{});
        Result<LegacyData> legacy = std::unexpected(Failure{});
    };
    auto replies = std::make_shared<Replies>();
    auto both = afterCalls(
        2, guarded([this, replies] { finishStart(std::move(replies->loaded), std::move(replies->legacy)); }));
    adapter_->load([replies, both](Result<LoadResult> r) {
        replies->loaded = std::move(r);
        both();
    });
    adapter_->loadLegacy([replies, both](Result<LegacyData> r) {
        replies->legacy = std::move(r);
        both();
    });
}

void DocumentSession::finishStart(Result<LoadResult> loaded, Result<LegacyData> legacy) {
    Result<StartupContent> merged = std::unexpected(Failure{});
    if (!loaded)
        merged = std::unexpected(loaded.error());
    else // the legacy data counts only where there is no primary document yet
        merged = mergeStartup(*loaded, legacy, services_.defaultProfileName());
    if (!merged) {
        storageError_ = merged.error().text;
        loaded_ = true;
        saveState_ = SaveState::Error;
        emit changed();
        return;
    }
    expectedRevision_ = merged->expectedRevision;
    storedSavedAt_ = loaded->document ? loaded->document->savedAt : std::string();
    if (loaded->document) {
        base_ = loaded->document->data;
        remember(loaded->document->revision, *base_, false);
    }
    storageDirectory_ = loaded->directory;
    content_ = std::move(merged->content);
    services_.applyLanguage(content_.languagePreference);
    initialPresentation_ = merged->presentation;
    loaded_ = true;
    saveState_ = SaveState::Saved;
    emit contentChanged();
    emit changed();
    emit documentLoaded();
    scheduleSave(); // the successful load counts as a change: it is saved once
    firstLook_ = true;
    if (!watchDeferred_)
        watch();
}

void DocumentSession::startWatching() {
    if (std::exchange(watchDeferred_, false) && loaded_)
        watch();
}

void DocumentSession::setContent(CompleteData content, Autosave autosave) {
    content_ = std::move(content);
    emit contentChanged();
    emit changed();
    if (autosave == Autosave::Schedule)
        scheduleSave();
}

void DocumentSession::scheduleSave() {
    if (!loaded_ || !storageError_.empty())
        return;
    setSaveState(SaveState::Loading);
    saveTimer_->start(kSaveDelay);
}

void DocumentSession::setSaveState(SaveState state) {
    if (saveState_ == state)
        return;
    saveState_ = state;
    emit changed();
}

namespace {

// Whether two contents differ in more than the focus timer's state, which is the user's clock rather
// than planner content: starting, stopping or discarding a session is no step of the history.
bool plannerContentDiffers(const AppData& a, const AppData& b) {
    if (a.focusSession == b.focusSession)
        return !(a == b);
    AppData sameTimer = b;
    sameTimer.focusSession = a.focusSession;
    return !(a == sameTimer);
}

bool runs(const std::optional<domain::FocusSession>& timer) {
    return timer && timer->status == FocusStatus::Running;
}

} // namespace

void DocumentSession::dispatch(const domain::PlannerAction& action) {
    AppData applied = domain::applyPlannerAction(content_.appData, action);
    const bool recorded = plannerContentDiffers(content_.appData, applied);
    // The rest of the document moves on as it is, and the old content is replaced just below: neither is
    // copied (on a large planner a copy costs as much as the change).
    AppData previous = std::move(content_.appData);
    CompleteData next = std::move(content_);
    next.appData = std::move(applied);
    if (recorded) {
        undo_.push_back({std::move(previous), next.appData.focusSession});
        if (undo_.size() > kHistorySteps)
            undo_.pop_front();
        redo_.clear();
    }
    setContent(std::move(next));
    if (recorded)
        emit historyChanged();
}

bool DocumentSession::undo() {
    return step(undo_, redo_);
}

bool DocumentSession::redo() {
    return step(redo_, undo_);
}

bool DocumentSession::step(std::deque<HistoryStep>& from, std::deque<HistoryStep>& to) {
    if (from.empty())
        return false;
    HistoryStep taken = std::move(from.back());
    from.pop_back();
    const auto& timer = content_.appData.focusSession;
    // A pending session confirmed into a record comes back with the record's undo; a timer that moved on
    // since (started, stopped, discarded) stays as it is, and a running one is never started or stopped.
    const bool timerUntouched =
        timer == taken.timerAfter && !runs(timer) && !runs(taken.content.focusSession);
    if (!timerUntouched)
        taken.content.focusSession = timer;
    AppData previous = std::move(content_.appData);
    CompleteData next = std::move(content_);
    next.appData = std::move(taken.content);
    to.push_back({std::move(previous), next.appData.focusSession});
    setContent(std::move(next));
    emit historyChanged();
    return true;
}

void DocumentSession::clearHistory() {
    if (undo_.empty() && redo_.empty())
        return;
    undo_.clear();
    redo_.clear();
    emit historyChanged();
}

void DocumentSession::setGuideState(GuideState state) {
    // The guide asks on every completion signal and step; one that changes nothing is neither shown again
    // nor written.
    if (state == content_.guideState)
        return;
    CompleteData next = content_;
    next.guideState = std::move(state);
    setContent(std::move(next));
}

void DocumentSession::setGuideState(const std::function<GuideState(const GuideState&)>& update) {
    setGuideState(update(content_.guideState));
}

std::string DocumentSession::updateLanguage(LanguagePreference preference) {
    CompleteData next = content_;
    next.languagePreference = preference;
    languageSaveFailed_ = false;
    setContent(std::move(next));
    const std::string resolved = services_.applyLanguage(preference);
    adapter_->writeLegacyLanguage(preference, guarded([this](Result<Done> r) {
                                      if (!r) {
                                          languageSaveFailed_ = true;
                                          emit changed();
                                      }
                                  }));
    return resolved;
}

void DocumentSession::save(bool force, Callback<Done> done) {
    SaveStep step{force, std::move(done)};
    setSaveState(SaveState::Loading);
    queue_.push_back(std::move(step));
    pump();
}

void DocumentSession::pump() {
    if (saving_)
        return;
    if (queue_.empty()) {
        auto waiters = std::move(idleWaiters_);
        idleWaiters_.clear();
        for (auto& w : waiters)
            w();
        return;
    }
    saving_ = true;
    auto step = std::make_shared<SaveStep>(std::move(queue_.front()));
    queue_.pop_front();
    auto envelope = std::make_shared<DocumentEnvelope>(envelopeOf(content_, DocumentType::Primary));
    // The expected revision is read now, so a save queued behind another expects what that one wrote.
    adapter_->save(*envelope, expectedRevision_, step->force, guarded([this, step, envelope](Result<Done> r) {
        if (r)
            written(*envelope, true);
        else if (!r.error().is(REVISION_CONFLICT)) {
            unconfirmed_.push_back({envelope->revision, envelope->data, true});
            if (unconfirmed_.size() > kMergeAttempts)
                unconfirmed_.pop_front();
        } else if (!step->force)
            // Another writer stored its document since: both sides' changes are kept.
            return reloadAndMerge(kMergeAttempts, guarded([this, step](Result<Done> merged) {
                                      finishSave(step, std::move(merged));
                                  }));
        finishSave(step, std::move(r));
    }));
}

void DocumentSession::finishSave(std::shared_ptr<SaveStep> step, Result<Done> r) {
    saving_ = false;
    if (r) {
        saveConflict_ = false;
        lastSaveError_.reset();
        saveState_ = SaveState::Saved;
    } else {
        saveConflict_ = r.error().is(REVISION_CONFLICT);
        lastSaveError_ = r.error();
        saveState_ = SaveState::Error;
    }
    emit changed();
    step->done(std::move(r));
    pump();
}

void DocumentSession::written(const DocumentEnvelope& envelope, bool ours) {
    expectedRevision_ = envelope.revision;
    storedSavedAt_ = envelope.savedAt;
    base_ = envelope.data;
    remember(envelope.revision, envelope.data, ours);
}

void DocumentSession::remember(const std::string& revision, const CompleteData& data, bool ours) {
    lineage_.push_back({revision, data, ours});
    if (lineage_.size() > kRememberedVersions)
        lineage_.pop_front();
}

const CompleteData* DocumentSession::baseFor(const DocumentEnvelope& theirs) const {
    if (lineage_.empty())
        return base_ ? &*base_ : nullptr;
    // A version this session knows by its revision is its own base (a sync program brought an older
    // one back).
    for (const auto& version : lineage_)
        if (version.revision == theirs.revision)
            return &version.data;
    // The other machine may have made it from an older version than the last one here: the sync
    // program kept this session's last writes as a conflict copy and this one as the document.
    std::vector<domain::KnownVersion> versions;
    versions.reserve(lineage_.size());
    for (const auto& version : lineage_)
        versions.push_back({&version.data, !version.ours});
    return versions[domain::commonVersion(versions, theirs.data)].data;
}

void DocumentSession::watch() {
    if (!loaded_ || !storageError_.empty())
        return;
    const auto generation = ++watchGeneration_;
    adapter_->watchDocument(expectedRevision_, besideFiles_,
                            guarded([this, generation](Result<std::optional<WatchNews>> r) {
                                // A failing watch ends watching; saves still meet the other writer.
                                if (generation != watchGeneration_ || !r || !*r)
                                    return;
                                const bool filesChanged = (*r)->files != besideFiles_;
                                besideFiles_ = std::move((*r)->files);
                                // This session's own save, seen by a watch that asked before it.
                                const bool outside = (*r)->revision && (*r)->revision != expectedRevision_;
                                if (!outside && !filesChanged) {
                                    // The host tells of files there at the start in its first answer.
                                    firstLook_ = false;
                                    return watch();
                                }
                                catchUp([this](Result<Done>) { watch(); });
                            }));
}

bool DocumentSession::changedSinceStored() const {
    return saveTimer_->isActive() || !queue_.empty() || !base_ || content_ != *base_;
}

void DocumentSession::syncWithStored(Callback<Done> done) {
    if (!loaded_ || !storageError_.empty())
        return done(Done{});
    catchUp(std::move(done));
}

void DocumentSession::catchUp(Callback<Done> done) {
    takeOutsideChange(guarded([this, done = std::move(done)](Result<Done> r) mutable {
        takeConflictCopies(guarded(
            [r = std::move(r), done = std::move(done)](Result<Done>) mutable { done(std::move(r)); }));
    }));
}

void DocumentSession::takeOutsideChange(Callback<Done> done) {
    whenIdle(guarded([this, done = std::move(done)]() mutable {
        // The queue is held while the stored document is read: a save now would only meet it.
        saving_ = true;
        adapter_->load(guarded([this, done = std::move(done)](Result<LoadResult> r) mutable {
            if (!r || !r->document || r->document->revision == expectedRevision_) {
                saving_ = false;
                pump();
                return done(r ? Result<Done>(Done{}) : std::unexpected(std::move(r.error())));
            }
            // Adopted only when it was made from what this session has: otherwise this session's
            // writes since its base were set aside by the sync program and are merged back in.
            const CompleteData* base = baseFor(*r->document);
            if (!changedSinceStored() && base && base_ && *base == *base_) {
                saving_ = false;
                adoptDocument(std::move(*r->document),
                              guarded([this, done = std::move(done)](Result<Done> adopted) mutable {
                                  if (adopted) {
                                      ++syncCounts_.adopted;
                                      emit updatedFromOutside();
                                  }
                                  done(std::move(adopted));
                              }));
                return;
            }
            saveTimer_->stop();
            setSaveState(SaveState::Loading);
            auto step = std::make_shared<SaveStep>(SaveStep{false, std::move(done)});
            mergeStored(std::move(*r->document), kMergeAttempts,
                        guarded([this, step](Result<Done> merged) { finishSave(step, std::move(merged)); }));
        }));
    }));
}

void DocumentSession::takeConflictCopies(Callback<Done> done) {
    auto names = std::make_shared<std::deque<std::string>>();
    for (const auto& name : besideFiles_)
        if (domain::isConflictCopyName(name))
            names->push_back(name);
    // Copies of documents other sessions wrote are theirs to merge while they run, three-way; at start
    // nobody knows any base, and every copy is merged record by record.
    const bool starting = std::exchange(firstLook_, false);
    takeNextCopy(names, starting, std::move(done));
}

void DocumentSession::takeNextCopy(std::shared_ptr<std::deque<std::string>> names, bool starting,
                                   Callback<Done> done) {
    if (names->empty())
        return done(Done{});
    const std::string name = names->front();
    names->pop_front();
    auto next = [this, names, starting, done](Result<Done>) { takeNextCopy(names, starting, done); };
    adapter_->readConflictCopy(
        name, guarded([this, name, starting, next](Result<DocumentEnvelope> copy) {
            if (!copy) // one that does not validate is left alone
                return next(Done{});
            // One of this session's own writes: the content went on from it and holds all of it, since
            // another machine's version is merged against what both have in common. It is its own
            // base: what was deleted or changed here since stays so. (Its predecessor as the base would
            // bring back what this session deleted after it, when that predecessor was the other
            // machine's version.)
            const auto isOwn = [&](const Version& v) { return v.ours && v.revision == copy->revision; };
            const Version* own = nullptr;
            for (const auto* versions : {&lineage_, &unconfirmed_})
                if (auto it = std::find_if(versions->begin(), versions->end(), isOwn); it != versions->end())
                    own = &*it;
            if (!own && !starting)
                return next(Done{});
            auto merged = own ? domain::mergeDocuments(own->data, content_, copy->data)
                              : domain::mergeWithoutBase(content_, copy->data);
            if (!merged)
                return next(Done{});
            // The copy itself stays whole, moved aside: nothing of the losing side of a clash is lost.
            syncCounts_.clashes += static_cast<int>(!merged->clashes.empty());
            ++syncCounts_.copiesMerged;
            if (!(merged->merged == content_)) {
                setContent(std::move(merged->merged));
                clearHistory();
            }
            flush(guarded([this, name, next](Result<Done> saved) {
                if (!saved) // kept where it is until the merge is stored
                    return next(Done{});
                adapter_->setAsideConflictCopy(name, next);
            }));
        }));
}

void DocumentSession::reloadAndMerge(int attempts, Callback<Done> done) {
    adapter_->load(guarded([this, attempts, done = std::move(done)](Result<LoadResult> r) mutable {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        if (!r->document) // the other writer deleted it: nothing to merge with, today's choices
            return done(std::unexpected(codeFailure(REVISION_CONFLICT)));
        mergeStored(std::move(*r->document), attempts, std::move(done));
    }));
}

void DocumentSession::mergeStored(DocumentEnvelope theirs, int attempts, Callback<Done> done) {
    const CompleteData* base = baseFor(theirs);
    auto merged = base ? domain::mergeDocuments(*base, content_, theirs.data)
                       : domain::mergeWithoutBase(content_, theirs.data);
    // A merge that would not make a valid document merges nothing: the user chooses, as before.
    if (!merged)
        return done(std::unexpected(codeFailure(REVISION_CONFLICT)));
    auto result = std::make_shared<domain::MergeResult>(std::move(*merged));
    auto store = [this, theirs, result, attempts, done]() mutable {
        expectedRevision_ = theirs.revision;
        storedSavedAt_ = theirs.savedAt;
        base_ = theirs.data;
        remember(theirs.revision, theirs.data, false);
        // The merged content holds every change made so far; it is written right here.
        saveTimer_->stop();
        setContent(std::move(result->merged), Autosave::Skip);
        // A step back would take the other side's changes away with it.
        clearHistory();
        ++syncCounts_.merged;
        auto envelope = std::make_shared<DocumentEnvelope>(envelopeOf(content_, DocumentType::Primary));
        adapter_->save(*envelope, expectedRevision_, false,
                       guarded([this, envelope, attempts, done = std::move(done)](Result<Done> r) mutable {
                           if (r) {
                               written(*envelope, true);
                               return done(Done{});
                           }
                           if (r.error().is(REVISION_CONFLICT) && attempts > 1)
                               return reloadAndMerge(attempts - 1, std::move(done));
                           done(std::move(r));
                       }));
    };
    if (result->clashes.empty())
        return store();
    // Theirs is kept in full before anything of it is overwritten by ours.
    auto copy = std::make_shared<domain::ConflictCopy>(
        domain::conflictCopy(theirs.data, clock_.now(), services_.newUuid));
    adapter_->saveConflictFile(copy->fileName, copy->envelope,
                               guarded([this, copy, store = std::move(store), done](Result<Done> w) mutable {
                                   if (!w)
                                       return done(std::unexpected(std::move(w.error())));
                                   ++syncCounts_.clashes;
                                   store();
                                   // After the merged content is in place, which ends the history.
                                   emit conflictFileSaved(QString::fromStdString(copy->fileName));
                               }));
}

void DocumentSession::whenIdle(std::function<void()> then) {
    if (!saving_ && queue_.empty())
        then();
    else
        idleWaiters_.push_back(std::move(then));
}

void DocumentSession::retrySave(Callback<Done> done) {
    save(false, std::move(done));
}

void DocumentSession::forceSave(Callback<Done> done) {
    save(true, std::move(done));
}

void DocumentSession::flush(Callback<Done> done) {
    if (saveTimer_->isActive()) {
        saveTimer_->stop();
        save(false, [](Result<Done>) {});
    }
    whenIdle(guarded([this, done = std::move(done)]() mutable {
        if (lastSaveError_ && saveState_ == SaveState::Error)
            done(std::unexpected(*lastSaveError_));
        else
            done(Done{});
    }));
}

void DocumentSession::exportData(Callback<bool> done) {
    adapter_->exportDocument(envelopeOf(content_, DocumentType::Backup), std::move(done));
}

void DocumentSession::adoptDocument(DocumentEnvelope envelope, Callback<Done> done) {
    saveTimer_->stop();
    whenIdle(guarded([this, envelope = std::move(envelope), done = std::move(done)]() mutable {
        const bool hasContent =
            !envelope.data.appData.events.empty() || !envelope.data.appData.projects.empty();
        CompleteData next = envelope.data;
        next.guideState = domain::normalizeGuideState(std::move(next.guideState),
                                                      domain::gettingStartedGuide(), hasContent);
        written(envelope, false);
        // The document is already stored: writing it back at once would only give it a new revision.
        setContent(std::move(next), Autosave::Skip);
        clearHistory();
        emit documentLoaded();
        services_.applyLanguage(content_.languagePreference);
        adapter_->writeLegacyLanguage(content_.languagePreference,
                                      guarded([this, done = std::move(done)](Result<Done> r) {
                                          if (!r)
                                              return done(std::unexpected(std::move(r.error())));
                                          saveConflict_ = false;
                                          saveState_ = SaveState::Saved;
                                          storageError_.clear();
                                          emit changed();
                                          done(Done{});
                                      }));
    }));
}

void DocumentSession::restoreData(std::function<bool(const BackupSummary&)> confirm, Callback<bool> done) {
    auto flow = std::make_shared<RestoreFlow>(RestoreFlow{std::move(confirm), std::move(done)});
    flush(guarded([this, flow](Result<Done>) { chooseBackup(flow); }));
}

void DocumentSession::chooseBackup(std::shared_ptr<RestoreFlow> flow) {
    adapter_->chooseRestore(guarded([this, flow](Result<std::optional<DocumentEnvelope>> chosen) {
        if (!chosen)
            return flow->done(std::unexpected(std::move(chosen.error())));
        if (!*chosen || !flow->confirm(summarizeBackup(**chosen)))
            return flow->done(false);
        const DocumentEnvelope& backup = **chosen;
        CompleteData data = backup.data;
        data.appData = settleRunningFocus(std::move(data.appData), backup.savedAt);
        storeBackup(flow, envelopeOf(data, DocumentType::Primary));
    }));
}

void DocumentSession::storeBackup(std::shared_ptr<RestoreFlow> flow, DocumentEnvelope fresh) {
    whenIdle(guarded([this, flow, fresh = std::move(fresh)] {
        adapter_->replace(fresh, guarded([this, flow, fresh](Result<Done> r) {
                              if (!r)
                                  return flow->done(std::unexpected(std::move(r.error())));
                              adoptDocument(fresh, [flow](Result<Done> a) {
                                  if (!a)
                                      return flow->done(std::unexpected(std::move(a.error())));
                                  flow->done(true);
                              });
                          }));
    }));
}

void DocumentSession::changeDirectory(std::function<bool(const BackupSummary&)> confirmAdopt,
                                      std::function<bool()> confirmReplace, Callback<DirectoryOutcome> done) {
    auto flow = std::make_shared<DirectoryFlow>(
        DirectoryFlow{std::move(confirmAdopt), std::move(confirmReplace), std::move(done), {}});
    flush(guarded([this, flow](Result<Done>) { chooseFolder(flow); }));
}

void DocumentSession::chooseFolder(std::shared_ptr<DirectoryFlow> flow) {
    if (!adapter_->canChooseDirectory())
        return flow->done(DirectoryOutcome::Cancelled);
    adapter_->selectDirectory(guarded([this, flow](Result<std::optional<DirectorySelection>> r) {
        if (!r)
            return flow->done(std::unexpected(std::move(r.error())));
        // Taken out of the result first: moved straight from inside it, GCC 12 at -O2 cannot see that the
        // check above left only the value (-Wmaybe-uninitialized).
        std::optional<DirectorySelection> chosen = std::move(*r);
        if (!chosen)
            return flow->done(DirectoryOutcome::Cancelled);
        flow->selection = std::move(*chosen);
        checkFolder(flow);
    }));
}

// Every way out before a move or an activation is asked of the host cancels the selection; after
// that the host has consumed it, also when the request fails.
void DocumentSession::cancelFolder(const DirectoryFlow& flow) {
    adapter_->cancelDirectorySelection(flow.selection.selectionId, [](Result<Done>) {});
}

void DocumentSession::checkFolder(std::shared_ptr<DirectoryFlow> flow) {
    if (flow->selection.invalidDocument) {
        cancelFolder(*flow);
        return flow->done(std::unexpected(codeFailure(*flow->selection.invalidDocument)));
    }
    if (flow->selection.directory == storageDirectory_) {
        cancelFolder(*flow);
        return flow->done(DirectoryOutcome::Cancelled);
    }
    whenIdle(guarded([this, flow] { settleFolder(flow); }));
}

void DocumentSession::settleFolder(std::shared_ptr<DirectoryFlow> flow) {
    const auto& found = flow->selection.document;
    if (!found)
        return moveToFolder(flow, false, DirectoryOutcome::Created);
    if (flow->confirmAdopt(summarizeBackup(*found)))
        return adoptFolder(flow);
    if (!flow->confirmReplace()) {
        cancelFolder(*flow);
        return flow->done(DirectoryOutcome::Cancelled);
    }
    moveToFolder(flow, true, DirectoryOutcome::Replaced);
}

void DocumentSession::moveToFolder(std::shared_ptr<DirectoryFlow> flow, bool replace,
                                   DirectoryOutcome outcome) {
    auto envelope = std::make_shared<DocumentEnvelope>(envelopeOf(content_, DocumentType::Primary));
    // The old folder's file goes only if it still holds what this session loaded or saved there: after
    // a failed start (no expected revision) nothing in memory stands for it.
    adapter_->moveDirectory(flow->selection.selectionId, *envelope, replace, expectedRevision_,
                            guarded([this, flow, envelope, outcome](Result<Done> r) {
                                if (!r)
                                    return flow->done(std::unexpected(std::move(r.error())));
                                written(*envelope, true);
                                storageDirectory_ = flow->selection.directory;
                                emit changed();
                                flow->done(outcome);
                            }));
}

void DocumentSession::adoptFolder(std::shared_ptr<DirectoryFlow> flow) {
    adapter_->activateDirectory(flow->selection.selectionId, expectedRevision_,
                                guarded([this, flow](Result<Done> r) {
                                    if (!r)
                                        return flow->done(std::unexpected(std::move(r.error())));
                                    storageDirectory_ = flow->selection.directory;
                                    adoptDocument(*flow->selection.document, [flow](Result<Done> a) {
                                        if (!a)
                                            return flow->done(std::unexpected(std::move(a.error())));
                                        flow->done(DirectoryOutcome::Adopted);
                                    });
                                }));
}

void DocumentSession::reset(Callback<Done> done) {
    saveTimer_->stop();
    whenIdle(guarded([this, done = std::move(done)]() mutable {
        adapter_->deleteDocument(guarded([this, done = std::move(done)](Result<Done> r) mutable {
            if (!r)
                return done(std::unexpected(std::move(r.error())));
            clearLegacyData(guarded([this, done = std::move(done)](Result<Done> cleared) mutable {
                if (!cleared)
                    return done(std::unexpected(std::move(cleared.error())));
                startOver(std::move(done));
            }));
        }));
    }));
}

void DocumentSession::clearLegacyData(Callback<Done> done) {
    auto part = joinDone(3, std::move(done));
    adapter_->clearLegacyAppData(part);
    adapter_->clearLegacyGuideState(part);
    adapter_->clearLegacyLanguage(part);
}

void DocumentSession::startOver(Callback<Done> done) {
    services_.applyLanguage(LanguagePreference::System);
    // Nothing is stored any more: the next change the user makes creates a new primary document
    // (a save that expects none), and until then nothing is written.
    expectedRevision_.reset();
    storedSavedAt_.clear();
    base_.reset();
    lineage_.clear();
    unconfirmed_.clear();
    setContent(domain::newCompleteData(services_.defaultProfileName()), Autosave::Skip);
    clearHistory();
    saveConflict_ = false;
    languageSaveFailed_ = false;
    saveState_ = SaveState::Saved;
    storageError_.clear();
    emit changed();
    done(Done{});
}

} // namespace calmora::core
