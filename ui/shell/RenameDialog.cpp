// Rename dialog; it trims with the one rule for typed text (trimmed), so the dialog enables Save for
// exactly the names the rule keeps.
#include "ui/shell/RenameDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "domain/i18n/white_space.h"
#include "ui/i18n/Localization.h"
#include "ui/widgets/Theme.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Goes through std::string so the domain trimmed rule, and not QString::trimmed, decides which
// names count as empty.
QString trimmedText(const QString& text) {
    return QString::fromStdString(trimmed(text.toStdString()));
}

} // namespace

RenameDialog::RenameDialog(const Localization& localization, QWidget* parent)
    : ModalFrame(parent), loc_(localization) {
    setObjectName(QStringLiteral("renameDialog"));
    setIcon(IconKind::Pencil);
    fieldLabel_ = new QLabel(card());
    fieldLabel_->setObjectName(QStringLiteral("renameFieldLabel"));
    fieldLabel_->setTextFormat(Qt::PlainText);
    bodyLayout()->addWidget(fieldLabel_);
    field_ = new QLineEdit(card());
    field_->setObjectName(QStringLiteral("renameField"));
    // A stored name has no length limit; the field's default would cut a long one on the first edit.
    field_->setMaxLength(std::numeric_limits<int>::max());
    fieldLabel_->setBuddy(field_);
    bodyLayout()->addWidget(field_);
    save_ = new QPushButton(card());
    save_->setObjectName(QStringLiteral("renameSave"));
    save_->setProperty("role", QStringLiteral("primary"));
    save_->setCursor(Qt::PointingHandCursor);
    buttonLayout()->addWidget(save_);

    // Save is re-checked on every change, so a field holding only spaces leaves Save disabled.
    connect(field_, &QLineEdit::textChanged, this,
            [this] { save_->setEnabled(!trimmedText(field_->text()).isEmpty()); });
    connect(field_, &QLineEdit::returnPressed, this, &RenameDialog::confirm);
    connect(save_, &QPushButton::clicked, this, &RenameDialog::confirm);
    connect(&loc_, &Localization::languageChanged, this, &RenameDialog::retranslate);
    retranslate();
}

void RenameDialog::openWith(const QString& name) {
    field_->setText(name);
    // Save's state is set directly here so that it matches the given name, whatever the field held
    // before setText.
    save_->setEnabled(!trimmedText(name).isEmpty());
    open(field_);
    // Selecting after opening means the first keystroke replaces the whole current name.
    field_->selectAll();
}

// Enter and Save both arrive here. Enter fires even while Save is disabled, so the empty check is
// repeated.
void RenameDialog::confirm() {
    const QString name = trimmedText(field_->text());
    if (name.isEmpty())
        return;
    // The dialog is finished before renameRequested is emitted, so handlers run with the dialog
    // already closed.
    finish();
    emit renameRequested(name);
}

void RenameDialog::retranslate() {
    setTitle(loc_.text("editName", "settings"));
    setDescription(loc_.text("profileDescription", "settings"));
    setCloseLabel(loc_.text("close"));
    fieldLabel_->setText(loc_.text("content", "settings"));
    // The field's accessible name is the same text as its visible label.
    field_->setAccessibleName(loc_.text("content", "settings"));
    save_->setText(loc_.text("save"));
}

} // namespace calmora::ui
