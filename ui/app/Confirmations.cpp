// The program's confirmation boxes.
#include "ui/app/Confirmations.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/domain_names.h"

namespace calmora::ui {

bool MessageBoxConfirmations::confirm(const Confirmation& request) {
    if (request.kind == Confirmation::Kind::Question && request.details.isEmpty())
        return QMessageBox::question(parent_, request.title, request.text) == QMessageBox::Yes;
    QMessageBox box(request.kind == Confirmation::Kind::Warning ? QMessageBox::Warning
                                                                : QMessageBox::Question,
                    request.title, request.text, QMessageBox::NoButton, parent_);
    if (!request.details.isEmpty())
        box.setInformativeText(request.details);
    QAbstractButton* accept = nullptr;
    if (request.kind == Confirmation::Kind::Warning) {
        accept = box.addButton(request.acceptLabel, QMessageBox::DestructiveRole);
        box.addButton(request.rejectLabel, QMessageBox::RejectRole);
    } else {
        accept = box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
    }
    box.exec();
    return box.clickedButton() == accept;
}

} // namespace calmora::ui
