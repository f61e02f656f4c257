// Wiring of the frame to the session and the diagnostics client.
#include "ui/app/AppController.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "domain/session/DesktopStorageAdapter.h"
#include "domain/time/dates.h"
#include "domain/time/local_time.h"
#include "ui/app/on_demand.h"
#include "ui/app/save_state.h"
#include "ui/core/Offload.h"
#include "ui/guide/GuideEntryRow.h"
#include "ui/guide/GuideLayer.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/WeekSideColumn.h"
#include "ui/review/share_export.h"
#include "ui/shell/LoadingView.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/settings/AboutPage.h"
#include "ui/shell/settings/SettingsSection.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/ReducedMotion.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// The allocator is set to keep what is freed until asked (see the host's start-up warm-up).
void giveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::string resolvedCode(Language language) {
    return language == Language::SimplifiedChinese ? "zh-CN" : "en";
}

// The title of what `action` deletes from `data`: an event, one or more occurrences of a series, or a
// project. None for any other change.
std::optional<std::string> deletedTitle(const AppData& data, const PlannerAction& action) {
    auto eventTitle = [&](const std::string& id) -> std::optional<std::string> {
        if (auto i = data.events.indexOf(id))
            return data.events[*i].title;
        return std::nullopt;
    };
    if (const auto* remove = std::get_if<action::CalendarDelete>(&action))
        return eventTitle(remove->eventId);
    if (const auto* apply = std::get_if<action::RecurrenceApply>(&action))
        if (apply->command.change.kind == RecurrenceChange::Kind::Delete)
            return eventTitle(apply->command.seriesId);
    if (const auto* remove = std::get_if<action::ProjectDelete>(&action))
        for (const Project& p : data.projects)
            if (p.id == remove->projectId)
                return p.name;
    return std::nullopt;
}

} // namespace

AppController::AppController(Localization& localization, domain::HostInvoke invoke, core::Clock& clock,
                             Confirmations& confirmations, Hooks hooks, QObject* parent,
                             std::unique_ptr<domain::DesktopStorageAdapter> storage, QWidget* frameParent)
    : QObject(parent), loc_(localization), hooks_(std::move(hooks)), clock_(clock),
      confirmations_(confirmations), invoke_(invoke) {
    frame_ = new MainFrame(loc_, clock_, frameParent);
    auto now = [&clock] { return clock.now(); };
    diagnostics_ = std::make_unique<core::DiagnosticsClient>(invoke, now);

    core::DocumentSession::Services services;
    services.applyLanguage = [this](domain::LanguagePreference p) {
        return resolvedCode(applyLanguage(loc_, domain::toString(p)));
    };
    services.defaultProfileName = [this] { return loc_.text("defaultProfileName").toStdString(); };
    services.readSystemLocale = [this] { return resolvedCode(loc_.systemLanguage()); };
    services.newUuid = domain::randomUuid;
    // The document's text is parsed off this thread; the first frame is drawn and the calendar page built
    // meanwhile.
    if (!storage) {
        storage = std::make_unique<domain::DesktopStorageAdapter>(invoke, now);
        storage->setOffload([this](std::function<void()> work, std::function<void()> then) {
            core::runOffThread(this, std::move(work), std::move(then));
        });
    }
    session_ = std::make_unique<core::DocumentSession>(std::move(storage), std::move(services), clock_);
    diagnostics_->watch(*session_);
    guide_ = std::make_unique<GuideController>(*session_);
    about_ = std::make_unique<AboutController>(invoke, *diagnostics_, loc_);
    settings_ = std::make_unique<SettingsController>(
        loc_, *session_, *diagnostics_, confirmations_, *about_,
        SettingsController::Hooks{
            .reload =
                [this] {
                    if (hooks_.reload)
                        hooks_.reload();
                },
            // Stamped with the moment the stored document was written, as the command line stamps an
            // export of that file; content not yet written is stamped with the moment of the export.
            .exportCalendar = calendarExportThroughHost(
                invoke, onDemandCalendarWriter(), [this]() -> const AppData& { return session_->data(); },
                [this] {
                    if (!session_->storedSavedAt().empty() && !session_->hasPendingWrites())
                        return session_->storedSavedAt();
                    return domain::formatInstant(clock_.now());
                },
                alive_, calendarWriterThread()),
        });
    connect(session_.get(), &core::DocumentSession::changed, this, &AppController::refresh);
    connect(diagnostics_.get(), &core::DiagnosticsClient::changed, this, &AppController::refresh);
    wireFrame();
    wireGuide();
    wireShortcuts();
    auto* motion = new ReducedMotion(this);
    connect(motion, &ReducedMotion::changed, this, &AppController::applyReducedMotion);
    applyReducedMotion(motion->reduced());
    refresh();
}

