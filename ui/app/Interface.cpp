// Boot, reload and the fatal-error guard.
#include "ui/app/Interface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "domain/session/DesktopStorageAdapter.h"
#include "ui/app/AppController.h"
#include "ui/app/on_demand.h"
#include "ui/core/DiagnosticsClient.h"
#include "ui/core/Offload.h"
#include "ui/shell/FatalRecoveryScreen.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/StartupBackdrop.h"
#include "ui/widgets/font_registration.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Events in which a view is built, laid out or drawn: an exception escaping one of them means the
// interface cannot be shown any more.
bool isDrawingEvent(int type) {
    switch (type) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ShowToParent:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LanguageChange:
    case QEvent::LocaleChange:
        return true;
    default:
        return false;
    }
}

// The shipped faces are registered once per process, on Qt's pool, from the moment the application object
// exists (prepareInterface); a boot hears when they are in.
struct FaceRegistration {
    std::mutex mutex;
    bool started = false;
    bool done = false;
    std::vector<std::function<void()>> waiting; // run on the interface's thread
};

FaceRegistration& faces() {
    static FaceRegistration registration;
    return registration;
}

void startRegisteringFaces() {
    {
        std::lock_guard lock(faces().mutex);
        if (std::exchange(faces().started, true))
            return;
    }
    QThreadPool::globalInstance()->start([] {
        try {
            registerShippedFonts();
        } catch (...) {
            // Not registered: the text is drawn in the system's faces.
        }
        std::vector<std::function<void()>> waiting;
        {
            std::lock_guard lock(faces().mutex);
            faces().done = true;
            waiting.swap(faces().waiting);
        }
        for (auto& then : waiting)
            QMetaObject::invokeMethod(qApp, std::move(then), Qt::QueuedConnection);
    });
}

// `then` runs on the interface's thread once the faces are in (on the loop's next turn if they are already),
// unless `context` is gone by then.
void whenFacesRegistered(QObject* context, std::function<void()> then) {
    std::function<void()> guarded = [context = QPointer<QObject>(context), then = std::move(then)] {
        if (context)
            then();
    };
    {
        std::lock_guard lock(faces().mutex);
        if (faces().done) {
            QMetaObject::invokeMethod(qApp, std::move(guarded), Qt::QueuedConnection);
            return;
        }
        faces().waiting.push_back(std::move(guarded));
    }
    startRegisteringFaces();
}

} // namespace

Interface::Interface(QWidget& window, domain::HostInvoke invoke, std::shared_ptr<core::Clock> clock,
                     std::shared_ptr<Confirmations> confirmations, InstallExceptionHook installExceptionHook)
    : QObject(&window), window_(window), invoke_(std::move(invoke)), clock_(std::move(clock)),
      confirmations_(std::move(confirmations)), installExceptionHook_(std::move(installExceptionHook)) {
    // The program's boxes speak the interface's language, so they are made with it.
    if (!confirmations_)
        confirmations_ = std::make_shared<MessageBoxConfirmations>(loc_, &window_);
    traceStartup_ = qEnvironmentVariableIsSet("CALMORA_TRACE_STARTUP");
    checkOnDemand_ = qEnvironmentVariableIsSet("CALMORA_CHECK_ON_DEMAND");
    if (traceStartup_)
        traceStartup("interface");
    auto now = [clock = clock_] { return clock->now(); };
    guardDiagnostics_ = std::make_unique<core::DiagnosticsClient>(invoke_, now);
    auto* layout = new QVBoxLayout(&window_);
    layout->setContentsMargins(0, 0, 0, 0);
    // Empty until the frame is ready: the window shows its plain background, never a screen that
    // does not apply yet (the recovery screen is made only when it is needed).
    stack_ = new QStackedWidget(&window_);
    layout->addWidget(stack_);
    connect(&loc_, &Localization::languageChanged, this, [this](Language language) {
        if (language == Language::SimplifiedChinese)
            ensureTextFonts();
        window_.setWindowTitle(loc_.windowTitle());
    });

    if (installExceptionHook_)
        installExceptionHook_([this](int type, std::exception_ptr) { handleEscapedException(type); });
    window_.installEventFilter(this);
}

Interface::~Interface() {
    if (installExceptionHook_)
        installExceptionHook_(nullptr);
}

