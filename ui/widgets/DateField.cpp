// Date entry and its popup calendar. An empty display is QDateEdit's "special value" at a sentinel minimum
// date: the entry has no empty state of its own.
#include "ui/widgets/DateField.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/Theme.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// This is the entry's minimum date. With a special value text set, QDateEdit shows that text at
// the minimum, so this date reads as empty.
const QDate kEmptySentinel(1000, 1, 1);

} // namespace

QDate parseDateKey(const QString& key) {
    // The pattern rejects keys that are not four, two and two digits separated by dashes, such as
    // a one-digit month. A key that fits the pattern but names no real day still yields an invalid
    // QDate from fromString.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!pattern.match(key).hasMatch())
        return {};
    return QDate::fromString(key, Qt::ISODate);
}

DateField::DateField(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    entry_ = new QDateEdit(this);
    entry_->setObjectName(QStringLiteral("dateFieldEntry"));
    entry_->setMinimumDate(kEmptySentinel);
    entry_->setMaximumDate(QDate(9999, 12, 31));
    // A single space is shown at the minimum, so the empty state looks blank.
    entry_->setSpecialValueText(QStringLiteral(" "));
    entry_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    entry_->setDate(kEmptySentinel);
    // The spin arrows are removed; the calendar button is the way to pick with the mouse.
    entry_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    layout->addWidget(entry_, 1);

    pickerButton_ = new IconButton(IconKind::Calendar, this);
    pickerButton_->setObjectName(QStringLiteral("dateFieldPicker"));
    pickerButton_->setDiameter(34);
    pickerButton_->setIconSize(17);
    layout->addWidget(pickerButton_);

    // Edits that land on the sentinel emit nothing, so listeners only ever receive real ISO date
    // keys.
    connect(entry_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (date != kEmptySentinel && date.isValid())
            emit dateKeyChanged(date.toString(Qt::ISODate));
    });
    connect(pickerButton_, &IconButton::clicked, this, &DateField::openPicker);
    connect(&loc_, &Localization::languageChanged, this, &DateField::retranslate);
    retranslate();
}

// Returns an empty string while the entry sits at the sentinel, and "yyyy-MM-dd" otherwise.
QString DateField::dateKey() const {
    const QDate date = entry_->date();
    return date == kEmptySentinel ? QString() : date.toString(Qt::ISODate);
}

// An empty or malformed key clears the field. The blocker keeps this programmatic set from
// emitting dateKeyChanged.
void DateField::setDateKey(const QString& key) {
    const QDate date = parseDateKey(key);
    const QSignalBlocker blocker(entry_);
    entry_->setDate(date.isValid() ? date : kEmptySentinel);
}

// Built on the first openPicker call only. The popup is a child with Qt::Popup, so it is its own
// window and closes on an outside press.
void DateField::buildPicker() {
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setObjectName(QStringLiteral("dateFieldPopup"));
    // A popup is a window, and fonts and locales stop at windows unless asked to go on.
    popup_->setAttribute(Qt::WA_WindowPropagation);
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(8, 8, 8, 8);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setObjectName(QStringLiteral("dateFieldCalendar"));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(false);
    popupLayout->addWidget(calendar_);

    // clicked covers the mouse, activated the keyboard (Enter on a day).
    connect(calendar_, &QCalendarWidget::clicked, this, &DateField::choose);
    connect(calendar_, &QCalendarWidget::activated, this, &DateField::choose);
    // Earlier retranslate calls returned before the calendar existed, so its locale and button
    // names are applied now.
    retranslate();
}

void DateField::openPicker() {
    if (!calendar_)
        buildPicker();
    const QDate current = entry_->date();
    // An empty field opens the calendar on today.
    calendar_->setSelectedDate(current == kEmptySentinel ? QDate::currentDate() : current);
    popup_->adjustSize();
    // The popup is a top-level window, so its place is given in global coordinates, 4 px below the
    // field.
    const QPoint below = mapToGlobal(QPoint(0, height() + 4));
    popup_->move(below);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

bool DateField::pickerOpen() const {
    return popup_ && popup_->isVisible();
}

// The popup closes first, even for an invalid date. When clicked and activated both fire for the
// same day, the second call finds the date unchanged and emits nothing.
void DateField::choose(const QDate& date) {
    popup_->hide();
    if (!date.isValid())
        return;
    const bool changed = entry_->date() != date;
    {
        // The blocker keeps the dateChanged handler silent, so dateKeyChanged is emitted at most
        // once, below.
        const QSignalBlocker blocker(entry_);
        entry_->setDate(date);
    }
    if (changed)
        emit dateKeyChanged(date.toString(Qt::ISODate));
    // Focus returns to the button that opened the popup.
    pickerButton_->setFocus(Qt::PopupFocusReason);
}

void DateField::retranslate() {
    // QLocale::setDefault does not reach widgets that already exist.
    entry_->setLocale(QLocale());
    entry_->setAccessibleName(loc_.text("date", "calendar"));
    pickerButton_->setLabel(loc_.text("openDatePicker"));
    if (!calendar_)
        return;
    calendar_->setLocale(QLocale());
    // The month buttons are looked up by Qt's internal object names. If either is not found, it is
    // simply left unnamed.
    if (auto* previous = calendar_->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))) {
        previous->setAccessibleName(loc_.text("previousMonth"));
        previous->setToolTip(loc_.text("previousMonth"));
    }
    if (auto* next = calendar_->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setAccessibleName(loc_.text("nextMonth"));
        next->setToolTip(loc_.text("nextMonth"));
    }
}

} // namespace calmora::ui
