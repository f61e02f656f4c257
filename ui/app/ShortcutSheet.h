// The "Keyboard shortcuts" sheet: every row of the shortcut table with its keys, in a dialog of the
// window's dialog layer.
#pragma once

#include "ui/widgets/ModalFrame.h"

class QGridLayout;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class ShortcutSheet : public ModalFrame {
    Q_OBJECT

  public:
    ShortcutSheet(const Localization& localization, QWidget* parent);

    void retranslate();

  private:
    const Localization& loc_;
    QGridLayout* rows_;
};

} // namespace calmora::ui
