// Loading the on-demand module (see on_demand.h).
#include "ui/app/on_demand.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPointer>
#include <QThreadPool>
#include <mutex>
#include <optional>

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

std::optional<OnDemandCode>& provided() {
    static std::optional<OnDemandCode> code;
    return code;
}

// The calendar writer loads the module on its own thread, while the window may ask for the update check.
std::mutex& providedLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

void provideOnDemandCode(OnDemandCode code) {
    const std::lock_guard lock(providedLock());
    provided() = code;
}

QString onDemandModulePath() {
    // Only from the program's own installation: a module found anywhere else is not ours to run. The
    // program's folder is the running executable's (on Linux read from /proc, links resolved), never the
    // working directory, and no environment variable can move it.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" CALMORA_ON_DEMAND_DIR "/calmora_on_demand"));
}

std::expected<OnDemandCode, std::string> onDemandCode() {
    const std::lock_guard lock(providedLock());
    if (provided())
        return *provided();
    QLibrary module(onDemandModulePath());
    using Entry = const OnDemandCode* (*)();
    const auto entry = reinterpret_cast<Entry>(module.resolve("calmora_on_demand_code"));
    const OnDemandCode* code = entry ? entry() : nullptr;
    if (!code || !code->makeUpdateCheck || !code->writeCalendar)
        return std::unexpected("calmora_on_demand: " + module.errorString().toStdString());
    // Kept loaded: the functions it gave out hold its code.
    provided() = *code;
    return *code;
}

domain::CalendarWriter onDemandCalendarWriter() {
    return [](const AppData& data, const std::string& savedAt,
              bool includeFocusRecords) -> std::expected<std::string, std::string> {
        const auto code = onDemandCode();
        if (!code)
            return std::unexpected(code.error());
        return code->writeCalendar(data, savedAt, includeFocusRecords);
    };
}

domain::OffThread calendarWriterThread() {
    return [](std::function<void()> work, std::function<void()> then) {
        // Owned by the application, whose end waits for a text still being built.
        static QPointer<QThreadPool> pool;
        if (!pool) {
            pool = new QThreadPool(QCoreApplication::instance());
            pool->setMaxThreadCount(1);
        }
        QThreadPool* owner = pool;
        owner->start([owner, work = std::move(work), then = std::move(then)]() mutable {
            work();
            // The pool outlives its running task, so it can carry the answer back to its own thread.
            QMetaObject::invokeMethod(owner, std::move(then), Qt::QueuedConnection);
        });
    };
}

} // namespace calmora::ui
