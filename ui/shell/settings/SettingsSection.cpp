// Section layout; separators follow the visible rows, so a hidden row leaves no double line.
#include "ui/shell/settings/SettingsSection.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Widgets are added top to bottom in this order: heading, copy (hidden until setCopy gives it
// text), the card holding rows_, and the footer layout.
SettingsSection::SettingsSection(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("settingsSectionHeading"));
    heading_->setTextFormat(Qt::PlainText);
    heading_->setWordWrap(true);
    heading_->setFont(textFont(theme::kTextLarge, QFont::DemiBold));
    layout->addWidget(heading_);
    copy_ = new QLabel(this);
    copy_->setObjectName(QStringLiteral("settingsSectionCopy"));
    copy_->setTextFormat(Qt::PlainText);
    copy_->setWordWrap(true);
    copy_->setFont(textFont(theme::kTextBody - 1));
    copy_->hide();
    layout->addWidget(copy_);
    layout->addSpacing(6);

    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("settingsCard"));
    // Without WA_StyledBackground a plain QWidget would not paint the #settingsCard background and
    // border from the style sheet.
    card_->setAttribute(Qt::WA_StyledBackground);
    rows_ = new QVBoxLayout(card_);
    rows_->setContentsMargins(0, 4, 0, 4);
    rows_->setSpacing(0);
    layout->addWidget(card_);

    footer_ = new QVBoxLayout;
    footer_->setContentsMargins(0, 4, 0, 0);
    footer_->setSpacing(4);
    layout->addLayout(footer_);
}

void SettingsSection::setHeading(const QString& heading) {
    heading_->setText(heading);
    // The card takes the heading as its accessible name, so its group of rows is announced by the
    // heading.
    card_->setAccessibleName(heading);
}

void SettingsSection::setCopy(const QString& copy) {
    copy_->setText(copy);
    copy_->setVisible(!copy.isEmpty());
}

void SettingsSection::addRow(QWidget* row) {
    // Appending means inserting at the current row count.
    insertRow(rowWidgets_.size(), row);
}

void SettingsSection::insertRow(qsizetype position, QWidget* row) {
    // Out-of-range positions are pinned to the ends. With two rows, -1 becomes 0 and 7 becomes 2.
    position = std::clamp<qsizetype>(position, 0, rowWidgets_.size());
    auto* separator = new QWidget(card_);
    separator->setObjectName(QStringLiteral("settingsSeparator"));
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setFixedHeight(1);
    // Inset like the rows' text, so the line reads as a divider inside the card.
    auto* holder = new QWidget(card_);
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(20, 0, 20, 0);
    holderLayout->addWidget(separator);
    // Each row sits in the card's layout after its separator.
    rows_->insertWidget(static_cast<int>(2 * position), holder);
    row->setParent(card_);
    rows_->insertWidget(static_cast<int>(2 * position + 1), row);
    // rowWidgets_ and separators_ stay parallel, so separators_[i] is always the holder directly
    // above rowWidgets_[i].
    rowWidgets_.insert(position, row);
    separators_.insert(position, holder);
    syncSeparators();
}

// Rows must be shown or hidden through this method rather than directly, because otherwise the
// separators are not recomputed.
void SettingsSection::setRowVisible(QWidget* row, bool visible) {
    row->setVisible(visible);
    syncSeparators();
}

// A separator shows only when its row is shown and some earlier row is shown, so the first visible
// row never has a line above it. With A hidden and B and C shown, only C's line appears.
void SettingsSection::syncSeparators() {
    bool anyBefore = false;
    for (qsizetype i = 0; i < rowWidgets_.size(); ++i) {
        // isHidden reflects an explicit hide even before the section itself is on screen.
        // isVisible would be false for every row at that point.
        const bool shown = !rowWidgets_[i]->isHidden();
        separators_[i]->setVisible(shown && anyBefore);
        anyBefore = anyBefore || shown;
    }
}

} // namespace calmora::ui