AppController::~AppController() {
    *alive_ = false;
    // The guide's pieces answer to the controller that goes now.
    delete guideLayer_.data();
    // The frame belongs to the window's widget tree; it goes with the application it shows.
    if (frame_)
        frame_->deleteLater();
}

void AppController::start() {
    diagnostics_->requestStatus();
    // The watch for outside changes begins once the document is on screen (documentShown), or after
    // kWatchAtTheLatest when it is never drawn (a window started minimised, a reload).
    session_->deferWatching();
    watchStart_ = clock_.makeTimer([this] { session_->startWatching(); });
    watchStart_->start(kWatchAtTheLatest);
    session_->start();
}

void AppController::firstFrameShown() {
    if (frame_ && !calendar_ && session_->storageError().empty())
        buildCalendarPage();
}

void AppController::documentShown() {
    giveBackFreedMemory();
    session_->startWatching();
}

void AppController::returnFreedMemory() {
    // The allocator keeps the memory of freed large JSON trees unless asked to give it back once they are
    // gone; asked once per save, after the event loop has let them go.
    QTimer::singleShot(0, this, &giveBackFreedMemory);
}

void AppController::refresh() {
    if (!frame_)
        return;
    // The calendar page is built after the first frame (see firstFrameShown) or once the document is
    // there: building it before would only hold back the first frame. The memory the load took goes back
    // once the document is drawn (documentShown).
    if (session_->loaded() && !calendar_)
        buildCalendarPage();
    // A save wrote the whole document (and the host, in this process, read it back): the same large
    // trees, built and dropped again.
    const bool saving = session_->saveState() == core::SaveState::Loading;
    if (wasSaving_ && !saving)
        returnFreedMemory();
    wasSaving_ = saving;
    // The guide's first view, once per start: decided by the load, shown over the first page.
    if (!guidePresented_ && session_->loaded()) {
        if (auto presentation = session_->initialGuidePresentation()) {
            guidePresented_ = true;
            guide_->present(*presentation);
        }
    }
    frame_->setLoaded(session_->loaded());
    frame_->setStorageError(QString::fromStdString(session_->storageError()));
    frame_->setSaveState(shownSaveState(session_->saveState()));
    frame_->setProfileName(QString::fromStdString(session_->data().profileName));
    if (diagnostics_->loaded()) {
        auto count = diagnostics_->incidentCount();
        frame_->setDiagnosticIncidentCount(count ? std::optional<int>(static_cast<int>(*count))
                                                 : std::nullopt);
    }
}

