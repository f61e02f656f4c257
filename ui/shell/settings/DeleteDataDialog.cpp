// Delete dialog content.
#include "ui/shell/settings/DeleteDataDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Every widget is parented to the frame's card and placed in its body or button layout; all texts
// come from refresh.
DeleteDataDialog::DeleteDataDialog(const Localization& localization, QWidget* parent)
    : ModalFrame(parent), loc_(localization) {
    setObjectName(QStringLiteral("deleteDataDialog"));
    setIcon(IconKind::Trash);
    setIconColours(theme::kDanger, theme::kDangerSoft);
    // The card is 500 px wide.
    setCardWidth(500);

    clearDiagnostics_ = new QCheckBox(card());
    clearDiagnostics_->setObjectName(QStringLiteral("deleteClearDiagnostics"));
    clearDiagnostics_->setCursor(Qt::PointingHandCursor);
    bodyLayout()->addWidget(clearDiagnostics_);
    failure_ = new QLabel(card());
    failure_->setObjectName(QStringLiteral("deleteFailure"));
    failure_->setTextFormat(Qt::PlainText);
    failure_->setWordWrap(true);
    // The failure line is always styled as an error; refresh only changes whether it is visible.
    setStyleProperty(failure_, "error", true);
    failure_->hide();
    bodyLayout()->addWidget(failure_);

    cancel_ = new QPushButton(card());
    cancel_->setObjectName(QStringLiteral("deleteCancel"));
    cancel_->setProperty("role", QStringLiteral("secondary"));
    cancel_->setCursor(Qt::PointingHandCursor);
    buttonLayout()->addWidget(cancel_);
    confirm_ = new QPushButton(card());
    confirm_->setObjectName(QStringLiteral("deleteConfirm"));
    confirm_->setProperty("role", QStringLiteral("danger"));
    confirm_->setCursor(Qt::PointingHandCursor);
    buttonLayout()->addWidget(confirm_);

    connect(clearDiagnostics_, &QCheckBox::toggled, this, &DeleteDataDialog::clearDiagnosticsChanged);
    // Cancel dismisses the dialog. Confirm only emits confirmed and does not dismiss it here.
    connect(cancel_, &QPushButton::clicked, this, &ModalFrame::dismiss);
    connect(confirm_, &QPushButton::clicked, this, &DeleteDataDialog::confirmed);
    connect(&loc_, &Localization::languageChanged, this, &DeleteDataDialog::refresh);
    refresh();
}

void DeleteDataDialog::setValues(const SettingsValues& values) {
    const bool failedBefore = values_.deleteFailed;
    values_ = values;
    refresh();
    // Alerts only on the change from not failed to failed, so repeated pushes of a failed state do
    // not repeat the alert.
    if (values_.deleteFailed && !failedBefore)
        announceAlert(failure_);
}

void DeleteDataDialog::refresh() {
    setTitle(loc_.text("deleteSavedData", "settings"));
    // The content counts fill the {events}, {projects} and {priorities} placeholders.
    setDescription(loc_.text(
        "deleteDataConfirm", "settings",
        {{"events", values_.events}, {"projects", values_.projects}, {"priorities", values_.priorities}}));
    setCloseLabel(loc_.text("close"));
    {
        // Blocks toggled while the box follows values_, so syncing from values never emits
        // clearDiagnosticsChanged.
        const QSignalBlocker quiet(clearDiagnostics_);
        clearDiagnostics_->setChecked(values_.clearDiagnosticsOnDelete);
    }
    clearDiagnostics_->setText(loc_.text("alsoClearDiagnostics", "settings"));
    failure_->setText(loc_.text("operationFailed", "settings"));
    failure_->setVisible(values_.deleteFailed);
    cancel_->setText(loc_.text("cancel"));
    confirm_->setText(loc_.text("confirmDelete", "settings"));
    // One deletion at a time: a second press would delete what the first one just started anew.
    confirm_->setEnabled(!values_.deleting);
    // Cancel is locked during a deletion as well.
    cancel_->setEnabled(!values_.deleting);
}

} // namespace calmora::ui
