// The display range popup (see DisplayRangePopup.h).
#include "ui/planner/DisplayRangePopup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "domain/planner/week_view.h"
#include "ui/i18n/Localization.h"
#include "ui/widgets/TimeField.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// store_ may be empty. Edits then still update the copy and the alert, but nothing is stored.
DisplayRangePopup::DisplayRangePopup(const Localization& localization,
                                     std::function<void(const domain::CalendarDisplay&)> store,
                                     QWidget* parent)
    : QFrame(parent), loc_(localization), store_(std::move(store)) {
    setObjectName(QStringLiteral("displayRangePopup"));
    setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 16, 18, 16);
    grid->setHorizontalSpacing(12);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("displayRangeHeading"));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("displayRangeText"));
    text_->setWordWrap(true);
    startLabel_ = new QLabel(this);
    endLabel_ = new QLabel(this);
    // The labels stand in their own column so the two fields' lists line up whatever the language.
    const std::tuple<TimeField**, QLabel*, const char*> fields[] = {{&start_, startLabel_, "displayStart"},
                                                                    {&end_, endLabel_, "displayEnd"}};
    // Each entry holds the address of a member pointer, so the loop creates start_ and end_ in
    // place. The field's own label is cleared because the grid's first column shows it. The
    // label's buddy is the hour list, so its mnemonic moves focus there.
    for (const auto& [field, label, name] : fields) {
        *field = new TimeField(localization, this);
        (*field)->setObjectName(QLatin1String(name));
        (*field)->setLabel({});
        (*field)->hourList()->setObjectName(QLatin1String(name) + QStringLiteral("Hour"));
        (*field)->minuteList()->setObjectName(QLatin1String(name) + QStringLiteral("Minute"));
        label->setBuddy((*field)->hourList());
    }
    // Only the end may read 24:00; the start keeps the field's usual range.
    end_->setAllowEndOfDay(true);
    alert_ = new QLabel(this);
    alert_->setObjectName(QStringLiteral("displayRangeAlert"));
    alert_->setWordWrap(true);
    // Hidden until changed() finds a range that cannot be stored.
    alert_->hide();
    restore_ = new QPushButton(this);
    restore_->setObjectName(QStringLiteral("displayRestoreDefault"));
    grid->addWidget(heading_, 0, 0, 1, 3);
    grid->addWidget(text_, 1, 0, 1, 3);
    grid->addWidget(startLabel_, 2, 0);
    grid->addWidget(start_, 2, 1, 1, 2);
    grid->addWidget(endLabel_, 3, 0);
    grid->addWidget(end_, 3, 1, 1, 2);
    grid->addWidget(alert_, 4, 0, 1, 3);
    grid->addWidget(restore_, 5, 0, 1, 3);
    // Only the last column takes spare width, so the label column stays as narrow as its widest
    // text.
    grid->setColumnStretch(2, 1);
    setMinimumWidth(340);
    setMaximumWidth(440);
    for (TimeField* field : {start_, end_})
        connect(field, &TimeField::valueChanged, this, &DisplayRangePopup::changed);
    // The default is passed to the callback first. setStored then resets the copy, hides any alert
    // and shows the default in both fields.
    connect(restore_, &QPushButton::clicked, this, [this] {
        if (store_)
            store_(DEFAULT_CALENDAR_DISPLAY);
        setStored(DEFAULT_CALENDAR_DISPLAY);
    });
    connect(&localization, &Localization::languageChanged, this, &DisplayRangePopup::retranslate);
    // Runs once now to fill every text, and again on each languageChanged.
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
    // The spoken labels copy the label texts set just above, so these two lines must stay after
    // those setText calls.
    start_->setSpokenLabel(startLabel_->text());
    end_->setSpokenLabel(endLabel_->text());
}

// A stored range counts as valid, so any alert from an earlier edit is hidden.
void DisplayRangePopup::setStored(const domain::CalendarDisplay& display) {
    copy_ = display;
    alert_->hide();
    showCopy();
}

bool DisplayRangePopup::alertShown() const {
    // isHidden rather than isVisible, so the answer does not depend on whether the popup itself is
    // on screen.
    return !alert_->isHidden();
}

void DisplayRangePopup::showCopy() {
    start_->setValue(QString::fromStdString(copy_.start));
    end_->setValue(QString::fromStdString(copy_.end));
}

// The copy takes both fields' values even when they are invalid, so the user's edit stays in the
// fields. Only a range that isStorableDisplayRange accepts reaches the callback.
void DisplayRangePopup::changed() {
    copy_.start = start_->value().toStdString();
    copy_.end = end_->value().toStdString();
    const bool ok = isStorableDisplayRange(copy_);
    alert_->setVisible(!ok);
    // Showing or hiding the wrapped alert changes the popup's height.
    adjustSize();
    if (ok && store_)
        store_(copy_);
}

} // namespace calmora::ui
