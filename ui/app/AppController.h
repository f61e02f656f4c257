// The running application: the frame, the document session and the diagnostics client, and the
// wiring between them. One exists per boot; a reload replaces it.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "ui/core/DiagnosticsClient.h"
#include "ui/core/DocumentSession.h"
#include "ui/planner/WeekCalendarPage.h"
#include "ui/shell/MainFrame.h"

class QWidget;

namespace calmora::ui {

class Localization;

class AppController : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<void()> reload;
    };

    AppController(Localization& localization, core::HostInvoke invoke, std::function<core::Instant()> now,
                  Hooks hooks, QObject* parent = nullptr);
    ~AppController() override;

    MainFrame* frame() const { return frame_; }
    core::DocumentSession& session() { return *session_; }
    core::DiagnosticsClient& diagnostics() { return *diagnostics_; }

    // Starts the diagnostics status request and the document load, side by side.
    void start();

    // Whether the window may close now. When a change is still on its way to disk, writes it first
    // and calls `proceed` once it is safe to close (or the user chose to close anyway).
    bool readyToClose(std::function<void()> proceed);

  private:
    void refresh();
    void wireFrame();
    void buildCalendarPage();
    void updateSearchResults();
    // Runs a whole-document flow started from a button; a failure is recorded, not shown here.
    void reportFailure(const std::string& what);

    Localization& loc_;
    Hooks hooks_;
    std::function<core::Instant()> now_;
    QPointer<WeekCalendarPage> calendar_;
    QString searchQuery_;
    std::vector<EventOccurrence> searchResults_;
    QPointer<MainFrame> frame_;
    std::unique_ptr<core::DiagnosticsClient> diagnostics_;
    std::unique_ptr<core::DocumentSession> session_;
};

} // namespace calmora::ui
