#include "ui/core/Offload.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <exception>

namespace calmora::core {

void runOffThread(QObject* context, std::function<void()> work, std::function<void()> then) {
    QThreadPool::globalInstance()->start(
        [context = QPointer<QObject>(context), work = std::move(work), then = std::move(then)]() mutable {
            std::exception_ptr failure;
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            // Queued to the application, which outlives everything; whether the context is still there is
            // asked on its own thread, where it would be deleted.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [context, then = std::move(then), failure] {
                    if (!context)
                        return;
                    if (failure)
                        std::rethrow_exception(failure);
                    then();
                },
                Qt::QueuedConnection);
        });
}

} // namespace calmora::core
