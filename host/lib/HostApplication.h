// The desktop program's QApplication. Qt offers one place where an exception escaping an event
// handler (a paint, a click, a timer) can still be caught: notify(). The interface installs its
// fatal-error guard here; the host itself knows nothing of what the guard does.
#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace calmora::host {

class HostApplication : public QApplication {
  public:
    // Gets the escaped exception and the type of the event that raised it; that event counts as
    // not handled.
    using ExceptionHandler = std::function<void(QEvent::Type, std::exception_ptr)>;

    HostApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    void setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

    static HostApplication* instance() {
        return dynamic_cast<HostApplication*>(QCoreApplication::instance());
    }

  private:
    ExceptionHandler handler_;
};

} // namespace calmora::host
