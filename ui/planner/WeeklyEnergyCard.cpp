// The weekly energy card (see WeeklyEnergyCard.h).
#include "ui/planner/WeeklyEnergyCard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "domain/shell/shell_state.h"
#include "ui/i18n/Localization.h"
#include "ui/widgets/PulseDot.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/plain_label.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// "—" where the range has no displayed minutes: neither 0 nor a rate that is not a number.
constexpr auto kNoValue = u"\u2014";

} // namespace

// The order of the last two calls matters: retranslate fills the captions first, and setFigures
// then builds each figure's accessible name from its caption's text. Until real figures arrive,
// the card shows the zero-minute focus text and the dash.
WeeklyEnergyCard::WeeklyEnergyCard(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("weeklyEnergyCard"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(8);

    auto* eyebrowRow = new QHBoxLayout;
    eyebrowRow->setSpacing(6);
    dot_ = new PulseDot(theme::kAccent, this);
    eyebrow_ = plainLabel("weeklyEnergyLabel", this);
    eyebrow_->setFont(textFont(theme::kTextSmall, QFont::Bold));
    eyebrowRow->addWidget(dot_);
    eyebrowRow->addWidget(eyebrow_, 1);
    layout->addLayout(eyebrowRow);

    heading_ = plainLabel("weeklyEnergyHeading", this);
    heading_->setWordWrap(true);
    heading_->setFont(titleFont(19));
    layout->addWidget(heading_);
    copy_ = plainLabel("weeklyEnergyCopy", this);
    copy_->setWordWrap(true);
    copy_->setFont(textFont(13));
    layout->addWidget(copy_);

    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(10);
    figures->setVerticalSpacing(0);
    // Builds one figure tile: a styled box holding the value above its wrapped caption, placed in
    // row 0 of the figures grid at `column`. The label pointers are taken by reference, so the
    // card's own members are set to the new labels.
    auto tile = [&](int column, QLabel*& value, QLabel*& caption, const char* valueName,
                    const char* captionName) {
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("energyFigure"));
        box->setAttribute(Qt::WA_StyledBackground);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(12, 10, 12, 10);
        boxLayout->setSpacing(2);
        value = plainLabel(valueName, box);
        value->setFont(figureFont(24, QFont::Medium));
        caption = plainLabel(captionName, box);
        caption->setFont(textFont(theme::kTextSmall));
        caption->setWordWrap(true);
        boxLayout->addWidget(value);
        boxLayout->addWidget(caption);
        figures->addWidget(box, 0, column);
    };
    tile(0, focusHours_, focusHoursCaption_, "weeklyFocusHours", "weeklyFocusHoursCaption");
    tile(1, openTime_, openTimeCaption_, "weeklyOpenTime", "weeklyOpenTimeCaption");
    layout->addSpacing(4);
    layout->addLayout(figures);
    layout->addSpacing(6);

    focus_ = new FocusButton(loc_, this);
    focus_->setObjectName(QStringLiteral("weeklyFocusButton"));
    focus_->setFillsWidth(true);
    layout->addWidget(focus_);
    log_ = new QPushButton(this);
    log_->setObjectName(QStringLiteral("weeklyLogFocus"));
    log_->setProperty("role", QStringLiteral("quiet"));
    log_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(log_);

    // Both buttons' clicks are passed on as the card's own signals, so the page can connect to the
    // card without reaching into its buttons.
    connect(focus_, &FocusButton::clicked, this, &WeeklyEnergyCard::focusRequested);
    connect(log_, &QPushButton::clicked, this, &WeeklyEnergyCard::logFocusRequested);
    connect(&loc_, &Localization::languageChanged, this, &WeeklyEnergyCard::retranslate);
    retranslate();
    setFigures(0, std::nullopt);
}

// With no open time, the open-time figure shows the dash instead of a rate; otherwise the rate
// gets a percent sign, so 35 reads "35%". The focus text comes from the minutes as they are given.
void WeeklyEnergyCard::setFigures(double focusMinutes, std::optional<OpenTime> openTime) {
    focusHours_->setText(QString::fromStdString(focusHoursText(focusMinutes)));
    openTime_->setText(openTime ? QString::number(openTime->rate) + QLatin1Char('%')
                                : QString::fromUtf16(kNoValue));
    // Figures alone say little to a screen reader: each is named with its caption.
    focusHours_->setAccessibleName(focusHoursCaption_->text() + QLatin1Char(' ') + focusHours_->text());
    // Example: with the caption "Open time" and the value "35%", the accessible name is "Open time
    // 35%".
    openTime_->setAccessibleName(openTimeCaption_->text() + QLatin1Char(' ') + openTime_->text());
}

// The dot pulses only while the focus state is Running; every other state leaves it inactive.
void WeeklyEnergyCard::setFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds) {
    focus_->setStatus(state, elapsedMilliseconds);
    dot_->setActive(state == FocusButtonState::Running);
}

// Both moving parts, the focus button and the dot, follow the same reduced-motion setting.
void WeeklyEnergyCard::setReducedMotion(bool reduced) {
    focus_->setReducedMotion(reduced);
    dot_->setReducedMotion(reduced);
}

// All of the card's fixed texts come from the "calendar" section. This runs again whenever the
// language changes.
void WeeklyEnergyCard::retranslate() {
    eyebrow_->setText(loc_.text("weeklyEnergy", "calendar"));
    heading_->setText(loc_.text("focusCardTitle", "calendar"));
    copy_->setText(loc_.text("focusCardTimerCopy", "calendar"));
    focusHoursCaption_->setText(loc_.text("focusHours", "calendar"));
    openTimeCaption_->setText(loc_.text("whitespace", "calendar"));
    log_->setText(loc_.text("logFocus", "calendar"));
}

} // namespace calmora::ui
