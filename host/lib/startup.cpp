// Creates the application, the host runtime and the main window, then runs the event loop.
#include "host/lib/startup.h"

#include "host/lib/HostApplication.h"
#include <QProcess>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

#ifndef _WIN32
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "host/lib/app_identity.h"
#include "host/lib/host_runtime.h"
#include "host/platform/qt_dialogs.h"
#include "host/platform/startup_warmup.h"
#include "host/platform/url_opener.h"

namespace calmora::host {
namespace {

// With CALMORA_TRACE_STARTUP set, each start-up step is reported on standard error with the monotonic
// clock in milliseconds, which bench/startup_bench compares with the moment it started the program.
void traceStep(const char* step) {
    static const bool tracing = qEnvironmentVariableIsSet("CALMORA_TRACE_STARTUP");
    if (!tracing)
        return;
    const auto now =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(stderr, "calmora-startup %s %.1f\n", step, now.count());
    std::fflush(stderr);
}

// Starts a new copy of the program with the same arguments and leaves the event loop, so the
// exit handler still runs. Called on the host worker.
std::expected<void, std::string> restart_program() {
    bool started = false;
    QMetaObject::invokeMethod(
        qApp,
        [&started] {
            started = QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                              QCoreApplication::arguments().mid(1));
            if (started)
                QCoreApplication::quit();
        },
        Qt::BlockingQueuedConnection);
    if (!started)
        return std::unexpected(std::string("could not start the program again"));
    return {};
}

#ifndef _WIN32
// SIGTERM and SIGINT end the event loop like closing the window, so a session that is asked to
// stop still ends cleanly. The handler only writes a byte; the loop does the rest.
int g_stopPipe[2] = {-1, -1};

void on_stop_signal(int) {
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(g_stopPipe[1], &byte, 1);
}

void quit_on_stop_signals(QObject* owner) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_stopPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier] {
        char byte;
        [[maybe_unused]] auto n = ::read(g_stopPipe[0], &byte, 1);
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = &on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
#endif

} // namespace

int run_host(int argc, char** argv, const InterfaceEntry& entry, const InterfacePrepare& prepare) {
    traceStep("main");
    // Before any other thread: the allocator's settings, and the font configuration read on the second core.
    StartupWarmUp warmUp;
    HostApplication app(argc, argv);
    traceStep("qapp");
    if (prepare)
        prepare();
    warmUp.prepareMemory();
    QApplication::setApplicationName(kProductName);
    QApplication::setApplicationVersion(kVersion);

    auto dialogs = std::make_shared<QtDialogs>();
    auto runtime = HostRuntime::start(dialogs, {std::make_shared<DesktopUrlOpener>(), &restart_program});

    traceStep("runtime");
    QWidget window;
    window.setObjectName(kMainWindowLabel);
    window.setWindowTitle(kMainWindowTitle);
    window.setMinimumSize(kMainWindowMinWidth, kMainWindowMinHeight);
    window.resize(kMainWindowWidth, kMainWindowHeight);
    dialogs->setParentWindow(&window);

    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] { runtime->onExit(); });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &window,
                     [&](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             runtime->checkPrimaryDocument();
                     });
#ifndef _WIN32
    quit_on_stop_signals(&app);
#endif

    // The setup step runs once the event loop is running, before the interface is built.
    QTimer::singleShot(0, &window, [&] {
        traceStep("loop");
        if (auto setup = runtime->runSetup(); !setup) {
            std::fprintf(stderr, "error while running setup hook: %s\n", setup.error().c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
        traceStep("setup");
        if (entry) {
            auto* bridge = &runtime->bridge();
            WindowInvoke invoke = [bridge](const std::string& command, Json args,
                                           CommandBridge::Callback reply) {
                bridge->invoke(kMainWindowLabel, command, std::move(args), std::move(reply));
            };
            InstallExceptionHook install = [&app](ExceptionHook hook) {
                if (!hook) {
                    app.setExceptionHandler(nullptr);
                    return;
                }
                app.setExceptionHandler(
                    [hook = std::move(hook)](QEvent::Type type, std::exception_ptr error) {
                        hook(static_cast<int>(type), std::move(error));
                    });
            };
            entry(window, std::move(invoke), std::move(install));
            traceStep("entry");
        } else {
            window.show();
        }
    });

    const int status = app.exec();
    // Work the interface handed to Qt's pool (registering faces, reading a document) may still run when
    // the loop ends early, and the faces' database goes with the application: it ends first.
    QThreadPool::globalInstance()->waitForDone();
    runtime->onExit();
    return status;
}

} // namespace calmora::host
