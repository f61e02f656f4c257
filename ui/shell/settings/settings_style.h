// Style rules of the settings pages, the about page and the licence browser, from the theme's colours
// (set on the settings container, and on the delete dialog, which lives in the frame's dialog layer), and
// the two small presentation helpers the pages share: styled states and announcements.
#pragma once

#include <QString>
#include <QVariant>

#include "ui/widgets/announce.h"

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

QString settingsStyleSheet();

// Sets a property the style sheet selects on ("error", "tone") and restyles the widget when it changed.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

} // namespace calmora::ui