void AppController::buildCalendarPage() {
    // The week grid keeps drawings of its blocks: they are made in the text face, never in a fallback.
    ensureTextFonts();
    WeekCalendarPage::Services services;
    services.dispatch = [this](const PlannerAction& action) { dispatchFromPage(action); };
    services.newUuid = domain::randomUuid;
    services.clock = &clock_;
    services.confirm = [this](const QString& title, const QString& text) { return confirm(title, text); };
    // Made inside the frame from the start: its widgets take the frame's look as they are made, instead of
    // being made in the plain one and restyled when the frame takes the page.
    calendar_ = new WeekCalendarPage(loc_, std::move(services), frame_->pageParent());
    // Styled before anything measures it: at start-up it is built while the frame is still hidden, and a
    // size measured unstyled would be kept (a scroll area keeps its body's first size hint).
    calendar_->ensurePolished();
    calendar_->setAnchor(domain::toLocal(clock_.now()).value_or(LocalDateTime{}));
    frame_->setPage(ShellPage::Calendar, calendar_);
    // The page's dialogs go over the whole window, below the dialogs added after them.
    calendar_->setDialogLayer(frame_->dialogLayer());

    calendar_->setData(session_->data());
    connect(session_.get(), &core::DocumentSession::contentChanged, this, [this] {
        if (calendar_)
            calendar_->setData(session_->data());
        if (projectsPage_)
            projectsPage_->setData(session_->data());
        if (projects_)
            projects_->setData(session_->data());
        // Last: a session that turned pending opens its confirmation over everything else.
        if (focus_)
            focus_->setData(session_->data());
        updateSearchResults();
    });
    // The shell keeps the anchor: week navigation on the page moves it for every view.
    connect(calendar_, &WeekCalendarPage::anchorChanged, this, &AppController::moveAnchor);
    connect(calendar_, &WeekCalendarPage::summaryChanged, this, &AppController::showWeekSummary);
    showWeekSummary();
    connect(frame_, &MainFrame::onSearchQuery, this, [this](const QString& query) {
        searchQuery_ = query;
        calendar_->setQuery(query);
        updateSearchResults();
    });
    connect(frame_, &MainFrame::onToggleSearch, this, [this] {
        searchQuery_ = QString::fromStdString(frame_->state().searchQuery);
        calendar_->setQuery(searchQuery_);
        updateSearchResults();
    });
    // The guide follows the editor: a new life commitment draft moves its life task to the form, and a
    // saved new life commitment completes it.
    connect(calendar_, &WeekCalendarPage::newEventRequested, this,
            [this] { guide_->advanceToForm("life-commitment"); });
    connect(calendar_->editor(), &EventEditorController::lifeCommitmentCreated, this,
            [this] { completeGuideTask("life-commitment"); });
    connect(frame_, &MainFrame::onSearchResult, this, [this](const SearchResultItem& item) {
        for (const auto& occurrence : searchResults_)
            if (QString::fromStdString(occurrence.id()) == item.id &&
                QString::fromStdString(occurrence.date) == item.date)
                return calendar_->editor()->openOccurrence(occurrence);
    });
    buildFocusAndProjects();
}

void AppController::buildFocusAndProjects() {
    auto dispatch = [this](const PlannerAction& action) { dispatchFromPage(action); };
    auto ask = [this](const QString& title, const QString& text) { return confirm(title, text); };

    // The controllers make their dialogs when first needed; the dialog layer stacks them in the shell's
    // order whatever the order they are made in.
    focus_ = new FocusController(loc_, clock_, {dispatch, domain::randomUuid, ask}, frame_);
    focus_->setDialogLayer(frame_->dialogLayer());
    projects_ = new ProjectsController(loc_, clock_, {dispatch, domain::randomUuid, ask}, frame_);
    projects_->setDialogLayer(frame_->dialogLayer());
    projects_->setData(session_->data());

    // A restored or adopted document with a pending session opens its confirmation, even when the one
    // before it was pending too.
    connect(session_.get(), &core::DocumentSession::documentLoaded, focus_, &FocusController::documentLoaded);
    connect(focus_, &FocusController::statusChanged, this, &AppController::showFocusStatus);
    connect(focus_, &FocusController::anchorRequested, this, &AppController::moveAnchor);
    // A new timer (from any focus button, when no session existed) or a logged past record completes the
    // guide's focus task; opening a running or pending session does not.
    connect(focus_, &FocusController::focusStarted, this, [this] { completeGuideTask("focus-record"); });
    connect(focus_, &FocusController::pastFocusLogged, this, [this] { completeGuideTask("focus-record"); });
    connect(frame_, &MainFrame::onOpenFocus, this, [this] { focus_->openFocusEntry(); });
    connect(calendar_, &WeekCalendarPage::focusRequested, this, [this] { focus_->openFocusEntry(); });
    connect(calendar_, &WeekCalendarPage::logFocusRequested, focus_, &FocusController::openFocusDraft);
    connect(calendar_, &WeekCalendarPage::editPriorityRequested, projects_,
            &ProjectsController::editPriority);
    // The projects page is built on its first visit.
    frame_->setPageFactory(ShellPage::Projects, [this] { return buildProjectsPage(); });

    applyReducedMotion(reducedMotion_);
    // Last, so that a pending session found at load opens its confirmation with everything in place.
    focus_->setData(session_->data());
}

