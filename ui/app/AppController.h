// The running application: the frame, the document session and the diagnostics client, and the
// wiring between them. One exists per boot; a reload replaces it.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "domain/session/DesktopStorageAdapter.h"
#include "ui/app/AboutController.h"
#include "ui/app/Confirmations.h"
#include "ui/app/SettingsController.h"
#include "ui/app/ShortcutSheet.h"
#include "ui/app/UndoNotice.h"
#include "ui/app/shortcuts.h"
#include "ui/core/Clock.h"
#include "ui/core/DiagnosticsClient.h"
#include "ui/core/DocumentSession.h"
#include "ui/guide/GuideController.h"
#include "ui/guide/GuideLayer.h"
#include "ui/planner/FocusController.h"
#include "ui/planner/ProjectsController.h"
#include "ui/planner/ProjectsPage.h"
#include "ui/planner/WeekCalendarPage.h"
#include "ui/review/InsightsView.h"
#include "ui/shell/MainFrame.h"

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class AppController : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<void()> reload;
    };

    // `clock` and `confirmations` outlive the controller. `storage`, when given, is the session's adapter
    // (one that may have begun to load already); otherwise the controller makes its own. `frameParent` is
    // the widget that will hold the frame: made there, the frame takes its look once instead of being
    // styled again when it is moved in.
    AppController(Localization& localization, domain::HostInvoke invoke, core::Clock& clock,
                  Confirmations& confirmations, Hooks hooks, QObject* parent = nullptr,
                  std::unique_ptr<domain::DesktopStorageAdapter> storage = nullptr,
                  QWidget* frameParent = nullptr);
    ~AppController() override;

    MainFrame* frame() const { return frame_; }
    core::DocumentSession& session() { return *session_; }
    core::DiagnosticsClient& diagnostics() { return *diagnostics_; }
    // The guide controller: the settings entry row binds to it, and deleting all data presents the welcome.
    GuideController& guide() { return *guide_; }
    // The guide's layer, built the first time the guide has something to show.
    GuideLayer* guideLayer() const { return guideLayer_; }
    // Built after the first frame or once the document is loaded, whichever comes first. The guide listens to
    // the focus controller's focusStarted and pastFocusLogged, and hides its dialogs with resetTaskSurface.
    WeekCalendarPage* calendar() const { return calendar_; }
    FocusController* focus() const { return focus_; }
    ProjectsController* projects() const { return projects_; }
    ProjectsPage* projectsPage() const { return projectsPage_; }
    SettingsController& settings() { return *settings_; }
    AboutController& about() { return *about_; }
    // The notice after a deletion, made with the frame.
    UndoNotice* undoNotice() const { return notice_; }
    // The "Keyboard shortcuts" sheet, made when first opened.
    ShortcutSheet* shortcutSheet();
    void openShortcutSheet();

    // Starts the diagnostics status request and the document load, side by side.
    void start();
    // The first frame is out: the calendar page is built while the document is still read and parsed.
    void firstFrameShown();
    // The loaded document has been drawn: the memory its reading took is given back, and the watch for
    // outside changes begins.
    void documentShown();

    // Whether the window may close now. When a change is still on its way to disk, writes it first
    // and calls `proceed` once it is safe to close (or the user chose to close anyway).
    bool readyToClose(std::function<void()> proceed);

  private:
    void refresh();
    // Every change a page asks for: a deletion is announced with a way to take it back.
    void dispatchFromPage(const PlannerAction& action);
    void wireShortcuts();
    void runShortcut(ShortcutCommand command);
    void wireFrame();
    void buildCalendarPage();
    // The settings container (the frame's factory for the settings page).
    QWidget* buildSettingsPage();
    // Built by the frame on the first visit of the insights page: the loading view, then the page.
    QWidget* openInsightsPage();
    InsightsView* buildInsightsPage();
    // The shell's anchor as local time, and moving it (every page follows through stateChanged).
    LocalDateTime frameAnchor() const;
    void moveAnchor(LocalDateTime anchor);
    void wireGuide();
    // A task chosen in the checklist: its page, a clean surface, and for the life task's form a new draft.
    void startGuideTask(const QString& taskId);
    // The guide's completion signals: the task completes only while it is the active one.
    void completeGuideTask(const char* taskId);
    void ensureGuideLayer();
    void returnFreedMemory();
    void buildFocusAndProjects();
    ProjectsPage* buildProjectsPage();
    void showWeekSummary();
    void showFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds);
    void applyReducedMotion(bool reduced);
    bool confirm(const QString& title, const QString& text);
    void updateSearchResults();
    // A failure of an operation started from a button: recorded, not shown here.
    void reportFailure(const domain::Failure& failure);

    Localization& loc_;
    Hooks hooks_;
    core::Clock& clock_;
    Confirmations& confirmations_;
    domain::HostInvoke invoke_;
    // Host replies for the pages' own commands (the share dialog's save) reach nothing once it is false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QPointer<WeekCalendarPage> calendar_;
    QPointer<InsightsView> insights_;
    QPointer<FocusController> focus_;
    QPointer<ProjectsController> projects_;
    QPointer<ProjectsPage> projectsPage_;
    bool reducedMotion_ = false;
    QString searchQuery_;
    std::vector<EventOccurrence> searchResults_;
    QPointer<MainFrame> frame_;
    std::unique_ptr<core::DiagnosticsClient> diagnostics_;
    std::unique_ptr<core::DocumentSession> session_;
    std::unique_ptr<core::Timer> watchStart_;
    static constexpr std::chrono::milliseconds kWatchAtTheLatest{2000};
    // After the session: it goes first.
    std::unique_ptr<GuideController> guide_;
    QPointer<GuideLayer> guideLayer_;
    bool guidePresented_ = false;
    bool wasSaving_ = false;
    std::unique_ptr<AboutController> about_;
    std::unique_ptr<SettingsController> settings_;
    QPointer<SettingsContainer> settingsPage_;
    QPointer<UndoNotice> notice_;
    QPointer<ShortcutSheet> shortcutSheet_;
};

} // namespace calmora::ui
