// Document session: content, automatic saving and whole-document operations.
#include "ui/core/DocumentSession.h"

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

template <class F> auto DocumentSession::guarded(F f) {
    return [alive = std::weak_ptr<bool>(alive_), f = std::move(f)](auto&&... args) mutable {
        if (auto a = alive.lock(); a && *a)
            f(std::forward<decltype(args)>(args)...);
    };
}

DocumentSession::DocumentSession(std::unique_ptr<StorageAdapter> adapter, Services services, QObject* parent)
    : QObject(parent), adapter_(std::move(adapter)), services_(std::move(services)) {
    content_ = ui::newCompleteData(services_.defaultProfileName());
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5% early
    timer_.setInterval(kSaveDelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { save(false, [](Result<Done>) {}); });
}

DocumentSession::~DocumentSession() {
    *alive_ = false;
}

DocumentEnvelope DocumentSession::envelopeOf(const CompleteData& content, DocumentType type) const {
    return buildEnvelope(content, services_.now(), services_.newUuid, type);
}

void DocumentSession::start() {
    struct Pending {
        std::optional<Result<LoadResult>> loaded;
        std::optional<Result<LegacyData>> legacy;
    };
    auto pending = std::make_shared<Pending>();
    auto finish = guarded([this, pending] {
        if (!pending->loaded || !pending->legacy)
            return;
        std::optional<std::string> error;
        if (!*pending->loaded)
            error = pending->loaded->error();
        else if (!*pending->legacy)
            error = pending->legacy->error();
        Result<StartupContent> merged = std::unexpected(std::string());
        if (!error) {
            merged = mergeStartup(**pending->loaded, **pending->legacy, services_.defaultProfileName());
            if (!merged)
                error = merged.error();
        }
        if (error) {
            storageError_ = *error;
            loaded_ = true;
            saveState_ = SaveState::Error;
            emit changed();
            return;
        }
        expectedRevision_ = merged->expectedRevision;
        storageDirectory_ = (*pending->loaded)->directory;
        content_ = std::move(merged->content);
        services_.applyLanguage(content_.languagePreference);
        initialPresentation_ = merged->presentation;
        loaded_ = true;
        saveState_ = SaveState::Saved;
        emit contentChanged();
        emit changed();
        scheduleSave(); // the successful load counts as a change: it is saved once
    });
    adapter_->load([pending, finish](Result<LoadResult> r) mutable {
        pending->loaded = std::move(r);
        finish();
    });
    adapter_->loadLegacy([pending, finish](Result<LegacyData> r) mutable {
        pending->legacy = std::move(r);
        finish();
    });
}

void DocumentSession::setContent(CompleteData content) {
    content_ = std::move(content);
    emit contentChanged();
    emit changed();
    scheduleSave();
}

void DocumentSession::scheduleSave() {
    if (!loaded_ || !storageError_.empty())
        return;
    if (skipNextSave_) {
        skipNextSave_ = false;
        return;
    }
    setSaveState(SaveState::Loading);
    timer_.start();
}

void DocumentSession::setSaveState(SaveState state) {
    if (saveState_ == state)
        return;
    saveState_ = state;
    emit changed();
}

void DocumentSession::setStorageError(std::string error) {
    if (storageError_ == error)
        return;
    storageError_ = std::move(error);
    emit changed();
    scheduleSave();
}

void DocumentSession::dispatch(const ui::PlannerAction& action) {
    CompleteData next = content_;
    next.appData = ui::applyPlannerAction(content_.appData, action);
    setContent(std::move(next));
}