ProjectsPage* AppController::buildProjectsPage() {
    projectsPage_ = new ProjectsPage(loc_, frame_->pageParent());
    projectsPage_->setData(session_->data());
    projectsPage_->setFocusStatus(focus_->status(), focus_->elapsed());
    projectsPage_->setReducedMotion(reducedMotion_);
    connect(projectsPage_, &ProjectsPage::focusRequested, this,
            [this](const std::string& projectId) { focus_->openFocusEntry(projectId); });
    connect(projectsPage_, &ProjectsPage::addProjectRequested, projects_, &ProjectsController::addProject);
    connect(projectsPage_, &ProjectsPage::editProjectRequested, projects_, &ProjectsController::editProject);
    connect(projectsPage_, &ProjectsPage::archiveProjectRequested, projects_,
            &ProjectsController::archiveProject);
    connect(projectsPage_, &ProjectsPage::restoreProjectRequested, projects_,
            &ProjectsController::archiveProject);
    connect(projectsPage_, &ProjectsPage::deleteProjectRequested, projects_,
            &ProjectsController::deleteProject);
    return projectsPage_;
}

void AppController::showWeekSummary() {
    if (!calendar_)
        return;
    const auto& openTime = calendar_->summary().openTime;
    if (openTime)
        frame_->setOpenTime(openTime->minutes, openTime->rate);
    else
        frame_->setNoOpenTime();
}

void AppController::showFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds) {
    frame_->setFocusStatus(state, elapsedMilliseconds);
    if (calendar_)
        calendar_->sideColumn()->setFocusStatus(state, elapsedMilliseconds);
    if (projectsPage_)
        projectsPage_->setFocusStatus(state, elapsedMilliseconds);
}

void AppController::applyReducedMotion(bool reduced) {
    reducedMotion_ = reduced;
    frame_->setReducedMotion(reduced);
    if (calendar_)
        calendar_->sideColumn()->setReducedMotion(reduced);
    if (projectsPage_)
        projectsPage_->setReducedMotion(reduced);
}

bool AppController::confirm(const QString& title, const QString& text) {
    return confirmations_.confirm({.title = title, .text = text});
}

QWidget* AppController::openInsightsPage() {
    // The click is answered at once with "Opening insights…"; the page itself is built on the next turn.
    auto* holder = new QStackedWidget(frame_->pageParent());
    holder->setObjectName(QStringLiteral("insightsHolder"));
    auto* loading = new LoadingView(holder);
    loading->setObjectName(QStringLiteral("insightsLoading"));
    loading->setText(loc_.text("loading", "insights"));
    holder->addWidget(loading);
    QTimer::singleShot(0, holder, [this, holder, loading] {
        holder->setCurrentIndex(holder->addWidget(buildInsightsPage()));
        holder->removeWidget(loading);
        loading->deleteLater();
    });
    return holder;
}

InsightsView* AppController::buildInsightsPage() {
    InsightsView::Services services;
    services.now = [this] { return domain::toLocal(clock_.now()).value_or(LocalDateTime{}); };
    services.share.saveImage = [this](const QByteArray& png, const std::string& fileName,
                                      domain::Callback<bool> done) {
        saveShareImage(invoke_, png, fileName, alive_, std::move(done));
    };
    services.share.reportUnhandled = [this] { diagnostics_->record("frontend_unhandled_error"); };
    insights_ = new InsightsView(loc_, std::move(services));
    insights_->setDialogLayer(frame_->dialogLayer());
    insights_->setData(session_->data());
    insights_->setAnchor(frameAnchor());
    connect(session_.get(), &core::DocumentSession::contentChanged, insights_, [this] {
        if (insights_)
            insights_->setData(session_->data());
    });
    connect(insights_, &InsightsView::anchorChanged, this, &AppController::moveAnchor);
    return insights_;
}

LocalDateTime AppController::frameAnchor() const {
    const domain::Instant instant(
        std::chrono::duration_cast<std::chrono::milliseconds>(frame_->state().anchor.time_since_epoch()));
    return domain::toLocal(instant).value_or(LocalDateTime{});
}

