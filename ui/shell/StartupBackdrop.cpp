/*
 * Paints the startup backdrop as three flat fills: the window colour right of the sidebar, the
 * sidebar colour left of it, and a 1 px border column, then emits drawn.
 */
#include "ui/shell/StartupBackdrop.h"

#include <QPainter>
#include <algorithm>

#include "ui/shell/Sidebar.h"
#include "ui/widgets/Theme.h"

#include "ui/domain_names.h"

namespace calmora::ui {

StartupBackdrop::StartupBackdrop(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startupBackdrop"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void StartupBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Clamped so a window narrower than 236 px is all sidebar, with the border in its last column.
    const int sidebar = std::min(Sidebar::kWidth, width());
    painter.fillRect(QRect(sidebar, 0, width() - sidebar, height()), theme::kWindow);
    painter.fillRect(QRect(0, 0, sidebar - 1, height()), theme::kSidebar);
    painter.fillRect(QRect(sidebar - 1, 0, 1, height()), theme::kBorder);
    emit drawn();
}

} // namespace calmora::ui
