// The default browser through QDesktopServices, which must be called on the GUI thread.
#include "host/platform/url_opener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QThread>
#include <QUrl>

namespace calmora::host {

bool DesktopUrlOpener::open(const std::string& url) {
    const QUrl target(QString::fromStdString(url), QUrl::StrictMode);
    bool opened = false;
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QThread::currentThread() == app->thread())
        return QDesktopServices::openUrl(target);
    QMetaObject::invokeMethod(
        app, [&] { opened = QDesktopServices::openUrl(target); }, Qt::BlockingQueuedConnection);
    return opened;
}

} // namespace calmora::host
