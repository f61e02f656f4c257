// The on-demand code linked into a program (see on_demand.h): what the module exports, and what the test
// suites provide instead of loading it.
#pragma once

#include "ui/app/on_demand.h"

#include "ui/domain_names.h"

namespace calmora::ui {

OnDemandCode linkedOnDemandCode();

} // namespace calmora::ui