void AppController::moveAnchor(LocalDateTime anchor) {
    if (auto instant = domain::fromLocal(anchor))
        frame_->setAnchor(QDateTime::fromMSecsSinceEpoch(instant->time_since_epoch().count()));
}

void AppController::wireGuide() {
    connect(guide_.get(), &GuideController::changed, this, &AppController::ensureGuideLayer);
    connect(guide_.get(), &GuideController::taskChosen, this, &AppController::startGuideTask);
    // Deleting all data starts over: the welcome shows again.
    connect(settings_.get(), &SettingsController::presentWelcome, guide_.get(),
            &GuideController::presentWelcome);
}

void AppController::ensureGuideLayer() {
    if (guideLayer_ || !frame_)
        return;
    const GuideModel model = guide_->model();
    const GuideLayerView view = guideLayerView(model);
    if (!view.welcome && !view.checklist && !view.invite && !model.flags.spotlightActive)
        return;
    guideLayer_ = new GuideLayer(loc_, *guide_, frame_, frame_->dialogLayer(), frame_);
}

void AppController::startGuideTask(const QString& taskId) {
    const auto start = guide_->startTask(taskId.toStdString());
    if (!start)
        return;
    if (auto page = shellPageNamed(start->page))
        frame_->setState(navigate(frame_->state(), *page));
    if (calendar_)
        calendar_->editor()->resetTaskSurface();
    if (focus_)
        focus_->resetTaskSurface();
    if (start->openLifeForm && calendar_) {
        const LocalDateTime now = domain::toLocal(clock_.now()).value_or(LocalDateTime{});
        calendar_->editor()->openLifeDraft(QString::fromStdString(toDateKey(now)));
    }
}

void AppController::completeGuideTask(const char* taskId) {
    if (guide_->activeTaskId() == taskId)
        guide_->finishActiveTask(TaskStatus::Completed);
}

void AppController::updateSearchResults() {
    searchResults_.clear();
    QList<SearchResultItem> items;
    if (!searchQuery_.isEmpty()) {
        searchResults_ = searchEvents(session_->data().events, searchQuery_.toStdString());
        for (const auto& occurrence : searchResults_) {
            items.push_back({QString::fromStdString(occurrence.id()), QString::fromStdString(occurrence.date),
                             QString::fromStdString(occurrence.event->start),
                             QString::fromStdString(occurrence.event->title),
                             QString::fromStdString(std::string(domain::toString(occurrence.event->type)))});
        }
    }
    frame_->setSearchResults(items);
}

void AppController::reportFailure(const domain::Failure&) {
    diagnostics_->record("frontend_unhandled_error");
}

void AppController::wireFrame() {
    frame_->setPageFactory(ShellPage::Insights, [this] { return openInsightsPage(); });
    // The shell keeps the anchor; every page that shows a week follows it, whoever moved it.
    connect(frame_, &MainFrame::stateChanged, this, [this] {
        const LocalDateTime anchor = frameAnchor();
        if (calendar_ && std::chrono::floor<std::chrono::seconds>(calendar_->anchor()) != anchor)
            calendar_->setAnchor(anchor);
        if (insights_)
            insights_->setAnchor(anchor);
    });
    connect(frame_, &MainFrame::onRenameProfile, this,
            [this](const QString& name) { session_->dispatch(action::ProfileRename{name.toStdString()}); });
    connect(frame_, &MainFrame::onRetryStorage, this, [this] {
        if (hooks_.reload)
            hooks_.reload();
    });
    connect(frame_, &MainFrame::onExportDiagnostics, this, [this] {
        diagnostics_->exportLogs([this](domain::Result<bool> r) {
            if (!r)
                reportFailure(r.error());
        });
    });
    connect(frame_, &MainFrame::onDismissDiagnosticIncident, this, [this] {
        diagnostics_->dismissIncident([this](domain::Result<domain::Done> r) {
            if (!r)
                reportFailure(r.error());
        });
    });
    connect(frame_, &MainFrame::onRestartApplication, this, [this] {
        diagnostics_->restart([this](domain::Result<domain::Done> r) {
            if (!r)
                reportFailure(r.error());
        });
    });
    // The storage-recovery view runs the settings' restore and change-of-location flows; their
    // outcomes show on the data management page.
    connect(frame_, &MainFrame::onRestoreData, settings_.get(), &SettingsController::restoreCompleteData);
    connect(frame_, &MainFrame::onChooseDirectory, settings_.get(), &SettingsController::changeDataDirectory);
    // The settings container is built the first time the settings open.
    frame_->setPageFactory(ShellPage::Settings, [this] { return buildSettingsPage(); });
    connect(frame_, &MainFrame::stateChanged, this, [this](const ShellState& state) {
        if (settingsPage_)
            settingsPage_->setSettingsPage(state.settingsPage);
    });
}

