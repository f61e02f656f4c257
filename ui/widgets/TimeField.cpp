// The time field's lists are rebuilt from the value on every change, so the "original minute" entry appears
// and disappears with the value instead of lingering after the user moved on.
#include "ui/widgets/TimeField.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "domain/time/time_value.h"
#include "ui/i18n/Localization.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Pads to two digits: 5 gives "05", and 24 stays "24".
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

TimeField::TimeField(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("timeFieldLabel"));
    hours_ = new QComboBox(this);
    hours_->setObjectName(QStringLiteral("timeFieldHour"));
    hourUnit_ = new QLabel(this);
    minutes_ = new QComboBox(this);
    minutes_->setObjectName(QStringLiteral("timeFieldMinute"));
    // The "original minute" entry is much longer than "05"; the list grows with it.
    hours_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    minutes_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    minuteUnit_ = new QLabel(this);
    layout->addWidget(label_);
    layout->addSpacing(4);
    layout->addWidget(hours_);
    layout->addWidget(hourUnit_);
    layout->addWidget(minutes_);
    layout->addWidget(minuteUnit_);
    layout->addStretch(1);
    // Both labels stay hidden. Their texts are set by renameLists, which runs from retranslate
    // before the constructor ends.
    for (auto [name, list] : {std::pair{&hourName_, hours_}, std::pair{&minuteName_, minutes_}}) {
        *name = new QLabel(this);
        (*name)->hide();
        (*name)->setBuddy(list);
    }

    // activated fires only on a user choice, not on the programmatic setCurrentIndex in rebuild.
    // The hour comes from the item data, not the row, because the list's contents change with
    // allowEndOfDay_. The lists are rebuilt before the signal goes out.
    connect(hours_, &QComboBox::activated, this, [this](int index) {
        const int hour = hours_->itemData(index).toInt();
        const auto shown = parseTimeValue(value_.toStdString(), allowEndOfDay_);
        value_ = QString::fromStdString(valueForHour(shown, hour));
        rebuild();
        emit valueChanged(value_);
    });
    connect(minutes_, &QComboBox::activated, this, [this](int index) {
        const int minute = minutes_->itemData(index).toInt();
        const auto shown = parseTimeValue(value_.toStdString(), allowEndOfDay_);
        value_ = QString::fromStdString(valueForMinute(shown, minute));
        rebuild();
        emit valueChanged(value_);
    });
    // A language change renames the lists, sets the unit words and rebuilds, which also
    // retranslates the "original minute" entry.
    connect(&loc_, &Localization::languageChanged, this, &TimeField::retranslate);
    retranslate();
}

void TimeField::setLabel(const QString& label) {
    label_->setText(label);
    label_->setVisible(!label.isEmpty());
    setSpokenLabel(label);
}

void TimeField::setSpokenLabel(const QString& label) {
    spokenLabel_ = label;
    setAccessibleName(label);
    renameLists();
}

void TimeField::renameLists() {
    // With a spoken label "Start", the hour list is named "Start" plus a space and the localized
    // hour word; with no spoken label it is just that word.
    const auto named = [this](const char* part) {
        return spokenLabel_.isEmpty() ? loc_.text(part) : spokenLabel_ + QLatin1Char(' ') + loc_.text(part);
    };
    hours_->setAccessibleName(named("hour"));
    minutes_->setAccessibleName(named("minute"));
    hourName_->setText(hours_->accessibleName());
    minuteName_->setText(minutes_->accessibleName());
}

void TimeField::setAllowEndOfDay(bool allow) {
    allowEndOfDay_ = allow;
    rebuild();
}

void TimeField::setValue(const QString& value) {
    value_ = value;
    rebuild();
}

// Both lists are cleared and refilled with their signals blocked, so clearing and adding items
// reach no listener.
void TimeField::rebuild() {
    const auto shown = parseTimeValue(value_.toStdString(), allowEndOfDay_);
    {
        const QSignalBlocker blockHours(hours_);
        hours_->clear();
        for (int hour : hourChoices(allowEndOfDay_))
            hours_->addItem(twoDigits(hour), hour);
        // findData gives -1 when the shown hour is not among the choices, which leaves the list
        // with no current entry.
        hours_->setCurrentIndex(hours_->findData(shown.hour));
    }
    {
        const QSignalBlocker blockMinutes(minutes_);
        minutes_->clear();
        // The choices depend on the shown minute. An entry marked original shows the localized
        // "original minute" text with its two-digit minute, while its data stays the plain minute.
        for (const MinuteChoice& choice : minuteChoices(shown.minute)) {
            const QString text = choice.original
                                     ? loc_.text("originalMinute", "common",
                                                 {{"minute", twoDigits(choice.minute).toStdString()}})
                                     : twoDigits(choice.minute);
            minutes_->addItem(text, choice.minute);
        }
        minutes_->setCurrentIndex(minutes_->findData(shown.minute));
        // The style's padding is not part of the combo's own size hint; reserve room for the longest entry,
        // or a Chinese "original minute" label is cut off.
        int longest = 0;
        for (int i = 0; i < minutes_->count(); ++i)
            longest = qMax(longest, minutes_->fontMetrics().horizontalAdvance(minutes_->itemText(i)));
        // Adds 56 pixels to the widest entry for the style's padding and arrow. For example, a
        // widest text of 20 pixels gives a minimum width of 76.
        minutes_->setMinimumWidth(longest + 56);
    }
    // At the end of the day there is no minute to choose.
    minutes_->setEnabled(shown.hour != 24);
}

void TimeField::retranslate() {
    renameLists();
    hourUnit_->setText(loc_.text("hourSuffix"));
    minuteUnit_->setText(loc_.text("minuteSuffix"));
    // Runs last, so the rebuilt minute list already uses the new language.
    rebuild();
}

} // namespace calmora::ui
