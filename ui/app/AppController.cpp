// Wiring of the frame to the session and the diagnostics client.
#include "ui/app/AppController.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "ui/core/DesktopStorageAdapter.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/EventEditorController.h"
#include "ui/shell/MainFrame.h"

namespace calmora::ui {

namespace {

SaveState frameSaveState(core::SaveState state) {
    switch (state) {
    case core::SaveState::Loading:
        return SaveState::Loading;
    case core::SaveState::Saved:
        return SaveState::Saved;
    case core::SaveState::Error:
        return SaveState::Error;
    }
    return SaveState::Loading;
}

std::string resolvedCode(Language language) {
    return language == Language::SimplifiedChinese ? "zh-CN" : "en";
}

// The date of a backup as the user reads it: its local calendar date.
QString backupDate(const std::string& savedAt) {
    if (auto instant = core::parseDateTime(savedAt))
        if (auto local = core::toLocal(*instant)) {
            const auto days = std::chrono::floor<std::chrono::days>(*local);
            const std::chrono::year_month_day ymd{days};
            return QString::asprintf("%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                                     unsigned(ymd.day()));
        }
    return QString::fromStdString(savedAt);
}

} // namespace

AppController::AppController(Localization& localization, core::HostInvoke invoke,
                             std::function<core::Instant()> now, Hooks hooks, QObject* parent)
    : QObject(parent), loc_(localization), hooks_(std::move(hooks)), now_(now) {
    frame_ = new MainFrame(loc_);
    frame_->setAnchor(QDateTime::currentDateTime());
    diagnostics_ = std::make_unique<core::DiagnosticsClient>(invoke, now);

    core::DocumentSession::Services services;
    services.applyLanguage = [this](core::LanguagePreference p) {
        return resolvedCode(applyLanguage(loc_, core::toString(p)));
    };
    services.defaultProfileName = [this] { return loc_.text("defaultProfileName").toStdString(); };
    services.readSystemLocale = [this] { return resolvedCode(loc_.systemLanguage()); };
    services.now = now;
    services.newUuid = core::randomUuid;
    session_ = std::make_unique<core::DocumentSession>(
        std::make_unique<core::DesktopStorageAdapter>(invoke, now), std::move(services));
    diagnostics_->watch(*session_);
    connect(session_.get(), &core::DocumentSession::changed, this, &AppController::refresh);
    connect(diagnostics_.get(), &core::DiagnosticsClient::changed, this, &AppController::refresh);
    wireFrame();
    refresh();
}

AppController::~AppController() {
    // The frame belongs to the window's widget tree; it goes with the application it shows.
    if (frame_)
        frame_->deleteLater();
}

void AppController::start() {
    diagnostics_->requestStatus();
    session_->start();
}

void AppController::refresh() {
    if (!frame_)
        return;
    // The calendar page is built once the document is there: before that the frame shows its loading
    // view, and building the page first would only hold back the first frame.
    if (session_->loaded() && !calendar_)
        buildCalendarPage();
    frame_->setLoaded(session_->loaded());
    frame_->setStorageError(QString::fromStdString(session_->storageError()));
    frame_->setSaveState(frameSaveState(session_->saveState()));
    frame_->setProfileName(QString::fromStdString(session_->data().profileName));
    if (diagnostics_->loaded()) {
        auto count = diagnostics_->incidentCount();
        frame_->setDiagnosticIncidentCount(count ? std::optional<int>(static_cast<int>(*count))
                                                 : std::nullopt);
    }
    FocusButtonState focus = FocusButtonState::Idle;
    qint64 elapsed = 0;
    if (const auto& s = session_->data().focusSession) {
        focus =
            s->status == core::FocusStatus::Running ? FocusButtonState::Running : FocusButtonState::Pending;
        auto started = core::parseDateTime(s->startedAt);
        auto ended = s->endedAt ? core::parseDateTime(*s->endedAt) : std::optional<core::Instant>();
        if (started) {
            const auto end = ended.value_or(
                std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()));
            elapsed = std::max<qint64>(0, (end - *started).count());
        }
    }
    frame_->setFocusStatus(focus, elapsed);
}

void AppController::buildCalendarPage() {
    WeekCalendarPage::Services services;
    services.dispatch = [this](const PlannerAction& action) { session_->dispatch(action); };
    services.newUuid = core::randomUuid;
    services.now = [this] { return core::toLocal(now_()).value_or(LocalDateTime{}); };
    calendar_ = new WeekCalendarPage(loc_, std::move(services));
    calendar_->setAnchor(core::toLocal(now_()).value_or(LocalDateTime{}));
    frame_->setPage(ShellPage::Calendar, calendar_);
    // The page's dialogs go over the whole window, below the dialogs added after them.
    calendar_->setDialogLayer(frame_->dialogLayer());

    calendar_->setData(session_->data());
    connect(session_.get(), &core::DocumentSession::contentChanged, this, [this] {
        if (calendar_)
            calendar_->setData(session_->data());
        updateSearchResults();
    });
    // The shell keeps the anchor: week navigation on the page moves it for every view.
    connect(calendar_, &WeekCalendarPage::anchorChanged, this, [this](LocalDateTime anchor) {
        if (auto instant = core::fromLocal(anchor))
            frame_->setAnchor(QDateTime::fromMSecsSinceEpoch(instant->time_since_epoch().count()));
        calendar_->setAnchor(anchor);
    });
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
    connect(frame_, &MainFrame::onSearchResult, this, [this](const SearchResultItem& item) {
        for (const auto& occurrence : searchResults_)
            if (QString::fromStdString(occurrence.id()) == item.id &&
                QString::fromStdString(occurrence.date) == item.date)
                return calendar_->editor()->openOccurrence(occurrence);
    });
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
                             QString::fromStdString(std::string(core::toString(occurrence.event->type)))});
        }
    }
    frame_->setSearchResults(items);
}

