// The interface's boot and its fatal-error guard: what the host's start-up builds into the window
// labelled `main`. Boot reads the language first, then draws the frame with its loading view and
// lets the diagnostics status and the document load run side by side. "Retry" on the storage-
// recovery view boots again from the start.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "ui/app/AppController.h"
#include "ui/core/host_invoker.h"
#include "ui/core/local_time.h"
#include "ui/i18n/Localization.h"

class QStackedWidget;
class QWidget;

namespace calmora::host {
class CommandBridge;
}

namespace calmora::core {
class DiagnosticsClient;
}

namespace calmora::ui {

class FatalRecoveryScreen;

class Interface : public QObject {
    Q_OBJECT
  public:
    Interface(QWidget& window, core::HostInvoke invoke, std::function<core::Instant()> now);
    ~Interface() override;

    // Boot: language, then the application. Runs again for a reload.
    void boot();
    // Drops the running application and boots again.
    void reload();
    // The guard's failed state: the recovery screen replaces everything and nothing runs any more.
    void fail();
    bool failed() const { return failed_; }

    Localization& localization() { return loc_; }
    AppController* application() const { return app_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void handleEscapedException(int eventType);
    void traceStartup(const char* what);

    QWidget& window_;
    core::HostInvoke invoke_;
    std::function<core::Instant()> now_;
    Localization loc_;
    QStackedWidget* stack_ = nullptr;
    FatalRecoveryScreen* fatal_ = nullptr;
    // Serves the fatal screen; it outlives the application it guards.
    std::unique_ptr<core::DiagnosticsClient> guardDiagnostics_;
    QPointer<AppController> app_;
    bool failed_ = false;
    bool closing_ = false;
    bool traceStartup_ = false;
    bool firstFrameSeen_ = false;
    bool loadedFrameSeen_ = false;
};

// The entry point handed to the host: builds the interface into `window`.
void startInterface(QWidget& window, host::CommandBridge& bridge);

} // namespace calmora::ui
