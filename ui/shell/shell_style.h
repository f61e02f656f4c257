// Style rules of the frame's own parts (sidebar, top bar, search, cards), added to the shared style sheet.
#pragma once

#include <QString>

#include "ui/domain_names.h"

namespace calmora::ui {

QString shellStyleSheet();

} // namespace calmora::ui
