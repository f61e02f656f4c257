// The planner dialogs' own rules (see planner_dialog_style.h).
#include "ui/planner/planner_dialog_style.h"

#include <QLabel>

#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

QString plannerDialogStyleSheet() {
    static const QString sheet = withThemeColours(QStringLiteral(R"(
QLabel[role="fieldLabel"] { color: @muted; font-size: 12px; margin-top: 6px; }
QLabel[role="overlap"], #eventOverlap { color: @warning; }
#recurringScopeForm QPushButton { min-height: 58px; padding: 0; }
#scopeMain { font-size: 14px; font-weight: 600; }
#scopeCopy { font-size: 12px; color: @muted; }
#scopeSeries QLabel { color: @onAccent; }
QPlainTextEdit { border: 1px solid @borderStrong; border-radius: 10px; padding: 4px 6px; background: @surface; }
QPlainTextEdit:focus { border: 2px solid @accent; padding: 3px 5px; }
QDateTimeEdit { min-height: 36px; padding: 0 10px; border-radius: 10px; border: 1px solid @borderStrong; background: @surface; }
QDateTimeEdit:focus { border: 2px solid @accent; padding: 0 9px; }
QDateTimeEdit::drop-down { border: none; width: 22px; }
QDateTimeEdit::down-arrow { image: url(:/images/chevron-down.svg); width: 10px; height: 10px; }
)"));
    return sheet;
}

QLabel* fieldLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setProperty("role", QStringLiteral("fieldLabel"));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace calmora::ui
