// The on-demand code itself, for the module and for programs that link it (see on_demand.h).
#include "ui/app/on_demand_linked.h"

#include <memory>

#include "domain/export/ics_export.h"
#include "ui/core/UpdateChecker.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

core::UpdateCheck::CheckFunction makeUpdateCheck() {
    auto checker = std::make_shared<core::UpdateChecker>();
    return [checker](const std::string& version, domain::UpdateCallback done) {
        checker->checkForUpdate(version, std::move(done));
    };
}

std::string writeCalendar(const domain::AppData& data, const std::string& savedAt, bool includeFocusRecords) {
    return domain::exportCalendar(data, savedAt, {includeFocusRecords});
}

} // namespace

OnDemandCode linkedOnDemandCode() {
    return {&makeUpdateCheck, &writeCalendar};
}

} // namespace calmora::ui
