// Wiring of the frame to the session and the diagnostics client.
#include "ui/app/AppController.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "ui/core/DesktopStorageAdapter.h"
#include "ui/i18n/Localization.h"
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
    : QObject(parent), loc_(localization), hooks_(std::move(hooks)) {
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
