// The focus timer dialog (see FocusTimerDialog.h).
#include "ui/planner/FocusTimerDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "domain/i18n/date_names.h"
#include "domain/planner/focus_rules.h"
#include "ui/i18n/Localization.h"
#include "ui/widgets/ElapsedLabel.h"
#include "ui/widgets/NoticeBox.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Converts the instant to local time and formats it in the current language. It gives an empty
// string when the conversion fails.
QString localInstantText(const Localization& localization, domain::Instant instant) {
    const auto local = domain::toLocal(instant);
    return local ? QString::fromStdString(localDateTimeText(localization.language(), *local)) : QString();
}

// Lays out the start row, the large elapsed figure, the warning (hidden at first) and the end
// button. The button's click is passed on unchanged as endRequested.
FocusTimerDialog::FocusTimerDialog(const Localization& localization, QWidget* parent)
    : ModalFrame(parent), loc_(localization) {
    setObjectName(QStringLiteral("focusTimerDialog"));
    setIcon(IconKind::Clock);
    setCardWidth(440);

    auto* startedRow = new QHBoxLayout;
    startedRow->setSpacing(8);
    startedCaption_ = new QLabel(card());
    startedCaption_->setObjectName(QStringLiteral("focusTimerStartedCaption"));
    startedCaption_->setTextFormat(Qt::PlainText);
    started_ = new QLabel(card());
    started_->setObjectName(QStringLiteral("focusTimerStarted"));
    started_->setTextFormat(Qt::PlainText);
    started_->setFont(textFont(theme::kTextBody, QFont::Bold));
    startedRow->addWidget(startedCaption_);
    startedRow->addWidget(started_, 1);
    bodyLayout()->addLayout(startedRow);

    elapsed_ = new ElapsedLabel(52, card());
    elapsed_->setObjectName(QStringLiteral("focusTimerElapsed"));
    bodyLayout()->addSpacing(6);
    bodyLayout()->addWidget(elapsed_);
    bodyLayout()->addSpacing(6);

    warning_ = new NoticeBox(NoticeBox::Tone::Warning, card());
    warning_->setObjectName(QStringLiteral("focusTimerWarning"));
    warning_->hide();
    bodyLayout()->addWidget(warning_);

    end_ = new QPushButton(card());
    end_->setObjectName(QStringLiteral("focusTimerEnd"));
    end_->setProperty("role", QStringLiteral("primary"));
    end_->setCursor(Qt::PointingHandCursor);
    buttonLayout()->addWidget(end_);

    connect(end_, &QPushButton::clicked, this, &FocusTimerDialog::endRequested);
    connect(&loc_, &Localization::languageChanged, this, &FocusTimerDialog::retranslate);
    retranslate();
}

void FocusTimerDialog::setStartedAt(std::optional<domain::Instant> startedAt) {
    // The instant is kept so retranslate can rewrite it in a new language. nullopt clears the
    // text.
    startedAt_ = startedAt;
    started_->setText(startedAt ? localInstantText(loc_, *startedAt) : QString());
}

void FocusTimerDialog::setElapsed(qint64 milliseconds) {
    elapsed_->setElapsed(milliseconds);
    const bool long_ = isLongFocus(milliseconds);
    // isVisibleTo(card()) reads the warning's own shown flag relative to the card, whether or not
    // the dialog is open. setVisible then runs only when the long-session threshold is crossed,
    // not on every tick.
    if (long_ != warning_->isVisibleTo(card()))
        warning_->setVisible(long_);
}

void FocusTimerDialog::openTimer() {
    // The end button takes the focus when the dialog opens.
    open(end_);
}

void FocusTimerDialog::retranslate() {
    setTitle(loc_.text("focusRunning", "calendar"));
    setCloseLabel(loc_.text("close"));
    startedCaption_->setText(loc_.text("startedAt", "calendar"));
    elapsed_->setAccessibleDescription(loc_.text("focusRunning", "calendar"));
    warning_->setTexts(loc_.text("possibleForgotten", "calendar"), loc_.text("longFocusWarning", "calendar"));
    end_->setText(loc_.text("endFocus", "calendar"));
    // Re-applying the stored start redraws its date and time in the new language.
    setStartedAt(startedAt_);
}

} // namespace calmora::ui
