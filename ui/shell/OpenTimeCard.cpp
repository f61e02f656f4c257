// Open-time card. The value label is announced as a live region would be: a name-change event on update.
#include "ui/shell/OpenTimeCard.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/IconView.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// The card starts with known_ true and zeroed minutes and rate, so until setOpenTime or
// setNoOpenTime arrives, the value label shows the rate display built from a rate of 0.
// retranslate at the end of the constructor is what fills every label the first time.
OpenTimeCard::OpenTimeCard(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("openTimeCard"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 14);
    layout->setSpacing(6);

    // Value beside the leaf, then the switch on a row of its own: the two English labels need the width.
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* leaf = new IconView(IconKind::Leaf, 15, theme::kAccent, this);
    leaf->setDisc(theme::kAccentSoft, 7);
    top->addWidget(leaf);
    value_ = new QLabel(this);
    value_->setObjectName(QStringLiteral("openTimeValue"));
    value_->setTextFormat(Qt::PlainText);
    value_->setFont(figureFont(24, QFont::Medium));
    top->addWidget(value_, 1);
    layout->addLayout(top);

    switch_ = new SegmentedSwitch(this);
    switch_->setObjectName(QStringLiteral("openTimeSwitch"));
    layout->addWidget(switch_);

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("openTimeHint"));
    hint_->setTextFormat(Qt::PlainText);
    hint_->setWordWrap(true);
    hint_->setFont(textFont(theme::kTextSmall));
    layout->addWidget(hint_);

    // Index 1 means Hours and any other index means Rate, the same mapping setDisplay uses. The
    // card only emits displayChosen here; display_ and the value text change when setDisplay is
    // called.
    connect(switch_, &SegmentedSwitch::currentIndexChanged, this, [this](int index) {
        emit displayChosen(index == 1 ? WhitespaceDisplay::Hours : WhitespaceDisplay::Rate);
    });
    connect(&loc_, &Localization::languageChanged, this, &OpenTimeCard::retranslate);
    retranslate();
}

void OpenTimeCard::setOpenTime(qint64 minutes, double rate) {
    minutes_ = minutes;
    rate_ = rate;
    known_ = true;
    refreshValue();
}

void OpenTimeCard::setNoOpenTime() {
    known_ = false;
    refreshValue();
}

void OpenTimeCard::setDisplay(WhitespaceDisplay display) {
    display_ = display;
    switch_->setCurrentIndex(display == WhitespaceDisplay::Hours ? 1 : 0);
    refreshValue();
}

QString OpenTimeCard::valueText() const {
    // With no known week the dash is returned before display_ is looked at, so both displays show
    // it.
    if (!known_)
        return QString(QChar(0x2014));
    if (display_ == WhitespaceDisplay::Hours)
        return loc_.text("whitespaceHoursValue", "calendar", {{"hours", openHoursText(minutes_)}});
    return QString::fromStdString(openRateText(rate_)) + QLatin1Char('%');
}

void OpenTimeCard::refreshValue() {
    const QString text = valueText();
    // Returning on unchanged text keeps screen readers quiet when nothing changed, for example a
    // language switch that leaves the rate text the same.
    if (value_->text() == text)
        return;
    value_->setText(text);
    value_->setAccessibleName(text);
    // The accessible name is set before the NameChanged event is sent, so the event carries the
    // new text.
    QAccessibleEvent event(value_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void OpenTimeCard::retranslate() {
    switch_->setTexts(loc_.text("whitespaceDisplay", "calendar"), loc_.text("whitespaceRate", "calendar"),
                      loc_.text("whitespace", "calendar"));
    hint_->setText(loc_.text("whitespaceHint", "calendar"));
    refreshValue();
}

} // namespace calmora::ui