void DocumentSession::setGuideState(GuideState state) {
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
    SaveStep step{envelopeOf(content_, DocumentType::Primary), force, std::move(done)};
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
    // The expected revision is read now, so a save queued behind another expects what that one wrote.
    adapter_->save(step->envelope, expectedRevision_, step->force, guarded([this, step](Result<Done> r) {
                       saving_ = false;
                       if (r) {
                           expectedRevision_ = step->envelope.revision;
                           saveConflict_ = false;
                           lastSaveError_.reset();
                           saveState_ = SaveState::Saved;
                       } else {
                           saveConflict_ = r.error().find("REVISION_CONFLICT") != std::string::npos;
                           lastSaveError_ = r.error();
                           saveState_ = SaveState::Error;
                       }
                       emit changed();
                       step->done(std::move(r));
                       pump();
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
    if (timer_.isActive()) {
        timer_.stop();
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
    timer_.stop();
    whenIdle(guarded([this, envelope = std::move(envelope), done = std::move(done)]() mutable {
        const bool hasContent =
            !envelope.data.appData.events.empty() || !envelope.data.appData.projects.empty();
        CompleteData next = envelope.data;
        next.guideState =
            ui::normalizeGuideState(std::move(next.guideState), ui::gettingStartedGuide(), hasContent);
        skipNextSave_ = true;
        expectedRevision_ = envelope.revision;
        setContent(std::move(next));
        services_.applyLanguage(content_.languagePreference);
        adapter_->writeLegacyLanguage(content_.languagePreference,
                                      guarded([this, done = std::move(done)](Result<Done> r) {
                                          if (!r)
                                              return done(std::unexpected(r.error()));
                                          saveConflict_ = false;
                                          setSaveState(SaveState::Saved);
                                          setStorageError("");
                                          emit changed();
                                          done(Done{});
                                      }));
    }));
}

void DocumentSession::restoreData(std::function<bool(const BackupSummary&)> confirm, Callback<bool> done) {
    flush(guarded([this, confirm = std::move(confirm), done = std::move(done)](Result<Done>) mutable {
        adapter_->chooseRestore(guarded([this, confirm = std::move(confirm), done = std::move(done)](
                                            Result<std::optional<DocumentEnvelope>> chosen) mutable {
            if (!chosen)
                return done(std::unexpected(chosen.error()));
            if (!*chosen)
                return done(false);
            const DocumentEnvelope& backup = **chosen;
            if (!confirm(summarizeBackup(backup)))
                return done(false);
            CompleteData data = backup.data;
            data.appData = settleRunningFocus(std::move(data.appData), backup.savedAt);
            auto fresh = std::make_shared<DocumentEnvelope>(envelopeOf(data, DocumentType::Primary));
            whenIdle(guarded([this, fresh, done = std::move(done)]() mutable {
                adapter_->replace(*fresh,
                                  guarded([this, fresh, done = std::move(done)](Result<Done> r) mutable {
                                      if (!r)
                                          return done(std::unexpected(r.error()));
                                      adoptDocument(*fresh, [done = std::move(done)](Result<Done> a) {
                                          if (!a)
                                              return done(std::unexpected(a.error()));
                                          done(true);
                                      });
                                  }));
            }));
        }));
    }));
}

void DocumentSession::changeDirectory(std::function<bool(const BackupSummary&)> confirmAdopt,
                                      std::function<bool()> confirmReplace, Callback<DirectoryOutcome> done) {
    flush(guarded([this, confirmAdopt = std::move(confirmAdopt), confirmReplace = std::move(confirmReplace),
                   done = std::move(done)](Result<Done>) mutable {
        if (!adapter_->canChooseDirectory())
            return done(DirectoryOutcome::Cancelled);
        adapter_->selectDirectory(
            guarded([this, confirmAdopt = std::move(confirmAdopt), confirmReplace = std::move(confirmReplace),
                     done = std::move(done)](Result<std::optional<DirectorySelection>> r) mutable {
                if (!r)
                    return done(std::unexpected(r.error()));
                if (!*r)
                    return done(DirectoryOutcome::Cancelled);
                const DirectorySelection selection = std::move(**r);
                auto cancelSelection = [this, id = selection.selectionId] {
                    adapter_->cancelDirectorySelection(id, [](Result<Done>) {});
                };
                if (selection.invalidDocument) {
                    cancelSelection();
                    return done(std::unexpected(*selection.invalidDocument));
                }
                if (selection.directory == storageDirectory_) {
                    cancelSelection();
                    return done(DirectoryOutcome::Cancelled);
                }
                whenIdle(guarded([this, selection, cancelSelection, confirmAdopt = std::move(confirmAdopt),
                                  confirmReplace = std::move(confirmReplace),
                                  done = std::move(done)]() mutable {
                    auto move = [this, selection](bool replace, DirectoryOutcome outcome,
                                                  Callback<DirectoryOutcome> done) {
                        auto envelope =
                            std::make_shared<DocumentEnvelope>(envelopeOf(content_, DocumentType::Primary));
                        adapter_->moveDirectory(selection.selectionId, *envelope, replace,
                                                guarded([this, envelope, selection, outcome,
                                                         done = std::move(done)](Result<Done> r) {
                                                    if (!r)
                                                        return done(std::unexpected(r.error()));
                                                    expectedRevision_ = envelope->revision;
                                                    storageDirectory_ = selection.directory;
                                                    emit changed();
                                                    done(outcome);
                                                }));
                    };
                    if (!selection.document)
                        return move(false, DirectoryOutcome::Created, std::move(done));
                    if (confirmAdopt(summarizeBackup(*selection.document))) {
                        adapter_->activateDirectory(
                            selection.selectionId,
                            guarded([this, selection, done = std::move(done)](Result<Done> r) mutable {
                                if (!r)
                                    return done(std::unexpected(r.error()));
                                storageDirectory_ = selection.directory;
                                adoptDocument(*selection.document, [done = std::move(done)](Result<Done> a) {
                                    if (!a)
                                        return done(std::unexpected(a.error()));
                                    done(DirectoryOutcome::Adopted);
                                });
                            }));
                        return;
                    }
                    if (!confirmReplace()) {
                        cancelSelection();
                        return done(DirectoryOutcome::Cancelled);
                    }
                    move(true, DirectoryOutcome::Replaced, std::move(done));
                }));
            }));
    }));
}

void DocumentSession::reset(Callback<Done> done) {
    timer_.stop();
    whenIdle(guarded([this, done = std::move(done)]() mutable {
        adapter_->deleteDocument(guarded([this, done = std::move(done)](Result<Done> r) mutable {
            if (!r)
                return done(std::unexpected(r.error()));
            struct Join {
                int remaining = 3;
                std::optional<std::string> error;
            };
            auto join = std::make_shared<Join>();
            auto settle = guarded([this, join, done = std::move(done)](Result<Done> r) mutable {
                if (!r && !join->error)
                    join->error = r.error();
                if (--join->remaining > 0)
                    return;
                if (join->error)
                    return done(std::unexpected(*join->error));
                services_.applyLanguage(LanguagePreference::System);
                // The new content goes in before the error is cleared, so the skip flag is used up
                // by whichever of the two changes reaches the scheduler: no save follows a reset.
                skipNextSave_ = true;
                expectedRevision_.reset();
                setContent(ui::newCompleteData(services_.defaultProfileName()));
                saveConflict_ = false;
                languageSaveFailed_ = false;
                setSaveState(SaveState::Saved);
                setStorageError("");
                emit changed();
                done(Done{});
            });
            auto shared = std::make_shared<decltype(settle)>(std::move(settle));
            auto part = [shared](Result<Done> r) { (*shared)(std::move(r)); };
            adapter_->clearLegacyAppData(part);
            adapter_->clearLegacyGuideState(part);
            adapter_->clearLegacyLanguage(part);
        }));
    }));
}

} // namespace calmora::core
