// A label that shows its text as given: titles, notes and names typed by the user must never be read as
// rich text (Qt would otherwise guess, and "<b>x</b>" must show literally).
#pragma once

#include <QLabel>
#include <QString>

#include "ui/domain_names.h"

namespace calmora::ui {

inline QLabel* plainLabel(const char* objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace calmora::ui
