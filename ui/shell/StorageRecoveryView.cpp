// Storage recovery layout. The error is the host's own text (often Chinese, with a system message after
// ": "), shown selectable so that it can be copied into a report.
#include "ui/shell/StorageRecoveryView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

StorageRecoveryView::StorageRecoveryView(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("storageRecoveryView"));
    auto* outer = new QVBoxLayout(this);
    // There is a 40 px gap above the card and no side margins. The stretch added below keeps the
    // card at the top.
    outer->setContentsMargins(0, 40, 0, 0);
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("recoveryCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // With stretch factors of 1, 100 and 1, the card takes nearly all the width until it reaches
    // 720 px. After that the two side stretches split the remaining width evenly, which centres
    // the card.
    card->setMaximumWidth(720);
    // Centred by stretches, not by an alignment flag: an aligned item loses height-for-width, and the
    // wrapped texts would be cut off.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 100);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(36, 32, 36, 32);
    layout->setSpacing(12);
    // The warning icon sits on a soft warning-coloured disc.
    auto* icon = new IconView(IconKind::Database, 24, theme::kWarning, card);
    icon->setDisc(theme::kWarningSoft, 12);
    layout->addWidget(icon);
    heading_ = new QLabel(card);
    heading_->setObjectName(QStringLiteral("storageHeading"));
    heading_->setTextFormat(Qt::PlainText);
    heading_->setWordWrap(true);
    heading_->setFont(titleFont(24));
    layout->addWidget(heading_);
    copy_ = new QLabel(card);
    copy_->setObjectName(QStringLiteral("storageCopy"));
    copy_->setTextFormat(Qt::PlainText);
    copy_->setWordWrap(true);
    copy_->setFont(textFont(theme::kTextBody + 1));
    layout->addWidget(copy_);
    error_ = new QLabel(card);
    error_->setObjectName(QStringLiteral("storageError"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    // The error text can be selected with the mouse only, not by keyboard focus.
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_->setFont(figureFont(theme::kTextSmall));
    layout->addWidget(error_);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Each button is appended to the row as it is made, so the creation order below is the order
    // on screen. The "role" property chooses its style sheet look.
    auto makeButton = [&](const char* name, const char* role) {
        auto* button = new QPushButton(card);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("role", QString::fromLatin1(role));
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
        return button;
    };
    retry_ = makeButton("storageRetry", "primary");
    restore_ = makeButton("storageRestore", "secondary");
    choose_ = makeButton("storageChooseLocation", "secondary");
    export_ = makeButton("storageExportDiagnostics", "quiet");
    // The trailing stretch keeps the four buttons packed at the left.
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(retry_, &QPushButton::clicked, this, &StorageRecoveryView::retry);
    connect(restore_, &QPushButton::clicked, this, &StorageRecoveryView::restoreData);
    connect(choose_, &QPushButton::clicked, this, &StorageRecoveryView::chooseDirectory);
    connect(export_, &QPushButton::clicked, this, &StorageRecoveryView::exportDiagnostics);
    connect(&loc_, &Localization::languageChanged, this, &StorageRecoveryView::retranslate);
    // All texts are filled before the first show; languageChanged refreshes them later.
    retranslate();
}

void StorageRecoveryView::setErrorText(const QString& error) {
    error_->setText(error);
    // An empty error hides the label, and a hidden widget takes no space in the layout, so no
    // blank line is left between the copy and the buttons.
    error_->setVisible(!error.isEmpty());
}

// All six texts come from the "settings" section and are replaced on each language change.
void StorageRecoveryView::retranslate() {
    heading_->setText(loc_.text("storageUnavailable", "settings"));
    copy_->setText(loc_.text("storageUnavailableCopy", "settings"));
    retry_->setText(loc_.text("retry", "settings"));
    restore_->setText(loc_.text("restoreJson", "settings"));
    choose_->setText(loc_.text("chooseNewLocation", "settings"));
    export_->setText(loc_.text("exportDiagnostics", "settings"));
}

} // namespace calmora::ui
