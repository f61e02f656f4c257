// Boot, reload and the fatal-error guard.
#include "ui/app/Interface.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "host/lib/HostApplication.h"
#include "host/lib/app_identity.h"
#include "host/lib/command_bridge.h"
#include "ui/app/AppController.h"
#include "ui/core/DesktopStorageAdapter.h"
#include "ui/core/DiagnosticsClient.h"
#include "ui/shell/FatalRecoveryScreen.h"
#include "ui/shell/MainFrame.h"
#include "ui/widgets/fonts.h"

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

} // namespace

Interface::Interface(QWidget& window, core::HostInvoke invoke, std::function<core::Instant()> now)
    : QObject(&window), window_(window), invoke_(std::move(invoke)), now_(std::move(now)) {
    traceStartup_ = qEnvironmentVariableIsSet("CALMORA_TRACE_STARTUP");
    loadShippedFonts();
    QApplication::setFont(textFont(14));
    (void)loc_.loadBundledTables();

    guardDiagnostics_ = std::make_unique<core::DiagnosticsClient>(invoke_, now_);
    auto* layout = new QVBoxLayout(&window_);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(&window_);
    layout->addWidget(stack_);
    fatal_ = new FatalRecoveryScreen(loc_, stack_);
    stack_->addWidget(fatal_);
    connect(fatal_, &FatalRecoveryScreen::restartApplication, this, [this] { guardDiagnostics_->restart(); });
    connect(fatal_, &FatalRecoveryScreen::exportDiagnostics, this, [this] {
        guardDiagnostics_->exportLogs([this](core::Result<bool> r) {
            if (r && *r)
                fatal_->setExported(true);
        });
    });
    connect(&loc_, &Localization::languageChanged, this,
            [this] { window_.setWindowTitle(loc_.windowTitle()); });

    if (auto* app = host::HostApplication::instance())
        app->setExceptionHandler(
            [this](QEvent::Type type, std::exception_ptr) { handleEscapedException(type); });
    window_.installEventFilter(this);
}

Interface::~Interface() {
    if (auto* app = host::HostApplication::instance())
        app->setExceptionHandler(nullptr);
}

void Interface::boot() {
    // The language comes first: nothing is drawn before it is known.
    auto adapter = std::make_shared<core::DesktopStorageAdapter>(invoke_, now_);
    adapter->loadLegacy([this, adapter](core::Result<core::LegacyData> legacy) {
        std::optional<std::string> preference;
        if (legacy)
            preference = std::string(core::toString(legacy->languagePreference));
        initLocalization(loc_, preference);
        window_.setWindowTitle(loc_.windowTitle());
        build();
    });
}

void Interface::build() {
    if (failed_)
        return;
    try {
        AppController::Hooks hooks;
        hooks.reload = [this] { QTimer::singleShot(0, this, &Interface::reload); };
        app_ = new AppController(loc_, invoke_, now_, std::move(hooks), this);
        stack_->insertWidget(0, app_->frame());
        stack_->setCurrentWidget(app_->frame());
        if (traceStartup_) {
            app_->frame()->installEventFilter(this);
            connect(&app_->session(), &core::DocumentSession::changed, this, [this] {
                if (app_ && app_->session().loaded() && app_->frame())
                    app_->frame()->update();
            });
        }
        app_->start();
    } catch (...) {
        fail();
    }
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
    stack_->setCurrentWidget(fatal_);
    guardDiagnostics_->record("frontend_fatal_error");
    // Nothing of the application runs any more: its session (and with it every automatic save) goes.
    if (app_)
        app_->deleteLater();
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
    std::fprintf(stderr, "calmora-startup %s\n", what);
    std::fflush(stderr);
}

bool Interface::eventFilter(QObject* watched, QEvent* event) {
    if (traceStartup_ && event->type() == QEvent::Paint && app_ && watched == app_->frame()) {
        if (!firstFrameSeen_) {
            firstFrameSeen_ = true;
            QTimer::singleShot(0, this, [this] { traceStartup("first-frame"); });
        } else if (!loadedFrameSeen_ && app_->session().loaded()) {
            loadedFrameSeen_ = true;
            QTimer::singleShot(0, this, [this] { traceStartup("document-loaded"); });
        }
    }
    if (watched == &window_ && event->type() == QEvent::Close && !closing_ && app_ && !failed_) {
        const bool ready = app_->readyToClose([this] {
            closing_ = true;
            window_.close();
        });
        if (!ready) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void startInterface(QWidget& window, host::CommandBridge& bridge) {
    core::HostInvoke invoke = [&bridge](const std::string& command, nlohmann::json args,
                                        core::HostReply reply) {
        bridge.invoke(host::kMainWindowLabel, command, std::move(args), std::move(reply));
    };
    auto now = [] {
        return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    };
    auto* interface = new Interface(window, std::move(invoke), now);
    interface->boot();
}

} // namespace calmora::ui
