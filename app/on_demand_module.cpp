// The module the program loads when it first checks for an update or exports its calendar (see
// ui/app/on_demand.h).
#include <QtGlobal>

#include "ui/app/on_demand_linked.h"

extern "C" Q_DECL_EXPORT const calmora::ui::OnDemandCode* calmora_on_demand_code() {
    static const calmora::ui::OnDemandCode code = calmora::ui::linkedOnDemandCode();
    return &code;
}
