// Fatal recovery layout. Installs the style itself: it may replace a frame that was never built.
#include "ui/shell/FatalRecoveryScreen.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// The screen styles itself with applyStyle and builds every child it shows, so it can stand in for
// a window whose regular frame was never assembled.
FatalRecoveryScreen::FatalRecoveryScreen(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("fatalRecoveryScreen"));
    // Without this attribute a plain QWidget ignores style-sheet backgrounds, so neither the
    // screen nor the card would be filled.
    setAttribute(Qt::WA_StyledBackground);
    applyStyle(this);
    setFont(textFont(theme::kTextBody));

    auto* outer = new QVBoxLayout(this);
    // Stretch 1 above and 2 below puts the card a third of the way down the free height rather
    // than at its exact middle.
    outer->addStretch(1);
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("fatalCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // A fixed width gives the word-wrapped title and copy a known line width, so their wrapped
    // height can be measured.
    card->setFixedWidth(520);
    // Centred by stretches, not by an alignment flag: an aligned item is asked its height for the whole
    // window's width, so the wrapped copy was given one line and its second line was cut off.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(2);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(36, 34, 36, 30);
    layout->setSpacing(12);
    auto* icon = new IconView(IconKind::Warning, 36, theme::kWarning, card);
    layout->addWidget(icon);
    title_ = new QLabel(card);
    title_->setObjectName(QStringLiteral("fatalTitle"));
    // Plain text keeps translated strings from being read as rich text.
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    title_->setFont(titleFont(26));
    layout->addWidget(title_);
    copy_ = new QLabel(card);
    copy_->setObjectName(QStringLiteral("fatalCopy"));
    copy_->setTextFormat(Qt::PlainText);
    copy_->setWordWrap(true);
    layout->addWidget(copy_);
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    restart_ = new QPushButton(card);
    restart_->setObjectName(QStringLiteral("fatalRestart"));
    // The role property is what style-sheet rules can select to tell the primary button from the
    // secondary one.
    restart_->setProperty("role", QStringLiteral("primary"));
    buttons->addWidget(restart_);
    export_ = new QPushButton(card);
    export_->setObjectName(QStringLiteral("fatalExportDiagnostics"));
    export_->setProperty("role", QStringLiteral("secondary"));
    buttons->addWidget(export_);
    // The trailing stretch keeps both buttons at their natural width, packed to the left.
    buttons->addStretch(1);
    layout->addLayout(buttons);
    status_ = new QLabel(card);
    status_->setObjectName(QStringLiteral("fatalStatus"));
    status_->setTextFormat(Qt::PlainText);
    // Hidden until setExported(true) shows it.
    status_->hide();
    layout->addWidget(status_);

    // Both buttons only re-emit the screen's signals; restarting and exporting are left to whoever
    // connects to them.
    connect(restart_, &QPushButton::clicked, this, &FatalRecoveryScreen::restartApplication);
    connect(export_, &QPushButton::clicked, this, &FatalRecoveryScreen::exportDiagnostics);
    connect(&loc_, &Localization::languageChanged, this, &FatalRecoveryScreen::retranslate);
    // Called once here so the labels have text before the first show; afterwards languageChanged
    // keeps them current.
    retranslate();
}

// Passing false hides the status again; passing true shows it and raises the accessibility event.
void FatalRecoveryScreen::setExported(bool exported) {
    status_->setVisible(exported);
    if (exported) {
        // The name-changed event lets assistive technology notice the status line that has just
        // appeared.
        QAccessibleEvent event(status_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void FatalRecoveryScreen::retranslate() {
    title_->setText(loc_.text("fatalRecoveryTitle", "settings"));
    copy_->setText(loc_.text("fatalRecoveryCopy", "settings"));
    restart_->setText(loc_.text("restartApp", "settings"));
    export_->setText(loc_.text("exportDiagnostics", "settings"));
    status_->setText(loc_.text("diagnosticsExported", "settings"));
}

} // namespace calmora::ui
