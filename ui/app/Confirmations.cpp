// The program's confirmation boxes.
#include "ui/app/Confirmations.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/i18n/Localization.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Shows a modal box built from the request and returns true only if the accepting button was
// clicked, so any other answer counts as declining.
bool MessageBoxConfirmations::confirm(const Confirmation& request) {
    const bool warning = request.kind == Confirmation::Kind::Warning;
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, request.title, request.text,
                    QMessageBox::NoButton, parent_);
    if (!request.details.isEmpty())
        box.setInformativeText(request.details);
    const QString acceptLabel =
        !request.acceptLabel.isEmpty() ? request.acceptLabel : loc_.text(warning ? "close" : "ok");
    const QString rejectLabel = !request.rejectLabel.isEmpty() ? request.rejectLabel : loc_.text("cancel");
    // Kept so that, once exec returns, the clicked button can be compared with it.
    QAbstractButton* accept =
        box.addButton(acceptLabel, warning ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    box.addButton(rejectLabel, QMessageBox::RejectRole);
    // Blocks in a local event loop until the box is answered.
    box.exec();
    return box.clickedButton() == accept;
}

} // namespace calmora::ui
