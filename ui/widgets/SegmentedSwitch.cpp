// The two-button switch. Both buttons stay in the tab order; the pressed state is what assistive
// technology reads as "selected".
#include "ui/widgets/SegmentedSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/accessible_role.h"

#include "ui/domain_names.h"

namespace calmora::ui {

SegmentedSwitch::SegmentedSwitch(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    separator_ = new QLabel(QStringLiteral("/"), this);
    separator_->setObjectName(QStringLiteral("switchSeparator"));
    separator_->setAccessibleName(QString());
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(i == 0 ? QStringLiteral("switchFirst") : QStringLiteral("switchSecond"));
        button->setProperty("role", QStringLiteral("segment"));
        button->setCheckable(true);
        setAccessibleButtonRole(button, QAccessible::RadioButton);
        button->setCursor(Qt::PointingHandCursor);
        buttons_[i] = button;
        // The index is captured per button. A click on the button that is already current still
        // runs sync, so it stays pressed, but emits nothing. For example, with current_ at 0,
        // clicking the second button sets current_ to 1 and emits 1.
        connect(button, &QPushButton::clicked, this, [this, i] {
            const bool changed = current_ != i;
            current_ = i;
            sync();
            if (changed)
                emit currentIndexChanged(i);
        });
    }
    // The order is first button, the "/" label, then the second button. The stretch after them
    // keeps the pair at the left edge when the row is wider.
    layout->addWidget(buttons_[0]);
    layout->addWidget(separator_);
    layout->addWidget(buttons_[1]);
    layout->addStretch(1);
    // Called once here so that the first button starts pressed, matching the initial current_ of
    // 0.
    sync();
}

void SegmentedSwitch::setTexts(const QString& groupLabel, const QString& first, const QString& second) {
    setAccessibleName(groupLabel);
    buttons_[0]->setText(first);
    buttons_[1]->setText(second);
}

// Any index other than 1, such as -1 or 5, becomes 0. No signal is sent, unlike a click.
void SegmentedSwitch::setCurrentIndex(int index) {
    current_ = index == 1 ? 1 : 0;
    sync();
}

// Uses the same clamping, so an index outside 0 and 1 returns the first button instead of reading
// outside the two-entry array.
QPushButton* SegmentedSwitch::button(int index) const {
    return buttons_[index == 1 ? 1 : 0];
}

void SegmentedSwitch::sync() {
    // Re-checking the current button keeps a click on it from un-pressing it.
    for (int i = 0; i < 2; ++i)
        buttons_[i]->setChecked(i == current_);
}

} // namespace calmora::ui