void AppController::reportFailure(const std::string&) {
    diagnostics_->record("frontend_unhandled_error");
}

void AppController::wireFrame() {
    connect(frame_, &MainFrame::onRenameProfile, this,
            [this](const QString& name) { session_->dispatch(action::ProfileRename{name.toStdString()}); });
    connect(frame_, &MainFrame::onRetryStorage, this, [this] {
        if (hooks_.reload)
            hooks_.reload();
    });
    connect(frame_, &MainFrame::onExportDiagnostics, this, [this] {
        diagnostics_->exportLogs([this](core::Result<bool> r) {
            if (!r)
                reportFailure(r.error());
        });
    });
    connect(frame_, &MainFrame::onDismissDiagnosticIncident, this, [this] {
        diagnostics_->dismissIncident([this](core::Result<core::Done> r) {
            if (!r)
                reportFailure(r.error());
        });
    });
    connect(frame_, &MainFrame::onRestartApplication, this, [this] { diagnostics_->restart(); });
    connect(frame_, &MainFrame::onRestoreData, this, [this] {
        QPointer<MainFrame> frame = frame_;
        session_->restoreData(
            [this, frame](const core::BackupSummary& summary) {
                const QString text = loc_.text("restoreConfirm", "settings",
                                               {{"date", backupDate(summary.savedAt).toStdString()},
                                                {"events", summary.events},
                                                {"projects", summary.projects},
                                                {"priorities", summary.priorities}});
                return QMessageBox::question(frame, loc_.text("restoreJson", "settings"), text) ==
                       QMessageBox::Yes;
            },
            [this](core::Result<bool> r) {
                if (!r)
                    reportFailure(r.error());
            });
    });
    connect(frame_, &MainFrame::onChooseDirectory, this, [this] {
        QPointer<MainFrame> frame = frame_;
        session_->changeDirectory(
            [this, frame](const core::BackupSummary& summary) {
                const QString text = loc_.text("existingDataConfirm", "settings",
                                               {{"events", summary.events},
                                                {"projects", summary.projects},
                                                {"priorities", summary.priorities}});
                return QMessageBox::question(frame, loc_.text("changeLocation", "settings"), text) ==
                       QMessageBox::Yes;
            },
            [this, frame] {
                return QMessageBox::question(frame, loc_.text("changeLocation", "settings"),
                                             loc_.text("replaceTargetConfirm", "settings")) ==
                       QMessageBox::Yes;
            },
            [this](core::Result<core::DirectoryOutcome> r) {
                if (!r)
                    reportFailure(r.error());
            });
    });
}

bool AppController::readyToClose(std::function<void()> proceed) {
    if (!session_->loaded() || !session_->storageError().empty())
        return true;
    if (!session_->hasPendingWrites() && session_->saveState() != core::SaveState::Error)
        return true;
    QPointer<MainFrame> frame = frame_;
    session_->flush([this, frame, proceed = std::move(proceed)](core::Result<core::Done> r) {
        if (r && session_->saveState() != core::SaveState::Error)
            return proceed();
        QMessageBox box(QMessageBox::Warning, loc_.text("saveFailed", "settings"),
                        loc_.text("saveRecoveryCopy", "settings"), QMessageBox::NoButton, frame);
        if (!r)
            box.setInformativeText(QString::fromStdString(r.error()));
        auto* closeAnyway = box.addButton(loc_.text("close"), QMessageBox::DestructiveRole);
        box.addButton(loc_.text("cancel"), QMessageBox::RejectRole);
        box.exec();
        if (box.clickedButton() == static_cast<QAbstractButton*>(closeAnyway))
            proceed();
    });
    return false;
}

} // namespace calmora::ui