void Interface::boot() {
    // The language comes first: no text is drawn before it is known. The host answers on its own
    // thread, so what does not depend on the language (faces, string tables, the frame and its
    // controllers) is made while it reads.
    const int generation = ++bootGeneration_;
    languageKnown_ = false;
    built_ = false;
    backdropDrawn_ = false;
    fontsRegistered_ = false;
    frameRevealed_ = false;
    storage_.reset();
    auto adapter =
        std::make_shared<domain::DesktopStorageAdapter>(invoke_, [clock = clock_] { return clock->now(); });
    adapter->loadLegacy([this, adapter, generation](domain::Result<domain::LegacyData> legacy) {
        if (generation != bootGeneration_)
            return;
        std::optional<std::string> preference;
        if (legacy)
            preference = std::string(domain::toString(legacy->languagePreference));
        if (traceStartup_)
            traceStartup("language");
        const LocalizationStart start = initLocalization(loc_, preference);
        if (start.language == Language::SimplifiedChinese)
            ensureTextFonts();
        window_.setWindowTitle(loc_.windowTitle());
        languageKnown_ = true;
        if (built_)
            showApplication();
    });
    if (window_.isVisible()) {
        build();
        return;
    }
    // At start-up the window appears at once with the frame's bare surfaces, while a worker registers the
    // faces (begun as the application object was made: prepareInterface). Once the surfaces are drawn the
    // document is read and parsed on a worker (the session takes it when it starts) and the frame is built,
    // in its own faces. A window that is never drawn (started minimised, say) still gets its frame.
    storage_ =
        std::make_unique<domain::DesktopStorageAdapter>(invoke_, [clock = clock_] { return clock->now(); });
    storage_->setOffload([this](std::function<void()> work, std::function<void()> then) {
        core::runOffThread(this, std::move(work), std::move(then));
    });
    auto* backdrop = new StartupBackdrop(stack_);
    backdrop_ = backdrop;
    connect(backdrop, &StartupBackdrop::drawn, this, [this, generation] {
        if (generation != bootGeneration_ || backdropDrawn_)
            return;
        if (traceStartup_)
            traceStartup("first-frame");
        backdropShown();
    });
    stack_->addWidget(backdrop_);
    stack_->setCurrentWidget(backdrop_);
    whenFacesRegistered(this, [this, generation] {
        if (generation != bootGeneration_)
            return;
        if (traceStartup_)
            traceStartup("fonts");
        fontsRegistered_ = true;
        buildWhenReady();
    });
    window_.show();
    if (traceStartup_)
        traceStartup("shown");
    QTimer::singleShot(kBuildWithoutBackdropFrame, this, [this, generation] {
        if (generation == bootGeneration_ && !backdropDrawn_)
            backdropShown();
    });
}

void Interface::backdropShown() {
    backdropDrawn_ = true;
    // The document is read and parsed on the second core while the frame is built; begun earlier, that
    // work would only take the core from the window's first frame.
    if (storage_)
        storage_->preload();
    // Built once the first frame has gone to the screen.
    QTimer::singleShot(0, this, [this, generation = bootGeneration_] {
        if (generation == bootGeneration_)
            buildWhenReady();
    });
}

void Interface::buildWhenReady() {
    if (backdropDrawn_ && fontsRegistered_)
        build();
}

void Interface::build() {
    if (failed_ || built_)
        return;
    built_ = true;
    try {
        if (!resourcesLoaded_) {
            resourcesLoaded_ = true;
            // Registered at start-up already (see boot); here for a window that was visible before.
            loadLatinFonts();
            QApplication::setFont(textFont(14));
            (void)loc_.loadBundledTables();
            if (traceStartup_)
                traceStartup("tables");
        }
        AppController::Hooks hooks;
        hooks.reload = [this] { QTimer::singleShot(0, this, &Interface::reload); };
        app_ = new AppController(loc_, invoke_, *clock_, *confirmations_, std::move(hooks), this,
                                 std::move(storage_), stack_);
        if (traceStartup_)
            traceStartup("frame-built");
    } catch (...) {
        fail();
        return;
    }
    if (languageKnown_)
        showApplication();
}

void Interface::showApplication() {
    if (failed_ || !app_)
        return;
    try {
        stack_->addWidget(app_->frame());
        // Styled before the session fills it: at start-up it stays hidden until the document is in, and
        // sizes measured unstyled would be kept.
        app_->frame()->ensurePolished();
        // The frame's first paint tells when it is out (and the text face may follow).
        app_->frame()->installEventFilter(this);
        if (traceStartup_) {
            connect(&app_->session(), &core::DocumentSession::changed, this, [this] {
                if (app_ && app_->session().loaded() && app_->frame()) {
                    if (!documentReadSeen_) {
                        documentReadSeen_ = true;
                        traceStartup("document-read");
                        // The stored document could not be read: the frame shows the storage recovery.
                        if (!app_->session().storageError().empty())
                            traceStartup("storage-recovery");
                    }
                    app_->frame()->update();
                }
            });
        }
        // At start-up the document is read and parsed while the frame is built, so it is usually there a
        // moment after the session asks for it: the frame then replaces the bare surfaces with the week
        // in one layout and one paint, instead of first with its loading view. A document that takes
        // longer gets that view after kFrameWaitForDocument. A reload shows the frame at once.
        const bool waitForDocument = backdrop_ != nullptr;
        app_->start();
        if (!waitForDocument || app_->session().loaded()) {
            revealFrame();
            return;
        }
        const int generation = bootGeneration_;
        connect(&app_->session(), &core::DocumentSession::changed, this, [this, generation] {
            if (generation == bootGeneration_ && app_ && app_->session().loaded())
                revealFrame();
        });
        QTimer::singleShot(kFrameWaitForDocument, this, [this, generation] {
            if (generation == bootGeneration_)
                revealFrame();
        });
    } catch (...) {
        fail();
    }
}

