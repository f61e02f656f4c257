// Loading the on-demand module (see on_demand.h).
#include "ui/app/on_demand.h"

#include <QCoreApplication>
#include <QLibrary>
#include <optional>

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

std::optional<OnDemandCode>& provided() {
    static std::optional<OnDemandCode> code;
    return code;
}

} // namespace

void provideOnDemandCode(OnDemandCode code) {
    provided() = code;
}

std::expected<OnDemandCode, std::string> onDemandCode() {
    if (provided())
        return *provided();
    // Only from the program's own folder: a module found anywhere else is not ours to run.
    QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/calmora_on_demand"));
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

} // namespace calmora::ui
