// The display range popup (see DisplayRangePopup.h).
#include "ui/planner/DisplayRangePopup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/i18n/Localization.h"
#include "ui/planner/week_view.h"

namespace calmora::ui {
namespace {

void fill(QComboBox* hours, QComboBox* minutes, bool endOfDay) {
    for (int h = 0; h < (endOfDay ? 25 : 24); ++h)
        hours->addItem(QString::asprintf("%02d", h));
    for (int m = 0; m < 60; m += 5)
        minutes->addItem(QString::asprintf("%02d", m));
}

void showValue(QComboBox* hours, QComboBox* minutes, const std::string& value) {
    const int v = toMinutes(value).value_or(0);
    hours->setCurrentIndex(std::min(v / 60, hours->count() - 1));
    minutes->setCurrentIndex(std::max(0, minutes->findText(QString::asprintf("%02d", v % 60))));
    minutes->setEnabled(v / 60 != 24);
}

std::string read(QComboBox* hours, QComboBox* minutes) {
    if (hours->currentText() == QLatin1String("24"))
        return "24:00";
    return (hours->currentText() + QLatin1Char(':') + minutes->currentText()).toStdString();
}

} // namespace

DisplayRangePopup::DisplayRangePopup(const Localization& localization,
                                     std::function<void(const core::CalendarDisplay&)> store, QWidget* parent)
    : QFrame(parent), loc_(localization), store_(std::move(store)) {
    setObjectName(QStringLiteral("displayRangePopup"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#displayRangePopup { background: #ffffff; border: 1px solid #e4dfd2;"
                                 " border-radius: 14px; } #displayRangeAlert { color: #a54b42; }"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 16, 18, 16);
    heading_ = new QLabel(this);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    startLabel_ = new QLabel(this);
    endLabel_ = new QLabel(this);
    startHour_ = new QComboBox(this);
    startHour_->setObjectName(QStringLiteral("displayStartHour"));
    startMinute_ = new QComboBox(this);
    startMinute_->setObjectName(QStringLiteral("displayStartMinute"));
    endHour_ = new QComboBox(this);
    endHour_->setObjectName(QStringLiteral("displayEndHour"));
    endMinute_ = new QComboBox(this);
    endMinute_->setObjectName(QStringLiteral("displayEndMinute"));
    fill(startHour_, startMinute_, false);
    fill(endHour_, endMinute_, true);
    alert_ = new QLabel(this);
    alert_->setObjectName(QStringLiteral("displayRangeAlert"));
    alert_->setWordWrap(true);
    alert_->hide();
    restore_ = new QPushButton(this);
    restore_->setObjectName(QStringLiteral("displayRestoreDefault"));
    grid->addWidget(heading_, 0, 0, 1, 3);
    grid->addWidget(text_, 1, 0, 1, 3);
    grid->addWidget(startLabel_, 2, 0);
    grid->addWidget(startHour_, 2, 1);
    grid->addWidget(startMinute_, 2, 2);
    grid->addWidget(endLabel_, 3, 0);
    grid->addWidget(endHour_, 3, 1);
    grid->addWidget(endMinute_, 3, 2);
    grid->addWidget(alert_, 4, 0, 1, 3);
    grid->addWidget(restore_, 5, 0, 1, 3);
    setFixedWidth(320);
    for (QComboBox* box : {startHour_, startMinute_, endHour_, endMinute_})
        connect(box, &QComboBox::currentIndexChanged, this, &DisplayRangePopup::changed);
    connect(restore_, &QPushButton::clicked, this, [this] {
        if (store_)
            store_(DEFAULT_CALENDAR_DISPLAY);
        setStored(DEFAULT_CALENDAR_DISPLAY);
    });
    connect(&localization, &Localization::languageChanged, this, &DisplayRangePopup::retranslate);
    retranslate();
    showCopy();
}

void DisplayRangePopup::retranslate() {
    heading_->setText(loc_.text("calendarDisplay", "settings"));
    text_->setText(loc_.text("calendarDisplayCopy", "settings"));
    startLabel_->setText(loc_.text("calendarStart", "settings"));
    endLabel_->setText(loc_.text("calendarEnd", "settings"));
    alert_->setText(loc_.text("calendarRangeError", "settings"));
    restore_->setText(loc_.text("restoreDefault", "settings"));
    for (QComboBox* box : {startHour_, endHour_})
        box->setAccessibleName(loc_.text("hour", "common"));
    for (QComboBox* box : {startMinute_, endMinute_})
        box->setAccessibleName(loc_.text("minute", "common"));
}

void DisplayRangePopup::setStored(const core::CalendarDisplay& display) {
    copy_ = display;
    alert_->hide();
    showCopy();
}

bool DisplayRangePopup::alertShown() const {
    return !alert_->isHidden();
}

void DisplayRangePopup::showCopy() {
    loading_ = true;
    showValue(startHour_, startMinute_, copy_.start);
    showValue(endHour_, endMinute_, copy_.end);
    loading_ = false;
}

void DisplayRangePopup::changed() {
    if (loading_)
        return;
    copy_.start = read(startHour_, startMinute_);
    copy_.end = read(endHour_, endMinute_);
    endMinute_->setEnabled(copy_.end != "24:00");
    const bool ok = isStorableDisplayRange(copy_);
    alert_->setVisible(!ok);
    adjustSize();
    if (ok && store_)
        store_(copy_);
}

} // namespace calmora::ui
