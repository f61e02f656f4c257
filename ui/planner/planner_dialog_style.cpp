// The planner dialogs' field label.
#include "ui/planner/planner_dialog_style.h"

#include <QLabel>

#include "ui/domain_names.h"

namespace calmora::ui {

QLabel* fieldLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setProperty("role", QStringLiteral("fieldLabel"));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace calmora::ui
