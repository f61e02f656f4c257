// The interface's boot and its fatal-error guard: what the host's start-up builds into the window
// labelled `main`. At start-up the window appears at once with the frame's bare surfaces; boot reads the
// language and builds the frame, which replaces the surfaces with the week once the document is in (or
// with its loading view, if the document takes longer). A reload shows the frame with its loading view at
// once. "Retry" on the storage-recovery view boots again from the start.
#pragma once

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>

#include "domain/session/host_invoker.h"
#include "ui/app/AppController.h"
#include "ui/app/Confirmations.h"
#include "ui/core/Clock.h"
#include "ui/i18n/Localization.h"

class QStackedWidget;
class QWidget;

#include "ui/domain_names.h"

namespace calmora::core {
class DiagnosticsClient;
}

namespace calmora::ui {

// Told of an exception that escaped an event handler, with the type of that event.
using ExceptionHook = std::function<void(int eventType, std::exception_ptr)>;
// Installs the exception hook where the application can call it (an empty hook removes it).
using InstallExceptionHook = std::function<void(ExceptionHook)>;

class Interface : public QObject {
    Q_OBJECT
  public:
    // Without `confirmations`, system message boxes.
    Interface(QWidget& window, domain::HostInvoke invoke, std::shared_ptr<core::Clock> clock,
              std::shared_ptr<Confirmations> confirmations, InstallExceptionHook installExceptionHook = {});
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
    // Everything the first frame needs that does not depend on the language.
    void build();
    // At start-up: builds once the window's first frame is out and the faces are registered.
    void buildWhenReady();
    // At start-up: the window's first frame is out (or never will be).
    void backdropShown();
    // Once the language is known: the frame goes into the window and the application starts.
    void showApplication();
    // The frame replaces the window's bare surfaces (with the document, at start-up, when it came in time).
    void revealFrame();
    void showRecoveryScreen();
    void handleEscapedException(int eventType);
    void traceStartup(const char* what);
    void reportOnDemandCode();

    QWidget& window_;
    domain::HostInvoke invoke_;
    std::shared_ptr<core::Clock> clock_;
    std::shared_ptr<Confirmations> confirmations_;
    InstallExceptionHook installExceptionHook_;
    Localization loc_;
    QStackedWidget* stack_ = nullptr;
    // Serves the fatal screen; it outlives the application it guards.
    std::unique_ptr<core::DiagnosticsClient> guardDiagnostics_;
    QPointer<AppController> app_;
    bool failed_ = false;
    bool resourcesLoaded_ = false;
    bool closing_ = false;
    bool traceStartup_ = false;
    bool checkOnDemand_ = false;
    bool firstFrameSeen_ = false;
    bool loadedFrameSeen_ = false;
    bool firstPageAsked_ = false;
    bool documentReadSeen_ = false;
    // One boot at a time: the answer to an earlier boot's language request is dropped.
    int bootGeneration_ = 0;
    bool languageKnown_ = false;
    bool built_ = false;
    // The window's bare surfaces until the frame replaces them (start-up only).
    QPointer<QWidget> backdrop_;
    // The session's adapter, reading the document from the window's first frame on, until the application
    // takes it.
    std::unique_ptr<domain::DesktopStorageAdapter> storage_;
    bool backdropDrawn_ = false;
    bool fontsRegistered_ = false;
    bool frameRevealed_ = false;
    // A window that is never drawn waits no longer than this for its frame.
    static constexpr int kBuildWithoutBackdropFrame = 200;
    // At start-up the frame waits for the document no longer than this before it shows its loading view.
    static constexpr int kFrameWaitForDocument = 150;
};

// What the interface begins as soon as the application object exists (app/main.cpp hands it to the host):
// registering the shipped faces on Qt's pool, which the frame's first frame waits for.
void prepareInterface();

// The entry point app/main.cpp hands to the host: builds the interface into `window`, calling the
// host through `invoke` (as the window `main`).
void startInterface(QWidget& window, domain::HostInvoke invoke, InstallExceptionHook installExceptionHook);

} // namespace calmora::ui
