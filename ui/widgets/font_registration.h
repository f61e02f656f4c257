// Registering the shipped faces off the interface's thread (fonts.h has the rest).
#pragma once

#include "ui/domain_names.h"

namespace calmora::ui {

// Both halves of the shipped faces, from any thread (the font database is thread-safe), telling no
// widget: for before the first text is drawn. The program's start-up runs it on a worker from the moment
// the application object exists, so the frame's first frame is drawn in its own faces.
void registerShippedFonts();

} // namespace calmora::ui
