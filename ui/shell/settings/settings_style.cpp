// Settings style rules.
#include "ui/shell/settings/settings_style.h"

#include <QStyle>
#include <QWidget>

#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// The @names are replaced with theme colours by withThemeColours. Selectors match object names set
// on the widgets, such as settingsCard, and the error, tone and stacked properties set through
// setStyleProperty.
QString settingsStyleSheet() {
    return withThemeColours(QStringLiteral(R"(
#settingsCard { background: @surface; border: 1px solid @border; border-radius: 16px; }
#settingsCard[tone="danger"], #licenseStatusPanel[error="true"] { border-color: @dangerLine; }
#settingsSeparator { background: @border; }
#settingsSectionHeading, #settingsRowTitle { color: @ink; }
#settingsSectionCopy, #settingsRowCopy { color: @muted; }
#settingsRowValue { color: @muted; }
#settingsRowValue[tone="accent"] { color: @accent; }
QLabel[error="true"], #settingsRowTitle[error="true"], #settingsRowValue[error="true"],
#settingsRowCopy[error="true"] { color: @danger; }
#storageDirectory { color: @muted; }
#dataActionMessage {
    color: @ink; background: @accentSoft; border-radius: 10px; padding: 8px 12px;
}
#dataActionMessage[error="true"] { color: @danger; background: @dangerSoft; }
#privacyNotice { color: @muted; background: @surfaceMuted; border-radius: 10px; padding: 8px 12px; }
QPushButton#deleteSavedData { color: @danger; }
#saveStateRow[error="true"] #settingsRowTitle { color: @danger; }

#aboutName { color: @ink; }
#aboutVersion { color: @muted; }
#betaBadge {
    color: @accent; background: @accentSoft; border-radius: 10px; padding: 2px 10px;
}

#licenseFrame { background: @surface; border: 1px solid @border; border-radius: 16px; }
#licenseListPane { border-right: 1px solid @border; }
#licenseListPane[stacked="true"] { border-right: none; border-bottom: 1px solid @border; }
#licenseList { background: transparent; border: none; }
#licenseNoResults, #licenseListLabel, #licenseEcosystem { color: @muted; }
#licenseDetail, #licenseDetailBody { background: transparent; border: none; }
#licenseVersionBadge {
    color: @accent; background: @accentSoft; border-radius: 9px; padding: 2px 10px;
}
#licenseFieldName { color: @muted; }
#licenseTextHeading { color: @ink; }
#licenseSpdx { color: @muted; }
QTextEdit#licenseText {
    background: @surfaceMuted; border: 1px solid @border; border-radius: 10px; padding: 4px;
}
#licenseStatusPanel { background: @surface; border: 1px solid @border; border-radius: 16px; }
#licenseFailedTitle { color: @danger; }
#licenseFailedCopy, #licenseLoadingText { color: @muted; }
QLineEdit#licenseSearchField { padding-left: 6px; }
)"));
}

} // namespace calmora::ui

namespace calmora::ui {

// The early return skips the restyle when the value is unchanged, as happens when refresh() sets
// the same error flag on each redraw.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value) {
    if (widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    // Style sheet rules that select on a property are not re-evaluated when the property changes.
    // Unpolishing and polishing again re-applies them, and update() repaints with the new colours.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace calmora::ui
