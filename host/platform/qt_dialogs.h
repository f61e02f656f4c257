// The real dialogs: Qt's native file and folder pickers, shown on the GUI thread.
#pragma once

#include <QPointer>
#include <QWidget>

#include "host/platform/dialogs.h"

namespace calmora::host {

class QtDialogs final : public Dialogs {
  public:
    void setParentWindow(QWidget* window) { parent_ = window; }
    std::optional<std::filesystem::path> ask(const DialogRequest& request) override;

  private:
    QPointer<QWidget> parent_;
};

} // namespace calmora::host
