// How the interface shows the document session's save state (the frame's status and the settings pages).
#pragma once

#include "ui/core/DocumentSession.h"
#include "ui/shell/shell_types.h"

#include "ui/domain_names.h"

namespace calmora::ui {

inline SaveState shownSaveState(core::SaveState state) {
    switch (state) {
    case core::SaveState::Loading:
        return SaveState::Loading;
    case core::SaveState::Saved:
        return SaveState::Saved;
    case core::SaveState::Error:
        return SaveState::Error;
    }
    return SaveState::Loading;
}

} // namespace calmora::ui
