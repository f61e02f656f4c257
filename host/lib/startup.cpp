// Creates the application, the host runtime and the main window, then runs the event loop.
#include "host/lib/startup.h"

#include "host/lib/HostApplication.h"
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "host/lib/app_identity.h"
#include "host/lib/host_runtime.h"
#include "host/platform/qt_dialogs.h"

namespace calmora::host {

int run_host(int argc, char** argv, const InterfaceEntry& entry) {
    HostApplication app(argc, argv);
    QApplication::setApplicationName(kProductName);
    QApplication::setApplicationVersion(kVersion);

    auto dialogs = std::make_shared<QtDialogs>();
    auto runtime = HostRuntime::start(dialogs);

    QWidget window;
    window.setObjectName(kMainWindowLabel);
    window.setWindowTitle(kMainWindowTitle);
    window.setMinimumSize(kMainWindowMinWidth, kMainWindowMinHeight);
    window.resize(kMainWindowWidth, kMainWindowHeight);
    dialogs->setParentWindow(&window);

    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] { runtime->onExit(); });

    // The setup step runs once the event loop is running, before the interface is built.
    QTimer::singleShot(0, &window, [&] {
        if (auto setup = runtime->runSetup(); !setup) {
            std::fprintf(stderr, "error while running setup hook: %s\n", setup.error().c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
        if (entry)
            entry(window, runtime->bridge());
        window.show();
    });

    const int status = app.exec();
    runtime->onExit();
    return status;
}

} // namespace calmora::host