QWidget* AppController::buildSettingsPage() {
    settingsPage_ = new SettingsContainer(loc_, readBundledLicenseCatalogue, frame_->pageParent());
    // The guide's entry row lives on "About and help", built with that page.
    auto placeGuideRow = [this](AboutPage* about) {
        auto* row = new GuideEntryRow(loc_, gettingStartedGuide(), about->guideEntrySlot());
        about->guideEntrySlot()->layout()->addWidget(row);
        guide_->bindEntryRow(row);
        about->generalSection()->setRowVisible(about->guideEntrySlot(), true);
        connect(about, &AboutPage::shortcutsRequested, this, &AppController::openShortcutSheet);
    };
    connect(settingsPage_, &SettingsContainer::pageBuilt, this,
            [placeGuideRow](SettingsPage page, QWidget* widget) {
                if (page == SettingsPage::About)
                    placeGuideRow(static_cast<AboutPage*>(widget));
            });
    if (AboutPage* about = settingsPage_->aboutPage())
        placeGuideRow(about);
    settingsPage_->setDialogLayer(frame_->dialogLayer());
    settingsPage_->setSettingsPage(frame_->state().settingsPage);
    settings_->attach(settingsPage_);
    connect(settingsPage_, &SettingsContainer::pageRequested, this,
            [this](SettingsPage page) { frame_->setState(showSettingsPage(frame_->state(), page)); });
    return settingsPage_;
}

void AppController::dispatchFromPage(const PlannerAction& action) {
    const auto title = deletedTitle(session_->data(), action);
    session_->dispatch(action);
    if (!title || !notice_ || !session_->canUndo())
        return;
    notice_->showMessage(loc_.text("undoDeleted", "common", {{"title", *title}}));
    // Above the pages, below any dialog that opens while it shows.
    notice_->stackUnder(frame_->dialogLayer());
}

ShortcutSheet* AppController::shortcutSheet() {
    if (!shortcutSheet_) {
        shortcutSheet_ = new ShortcutSheet(loc_, frame_->dialogLayer());
        frame_->dialogLayer()->addOverlay(shortcutSheet_);
        connect(&loc_, &Localization::languageChanged, shortcutSheet_, &ShortcutSheet::retranslate);
    }
    return shortcutSheet_;
}

void AppController::openShortcutSheet() {
    shortcutSheet()->open();
}