void Interface::revealFrame() {
    if (failed_ || !app_ || frameRevealed_)
        return;
    frameRevealed_ = true;
    stack_->setCurrentWidget(app_->frame());
    if (backdrop_)
        backdrop_->deleteLater();
    // Booted into a window that was hidden since: it appears with the frame.
    if (!window_.isVisible())
        window_.show();
    if (traceStartup_)
        traceStartup("frame-shown");
}

void Interface::reload() {
    if (failed_)
        return;
    if (app_)
        delete app_.data();
    boot();
}

void Interface::fail() {
    if (failed_)
        return;
    failed_ = true;
    showRecoveryScreen();
    guardDiagnostics_->record("frontend_fatal_error");
    // Nothing of the application runs any more: its session (and with it every automatic save) goes.
    if (app_)
        app_->deleteLater();
}

void Interface::showRecoveryScreen() {
    window_.show();
    auto* fatal = new FatalRecoveryScreen(loc_, stack_);
    // Once the application has failed nothing of it runs, so a failed restart here is not recorded
    // as the application's unhandled failure.
    connect(fatal, &FatalRecoveryScreen::restartApplication, this,
            [this] { guardDiagnostics_->restart([](domain::Result<domain::Done>) {}); });
    connect(fatal, &FatalRecoveryScreen::exportDiagnostics, this, [this, fatal] {
        guardDiagnostics_->exportLogs([fatal = QPointer<FatalRecoveryScreen>(fatal)](domain::Result<bool> r) {
            if (fatal && r && *r)
                fatal->setExported(true);
        });
    });
    stack_->addWidget(fatal);
    stack_->setCurrentWidget(fatal);
}

void Interface::handleEscapedException(int eventType) {
    if (failed_)
        return;
    if (isDrawingEvent(eventType))
        QTimer::singleShot(0, this, &Interface::fail);
    else
        guardDiagnostics_->record("frontend_unhandled_error");
}

void Interface::traceStartup(const char* what) {
    // The monotonic clock in milliseconds, which a driver compares with the moment it started the program.
    const auto now =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(stderr, "calmora-startup %s %.1f\n", what, now.count());
    std::fflush(stderr);
}

void Interface::reportOnDemandCode() {
    // With CALMORA_CHECK_ON_DEMAND set, an installed program shows that the update check and the calendar
    // writer load from where it was installed, once its document is on screen (and the start-up is over).
    const std::string module = onDemandModulePath().toStdString();
    const auto code = onDemandCode();
    if (!code) {
        std::fprintf(stderr, "calmora-on-demand failed %s: %s\n", module.c_str(), code.error().c_str());
    } else {
        // Running both pieces of its code resolves the symbols they take from QtNetwork and libical.
        const bool works = static_cast<bool>(code->makeUpdateCheck()) &&
                           code->writeCalendar(domain::AppData{}, "2026-01-01T00:00:00.000Z", false)
                               .starts_with("BEGIN:VCALENDAR");
        std::fprintf(stderr, "calmora-on-demand %s %s\n", works ? "ok" : "broken", module.c_str());
    }
    std::fflush(stderr);
}

bool Interface::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && app_ && watched == app_->frame()) {
        // Once a frame in the text face is out, the calendar page is built if the document is still being
        // read (a reload; at start-up the page usually comes with the document, before the first frame).
        if (!firstPageAsked_ && textFontsLoaded()) {
            firstPageAsked_ = true;
            QTimer::singleShot(0, this, [this] {
                if (app_)
                    app_->firstFrameShown();
            });
        }
        if (!firstFrameSeen_) {
            firstFrameSeen_ = true;
            QTimer::singleShot(0, this, [this] {
                if (traceStartup_)
                    traceStartup("frame-drawn");
                if (!textFontsLoaded()) {
                    ensureTextFonts();
                    if (traceStartup_)
                        traceStartup("text-fonts");
                }
            });
        }
        // The first frame drawn in the text face with the document (at start-up usually the frame's first).
        if (!loadedFrameSeen_ && app_->session().loaded() && textFontsLoaded()) {
            loadedFrameSeen_ = true;
            QTimer::singleShot(0, this, [this] {
                if (app_)
                    app_->documentShown();
                if (traceStartup_)
                    traceStartup("document-loaded");
                if (checkOnDemand_)
                    reportOnDemandCode();
            });
        }
    }
    if (watched == &window_ && event->type() == QEvent::Close && !closing_ && app_ && !failed_) {
        // The answer may come while this close event is still being handled (the save had failed
        // and nothing was left to write); a close asked for from inside it would be refused.
        const bool ready = app_->readyToClose([this] {
            closing_ = true;
            QTimer::singleShot(0, &window_, [this] { window_.close(); });
        });
        if (!ready) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void prepareInterface() {
    startRegisteringFaces();
}

void startInterface(QWidget& window, domain::HostInvoke invoke, InstallExceptionHook installExceptionHook) {
    auto* interface = new Interface(window, std::move(invoke), std::make_shared<core::SystemClock>(), nullptr,
                                    std::move(installExceptionHook));
    interface->boot();
}

} // namespace calmora::ui