void AppController::wireShortcuts() {
    notice_ = new UndoNotice(clock_, frame_);
    notice_->setUndoLabel(loc_.text("undo"));
    connect(&loc_, &Localization::languageChanged, notice_,
            [this] { notice_->setUndoLabel(loc_.text("undo")); });
    connect(notice_, &UndoNotice::undoRequested, this, [this] { session_->undo(); });
    // Whatever changes the history next (another change, an undo) makes the notice's offer stale.
    connect(session_.get(), &core::DocumentSession::historyChanged, notice_, &UndoNotice::dismiss);
    // Another device's changes taken in: said quietly, in the same place, above the pages.
    auto sayQuietly = [this](const QString& text) {
        notice_->showStatus(text);
        notice_->stackUnder(frame_->dialogLayer());
    };
    connect(session_.get(), &core::DocumentSession::updatedFromOutside, notice_,
            [this, sayQuietly] { sayQuietly(loc_.text("updatedFromOtherDevice", "common")); });
    connect(session_.get(), &core::DocumentSession::conflictFileSaved, notice_,
            [this, sayQuietly](const QString& fileName) {
                sayQuietly(loc_.text("conflictFileSaved", "common", {{"file", fileName.toStdString()}}));
            });

    for (const Shortcut& shortcut : shortcutTable()) {
        if (shortcut.scope == Shortcut::Scope::DialogOwned)
            continue;
        for (const QKeySequence& key : shortcut.keys) {
            // The window's own keys: a text field that types the key, or handles it itself (its own undo),
            // takes it first through the shortcut override.
            auto* s = new QShortcut(key, frame_, nullptr, nullptr, Qt::WindowShortcut);
            connect(s, &QShortcut::activated, this,
                    [this, command = shortcut.command, scope = shortcut.scope] {
                        // An open dialog owns the keyboard; the window's shortcuts wait until it closes.
                        if (frame_->dialogLayer()->hasVisibleOverlay())
                            return;
                        if (scope == Shortcut::Scope::WeekPage &&
                            frame_->state().activePage != ShellPage::Calendar)
                            return;
                        runShortcut(command);
                    });
        }
    }
}

void AppController::runShortcut(ShortcutCommand command) {
    auto show = [this](ShellPage page) { frame_->setState(navigate(frame_->state(), page)); };
    auto clickOnWeek = [this, show](const char* button) {
        if (!calendar_)
            return;
        show(ShellPage::Calendar);
        if (auto* b = calendar_->findChild<QPushButton*>(QLatin1String(button)))
            b->click();
    };
    switch (command) {
    case ShortcutCommand::Undo:
        session_->undo();
        break;
    case ShortcutCommand::Redo:
        session_->redo();
        break;
    case ShortcutCommand::NewLifeCommitment:
        clickOnWeek("weekAddLife");
        break;
    case ShortcutCommand::Search:
        if (auto* field = frame_->findChild<QLineEdit*>(QStringLiteral("searchField"))) {
            if (!field->isVisible())
                if (auto* toggle = frame_->findChild<QAbstractButton*>(QStringLiteral("searchToggle")))
                    toggle->click();
            field->setFocus(Qt::ShortcutFocusReason);
            field->selectAll();
        }
        break;
    case ShortcutCommand::Settings:
        show(ShellPage::Settings);
        break;
    case ShortcutCommand::CalendarPage:
        show(ShellPage::Calendar);
        break;
    case ShortcutCommand::ProjectsPage:
        show(ShellPage::Projects);
        break;
    case ShortcutCommand::InsightsPage:
        show(ShellPage::Insights);
        break;
    case ShortcutCommand::PreviousWeek:
    case ShortcutCommand::NextWeek:
        moveAnchor(domain::addDaysToDate(frameAnchor(), command == ShortcutCommand::NextWeek ? 7 : -7));
        break;
    case ShortcutCommand::Today:
        moveAnchor(domain::toLocal(clock_.now()).value_or(LocalDateTime{}));
        break;
    case ShortcutCommand::Focus:
        if (focus_)
            focus_->openFocusEntry();
        break;
    case ShortcutCommand::ShowShortcuts:
        openShortcutSheet();
        break;
    case ShortcutCommand::CloseDialog:
        break;
    }
}

bool AppController::readyToClose(std::function<void()> proceed) {
    if (!session_->loaded() || !session_->storageError().empty())
        return true;
    if (!session_->hasPendingWrites() && session_->saveState() != core::SaveState::Error)
        return true;
    session_->flush([this, proceed = std::move(proceed)](domain::Result<domain::Done> r) {
        if (r && session_->saveState() != core::SaveState::Error)
            return proceed();
        const bool closeAnyway =
            confirmations_.confirm({.kind = Confirmation::Kind::Warning,
                                    .title = loc_.text("saveFailed", "settings"),
                                    .text = loc_.text("saveRecoveryCopy", "settings"),
                                    .details = r ? QString() : QString::fromStdString(r.error().text),
                                    .acceptLabel = loc_.text("close"),
                                    .rejectLabel = loc_.text("cancel")});
        if (closeAnyway)
            proceed();
    });
    return false;
}

} // namespace calmora::ui
